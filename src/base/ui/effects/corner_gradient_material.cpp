/*
 * Supplies the gradient shader and materials on it. The vertex stage passes the uv through, and
 * the fragment stage blends the four colour uniforms.
 */
#include "base/ui/effects/corner_gradient_material.h"

#include "engine/render/shader.h"

namespace {

const char* kVertex = R"(#version 300 es
in vec3 a_position;
in vec2 a_uv0;
uniform mat4 zd_MatrixMVP;
out vec2 v_uv;
void main() {
    v_uv = a_uv0;
    gl_Position = zd_MatrixMVP * vec4(a_position, 1.0);
}
)";

// Blends along x on both edges, then along y: uv (0, 0) gives the bottom-left colour, (0.5, 0.5) a
// quarter of each.
const char* kFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
uniform vec4 _ColorBottomLeft;
uniform vec4 _ColorTopLeft;
uniform vec4 _ColorTopRight;
uniform vec4 _ColorBottomRight;
out vec4 fragColor;
void main() {
    vec4 bottom = mix(_ColorBottomLeft, _ColorBottomRight, v_uv.x);
    vec4 top = mix(_ColorTopLeft, _ColorTopRight, v_uv.x);
    fragColor = mix(bottom, top, v_uv.y);
}
)";

}  // namespace

std::shared_ptr<engine::Material> CornerGradientMaterial::Create() {
    // The static initializer runs on the first call only; later materials share this shader, whose
    // corners default to white.
    static std::shared_ptr<engine::Shader> shader = [] {
        auto s = engine::Shader::Create(shaderName, kVertex, kFragment);
        for (const char* name : {"_ColorBottomLeft", "_ColorTopLeft", "_ColorTopRight", "_ColorBottomRight"})
            s->SetDefault(name, engine::Vector4(1, 1, 1, 1));
        return s;
    }();
    return std::make_shared<engine::Material>(shader);
}
