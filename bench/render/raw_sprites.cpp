/*
 * Builds a quad for each sprite on the CPU every frame and draws them with one indexed GL call, as
 * a baseline to time the engine against. The constructor does the lasting work once, with a GL
 * context already current: program, texture, buffers and vertex layout. Frame then refills two
 * arrays from the fixed centres, uploads them and draws. It sets the program, texture, viewport
 * and blending again each time, because the engine draws on the same context between its calls.
 */
#include "raw_sprites.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cstddef>
#include <utility>

#include "engine/render/device_state.h"
#include "engine/render/gl.h"
#include "engine/render/render_device.h"

namespace render_bench {
namespace {

// The text starts right after the opening parenthesis because GLSL ES 3.00 accepts #version only
// on the first line. Locations 0, 1 and 2 are the attribute indices the constructor enables, so
// the two must change together.
const char* const kVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_mvp;
out vec4 v_color;
out vec2 v_uv;
void main() {
    v_color = a_color;
    v_uv = a_uv;
    gl_Position = u_mvp * vec4(a_position, 1.0);
}
)";

// GLSL ES gives fragment shaders no default float precision, so leaving that line out would fail
// to compile. Frame's vertices are white, so the product is the texture's own colour.
const char* const kFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D u_texture;
in vec4 v_color;
in vec2 v_uv;
out vec4 fragColor;
void main() {
    fragColor = texture(u_texture, v_uv) * v_color;
}
)";

unsigned Compile(GLenum kind, const char* source) {
    unsigned s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    return s;
}

}  // namespace

RawSprites::RawSprites(std::vector<engine::Vector2> centres, float size, float orthoSize, float aspect)
    : centres_(std::move(centres)), half_(size * 0.5f) {
    // The engine's camera sits at z = -10 looking along +z, with y up.
    viewProjection_ =
        glm::ortho(-orthoSize * aspect, orthoSize * aspect, -orthoSize, orthoSize, 0.3f, 1000.0f) *
        glm::lookAt(engine::Vector3(0, 0, -10), engine::Vector3(0, 0, 0), engine::Vector3(0, 1, 0));
    unsigned vs = Compile(GL_VERTEX_SHADER, kVertex), fs = Compile(GL_FRAGMENT_SHADER, kFragment);
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // A shader still attached is only marked here; GL frees it together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    mvp_ = glGetUniformLocation(program_, "u_mvp");
    sampler_ = glGetUniformLocation(program_, "u_texture");

    std::vector<uint8_t> pixels(32 * 32 * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = 255;
        pixels[i + 1] = 180;
        pixels[i + 2] = 60;
        pixels[i + 3] = 255;
    }
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 32, 32, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // Only level 0 is uploaded, and GL's default minifying filter reads mipmaps: without this line
    // the texture would be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The vertex array records this binding, so Frame gets the index buffer back just by binding
    // vao_. The GL_ARRAY_BUFFER binding is not recorded itself; each glVertexAttribPointer call
    // below captures it instead.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const auto stride = GLsizei(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    // GL_TRUE scales the bytes to 0..1, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, r)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glBindVertexArray(0);
}

RawSprites::~RawSprites() {
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteTextures(1, &texture_);
    glDeleteProgram(program_);
}

void RawSprites::Frame() {
    // The quads are made again every frame, as the engine's sprites are.
    vertices_.clear();
    indices_.clear();
    for (engine::Vector2 c : centres_) {
        // The quad's first vertex: the second sprite has k = 4 and the indices 4, 5, 6 and 4, 6,
        // 7, two triangles sharing a diagonal.
        auto k = uint32_t(vertices_.size());
        vertices_.push_back({c.x - half_, c.y - half_, 0, 255, 255, 255, 255, 0, 0});
        vertices_.push_back({c.x + half_, c.y - half_, 0, 255, 255, 255, 255, 1, 0});
        vertices_.push_back({c.x + half_, c.y + half_, 0, 255, 255, 255, 255, 1, 1});
        vertices_.push_back({c.x - half_, c.y + half_, 0, 255, 255, 255, 255, 0, 1});
        indices_.insert(indices_.end(), {k, k + 1, k + 2, k, k + 2, k + 3});
    }
    glBindFramebuffer(GL_FRAMEBUFFER, engine::device::ScreenFramebuffer());
    glViewport(0, 0, engine::device::ScreenWidth(), engine::device::ScreenHeight());
    glClearColor(0.19f, 0.3f, 0.47f, 0);
    // What the engine's frame clears: colour only, since nothing of it tests depth or stencil.
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(program_);
    glUniformMatrix4fv(mvp_, 1, GL_FALSE, &viewProjection_[0][0]);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glUniform1i(sampler_, 0);
    // The sprites' texture is opaque: the engine draws them without blending, and so does this frame.
    glDisable(GL_BLEND);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    // This goes into ibo_ through the vertex array bound above, so it must stay after
    // glBindVertexArray.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices_.size() * sizeof(uint32_t)), indices_.data(),
                 GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, GLsizei(indices_.size()), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    // A flush does not wait for the drawing; a caller timing the frame has to wait for the GPU
    // itself.
    glFlush();
}

}  // namespace render_bench
