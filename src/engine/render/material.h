#pragma once
// A shader plus named properties (textures, colours, floats, vectors) and the fixed-function
// state of its draws: blending, stencil, depth and colour writes. Renderers share a material
// (shared_ptr) or make their own copy (Renderer::material()).

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/transform.h"
#include "engine/render/color.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace engine {

enum class BlendMode { Opaque, Alpha, Premultiplied, Additive, Multiply };
enum class CompareFunction { Always, Never, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual };
enum class StencilOp {
    Keep,
    Zero,
    Replace,
    IncrementSaturate,
    DecrementSaturate,
    Invert,
    IncrementWrap,
    DecrementWrap
};

// Stencil test and write of a draw. Off by default; a mask writes (Always, Replace) and the
// masked content tests (Equal) against the same reference.
struct StencilState {
    bool enabled = false;
    int reference = 0;
    CompareFunction comparison = CompareFunction::Always;
    StencilOp pass = StencilOp::Keep;
    StencilOp fail = StencilOp::Keep;
    StencilOp depthFail = StencilOp::Keep;
    unsigned readMask = 0xff;
    unsigned writeMask = 0xff;
    friend bool operator==(const StencilState&, const StencilState&) = default;
};

class Material {
public:
    explicit Material(std::shared_ptr<Shader> shader);
    Material(const Material& other) = default;
    Material& operator=(const Material& other) = default;
    // A material with a built-in shader ("Unlit/Texture" when the name is unknown).
    static std::shared_ptr<Material> Create(std::string_view shaderName = "Unlit/Texture");
    // The shared default material of sprites, lines, particles, text and UI quads.
    static const std::shared_ptr<Material>& Default();

    const std::shared_ptr<Shader>& shader() const { return shader_; }
    void setShader(std::shared_ptr<Shader> shader) { shader_ = std::move(shader); }
    std::string name;

    void SetTexture(const std::string& property, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(const std::string& property) const;
    void SetColor(const std::string& property, const Color& color);
    Color GetColor(const std::string& property) const;  // white when unset
    void SetFloat(const std::string& property, float value);
    float GetFloat(const std::string& property) const;  // 0 when unset
    void SetInt(const std::string& property, int value) { SetFloat(property, float(value)); }
    int GetInt(const std::string& property) const { return int(GetFloat(property)); }
    void SetVector(const std::string& property, const Vector4& value);
    Vector4 GetVector(const std::string& property) const;
    bool HasProperty(std::string_view property) const;  // set here or declared by the shader

    // "_MainTex" and "_Color".
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void setMainTexture(std::shared_ptr<Texture> texture) { SetTexture("_MainTex", std::move(texture)); }
    Color color() const { return GetColor("_Color"); }
    void setColor(const Color& c) { SetColor("_Color", c); }

    BlendMode blend = BlendMode::Alpha;
    StencilState stencil;
    bool colorWrite = true;
    CompareFunction depthTest = CompareFunction::Always;
    bool depthWrite = false;

    // Property tables, for the draw code.
    const std::map<std::string, std::shared_ptr<Texture>, std::less<>>& textures() const { return textures_; }
    const std::map<std::string, Vector4, std::less<>>& vectors() const { return vectors_; }
    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }

private:
    std::shared_ptr<Shader> shader_;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
    std::map<std::string, Vector4, std::less<>> vectors_;  // colours are stored as vectors
    std::map<std::string, float, std::less<>> floats_;
};

}  // namespace engine
