#pragma once
// A GLSL ES 3.00 program with the engine's fixed inputs, found by name. Vertex inputs are
//   in vec3 a_position; in vec3 a_normal; in vec4 a_color; in vec2 a_uv0;
// and the engine sets the uniforms zd_MatrixMVP, zd_MatrixM and zd_MatrixVP (mat4) when the
// program declares them. Every other uniform is a material property of the same name
// ("_MainTex", "_Color", ...); a property the material does not set takes the shader's default.
//
// Built-in shaders:
//   "Unlit/Texture"        _MainTex x vertex colour x _Color (also sprites, lines, particles,
//                          text and UI quads); discards alpha below _Cutoff (default 0)
//   "Unlit/MaskedTexture"  as above, alpha also times _MaskTex's alpha; the mask rectangle
//                          _MaskUV0.._MaskUV1 covers what the main rectangle _MainUV0.._MainUV1
//                          covers (defaults: the whole texture)
//   "Unlit/Color"          _Color x vertex colour, no texture

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/transform.h"
#include "engine/render/color.h"

namespace engine {

class Shader {
public:
    // A built-in or registered shader; null (and a logged error) for an unknown name.
    static std::shared_ptr<Shader> Find(std::string_view name);
    // Registers a shader made from source under `name` (replacing one of the same name).
    // The program is compiled when first used; compile errors are logged and it draws nothing.
    static std::shared_ptr<Shader> Create(std::string name, std::string vertexSource,
                                          std::string fragmentSource);

    const std::string& name() const { return name_; }
    // The same built-in shader without its alpha cut-off, for draws whose cut-off is 0 and so
    // never cuts (a discard in a shader slows down software drawing); null for other shaders.
    Shader* withoutCutoff() const;

    // Defaults for properties a material leaves unset. Textures default to white.
    using Value = std::variant<float, Vector4>;
    void SetDefault(const std::string& property, Value value) { defaults_[property] = value; }
    const Value* FindDefault(const std::string& property) const;
    // Values that every shader gets for a property no block or material sets, before its own
    // default (the frame's light, say).
    static void SetGlobal(const std::string& property, Value value);
    static const Value* FindGlobal(const std::string& property);
    // Renewed whenever a shared value is set to something other than it was.
    static uint64_t globalsStamp();

    // True when the program has a uniform of that name (compiles the program on first call).
    bool HasProperty(std::string_view name);

    struct Uniform {
        std::string name;
        int location = -1;
        unsigned type = 0;  // GL type
        int textureUnit = -1;
    };
    // The linked program and its uniforms; false when compiling failed or no device is open.
    bool Prepare();
    unsigned program() const { return program_; }
    const std::vector<Uniform>& uniforms() const { return uniforms_; }
    int mvpLocation() const { return mvp_; }
    int modelLocation() const { return model_; }
    int viewProjectionLocation() const { return viewProjection_; }

    Shader(std::string name, std::string vertexSource, std::string fragmentSource);
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

private:
    std::string name_;
    std::string vertexSource_;
    std::string fragmentSource_;
    std::unordered_map<std::string, Value> defaults_;
    unsigned program_ = 0;
    uint64_t glGeneration_ = 0;
    bool failed_ = false;
    std::vector<Uniform> uniforms_;
    int mvp_ = -1, model_ = -1, viewProjection_ = -1;
};

}  // namespace engine
