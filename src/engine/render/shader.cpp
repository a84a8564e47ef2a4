/*
 * Keeps a process-wide table of shaders by name, seeded with the built-in sources when first used,
 * and turns each shader's source into a linked GL program on demand. Find and Create go through
 * the table, while Prepare does the GL work and remembers its result for the current device
 * generation, so a new device leads to a new compile. Property values live outside the programs:
 * defaults in each shader, globals in one shared map whose stamp lets callers notice changes.
 */
#include "engine/render/shader.h"

#include <map>

#include "engine/core/log.h"
#include "engine/render/gl.h"

namespace engine {
namespace {

// Passes the vertex colour on untinted, so it belongs with fragments that multiply by _Color
// themselves. Pairing such a fragment with kTintedVertex would tint twice: a _Color of 0.5 would
// come out as 0.25.
const char* const kVertex = R"(#version 300 es
in vec3 a_position;
in vec3 a_normal;
in vec4 a_color;
in vec2 a_uv0;
uniform mat4 zd_MatrixMVP;
out vec4 v_color;
out vec2 v_uv0;
void main() {
    v_color = a_color;
    v_uv0 = a_uv0;
    gl_Position = zd_MatrixMVP * vec4(a_position, 1.0);
}
)";

// The material colour applied per vertex: a draw whose fragments need nothing but the tinted
// vertex colour (and the texture) spares the software rasteriser one multiply per pixel. The
// colour is constant over the draw, so tinting before or after the interpolation is the same.
const char* const kTintedVertex = R"(#version 300 es
in vec3 a_position;
in vec3 a_normal;
in vec4 a_color;
in vec2 a_uv0;
uniform mat4 zd_MatrixMVP;
uniform vec4 _Color;
out vec4 v_color;
out vec2 v_uv0;
void main() {
    v_color = a_color * _Color;
    v_uv0 = a_uv0;
    gl_Position = zd_MatrixMVP * vec4(a_position, 1.0);
}
)";

// The cut-off compares the final alpha, after both tints, and strictly: with _Cutoff 0.5 an alpha
// of 0.4 is discarded and exactly 0.5 is kept.
const char* const kTextureFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _Cutoff;
in vec4 v_color;
in vec2 v_uv0;
out vec4 fragColor;
void main() {
    vec4 c = texture(_MainTex, v_uv0) * v_color * _Color;
    if (c.a < _Cutoff) discard;
    fragColor = c;
}
)";

// The mask coordinate comes from where the pixel lies within the main rectangle. With a main
// rectangle from 0.25 to 0.75, a u of 0.5 gives local 0.5, the middle of the mask rectangle. A
// span too narrow to divide by is replaced by 1.
const char* const kMaskedFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform sampler2D _MaskTex;
uniform vec4 _Color;
uniform float _Cutoff;
uniform vec4 _MainUV0;
uniform vec4 _MainUV1;
uniform vec4 _MaskUV0;
uniform vec4 _MaskUV1;
in vec4 v_color;
in vec2 v_uv0;
out vec4 fragColor;
void main() {
    vec2 span = _MainUV1.xy - _MainUV0.xy;
    span = mix(span, vec2(1.0), vec2(lessThan(abs(span), vec2(1e-6))));
    vec2 local = (v_uv0 - _MainUV0.xy) / span;
    vec2 maskUv = mix(_MaskUV0.xy, _MaskUV1.xy, local);
    vec4 c = texture(_MainTex, v_uv0) * v_color * _Color;
    c.a *= texture(_MaskTex, maskUv).a;
    if (c.a < _Cutoff) discard;
    fragColor = c;
}
)";

// With kTintedVertex.
const char* const kColorFragment = R"(#version 300 es
precision mediump float;
in vec4 v_color;
in vec2 v_uv0;
out vec4 fragColor;
void main() {
    fragColor = v_color;
}
)";

// Building the table makes no GL calls, so it can happen before a device is open. The transparent
// comparator lets Find search with a string_view without making a string.
std::map<std::string, std::shared_ptr<Shader>, std::less<>>& Registry() {
    static std::map<std::string, std::shared_ptr<Shader>, std::less<>> shaders = [] {
        std::map<std::string, std::shared_ptr<Shader>, std::less<>> m;
        auto add = [&m](const char* name, const char* fragment, const char* vertex = kVertex) {
            auto s = std::make_shared<Shader>(name, vertex, fragment);
            // White leaves the texture and vertex colours unchanged for a material that sets no
            // tint.
            s->SetDefault("_Color", Vector4(1.0f));
            s->SetDefault("_MainUV1", Vector4(1, 1, 0, 0));
            s->SetDefault("_MaskUV1", Vector4(1, 1, 0, 0));
            m[name] = s;
        };
        add("Unlit/Texture", kTextureFragment);
        add("Unlit/MaskedTexture", kMaskedFragment);
        add("Unlit/Color", kColorFragment, kTintedVertex);
        return m;
    }();
    return shaders;
}

// With kTintedVertex.
const char* const kTextureNoCutoffFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
in vec4 v_color;
in vec2 v_uv0;
out vec4 fragColor;
void main() {
    fragColor = texture(_MainTex, v_uv0) * v_color;
}
)";

// Returns a shader object the caller must delete, or 0 after logging the compiler's message, in
// which case nothing is left to free.
GLuint Compile(GLenum kind, const std::string& source, const std::string& shaderName) {
    GLuint s = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::Error("Shader \"" + shaderName + "\": the " +
                   (kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " program does not compile: " + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

Shader::Shader(std::string name, std::string vertexSource, std::string fragmentSource)
    : name_(std::move(name)),
      vertexSource_(std::move(vertexSource)),
      fragmentSource_(std::move(fragmentSource)) {}

Shader::~Shader() {
    // A program number means something only on the device that made it; on a later one it could
    // belong to another program, so it is deleted only while its own generation is alive.
    if (program_ && gl::Alive(glGeneration_)) glDeleteProgram(program_);
}

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
    auto& r = Registry();
    auto it = r.find(name);
    if (it == r.end()) {
        Log::Error("Shader \"" + std::string(name) + "\" does not exist.");
        return nullptr;
    }
    return it->second;
}

std::shared_ptr<Shader> Shader::Create(std::string name, std::string vertexSource,
                                       std::string fragmentSource) {
    auto s = std::make_shared<Shader>(name, std::move(vertexSource), std::move(fragmentSource));
    s->SetDefault("_Color", Vector4(1.0f));
    // Replacing an entry affects later lookups only; whoever still holds the old shader keeps it
    // alive and unchanged.
    Registry()[std::move(name)] = s;
    // With a device open the program is compiled now, while the game loads, not at its first draw.
    if (gl::Alive(gl::Generation())) s->Prepare();
    return s;
}

namespace {

std::map<std::string, Shader::Value, std::less<>>& Globals() {
    static std::map<std::string, Shader::Value, std::less<>> globals;
    return globals;
}

uint64_t& GlobalsStamp() {
    static uint64_t stamp = 1;
    return stamp;
}

}  // namespace

void Shader::SetGlobal(const std::string& property, Value value) {
    auto [it, added] = Globals().try_emplace(property, value);
    if (!added) {
        // Setting an equal value leaves the stamp alone, so repeating the same globals each frame
        // does not look like a change. A float and a Vector4 never compare equal, so switching
        // type counts as one.
        if (it->second == value) return;
        it->second = value;
    }
    ++GlobalsStamp();
}

uint64_t Shader::globalsStamp() {
    return GlobalsStamp();
}

// The pointer stays good when other globals are added, since map nodes do not move, but a later
// SetGlobal of this property changes the value behind it.
const Shader::Value* Shader::FindGlobal(const std::string& property) {
    auto it = Globals().find(property);
    return it == Globals().end() ? nullptr : &it->second;
}

const Shader::Value* Shader::FindDefault(const std::string& property) const {
    auto it = defaults_.find(property);
    return it == defaults_.end() ? nullptr : &it->second;
}

// Sees only uniforms the linker kept active, and not the engine's matrices, which Prepare files
// separately. False can also mean that the program could not be built.
bool Shader::HasProperty(std::string_view name) {
    if (!Prepare()) return false;
    for (auto& u : uniforms_)
        if (u.name == name) return true;
    return false;
}

bool Shader::Prepare() {
    if (!gl::Alive(gl::Generation())) return false;
    // A failure is remembered as well, so a broken source is compiled and logged once per device
    // rather than at each draw.
    if (gl::Alive(glGeneration_)) return program_ != 0 && !failed_;
    // First use on this device.
    program_ = 0;
    failed_ = false;
    uniforms_.clear();
    glGeneration_ = gl::Generation();
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource_, name_);
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragmentSource_, name_) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        failed_ = true;
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    // Bindings take effect at linking, so they must come before it. They give every program the
    // same attribute slots, and naming an input the program lacks is harmless.
    glBindAttribLocation(p, 0, "a_position");
    glBindAttribLocation(p, 1, "a_normal");
    glBindAttribLocation(p, 2, "a_color");
    glBindAttribLocation(p, 3, "a_uv0");
    glLinkProgram(p);
    // Attached shaders are only marked for deletion here; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        Log::Error("Shader \"" + name_ + "\" does not link: " + log);
        glDeleteProgram(p);
        failed_ = true;
        return false;
    }
    program_ = p;
    GLint count = 0;
    glGetProgramiv(p, GL_ACTIVE_UNIFORMS, &count);
    int unit = 0;
    // Compiled ahead of its first draw, perhaps between draws that rely on the program in use.
    GLint inUse = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &inUse);
    // glUniform1i writes to the program in use, so this one has to be current while its samplers
    // get their units.
    glUseProgram(p);
    for (GLint i = 0; i < count; ++i) {
        char name[256] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(p, GLuint(i), sizeof name, nullptr, &size, &type, name);
        Uniform u;
        u.name = name;
        u.location = glGetUniformLocation(p, name);
        u.type = type;
        if (u.name == "zd_MatrixMVP") {
            mvp_ = u.location;
            continue;
        }
        if (u.name == "zd_MatrixM") {
            model_ = u.location;
            continue;
        }
        if (u.name == "zd_MatrixVP") {
            viewProjection_ = u.location;
            continue;
        }
        if (type == GL_SAMPLER_2D) {
            // Units count up in the order GL lists the samplers, so two of them get 0 and 1. The
            // assignment is stored in the program and need not be repeated per draw.
            u.textureUnit = unit++;
            glUniform1i(u.location, u.textureUnit);
        }
        uniforms_.push_back(std::move(u));
    }
    glUseProgram(GLuint(inUse));
    return true;
}

// Matches by identity, not name. The variant shares the name but stays out of the table, so Find
// does not return it; the static keeps it alive, and callers must not delete the pointer.
Shader* Shader::withoutCutoff() const {
    static const Shader* texture = Find("Unlit/Texture").get();
    if (this != texture) return nullptr;
    static const std::shared_ptr<Shader> plain = [] {
        auto s = std::make_shared<Shader>("Unlit/Texture", kTintedVertex, kTextureNoCutoffFragment);
        s->SetDefault("_Color", Vector4(1.0f));
        s->SetDefault("_MainUV1", Vector4(1, 1, 0, 0));
        return s;
    }();
    return plain.get();
}

}  // namespace engine
