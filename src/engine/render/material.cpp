/*
 * Keeps a material's values in three tables by name, for textures, vectors and floats, and answers
 * a missing name with a default instead of an error. Colours share the vector table, so a colour
 * and a vector set under one name overwrite each other.
 */
#include "engine/render/material.h"

#include "engine/core/log.h"

namespace engine {

Material::Material(std::shared_ptr<Shader> shader) : shader_(std::move(shader)) {
    if (!shader_) shader_ = Shader::Find("Unlit/Texture");
}

std::shared_ptr<Material> Material::Create(std::string_view shaderName) {
    auto shader = Shader::Find(shaderName);
    auto m = std::make_shared<Material>(shader ? shader : Shader::Find("Unlit/Texture"));
    // Holds the requested name even when the fallback shader was taken.
    m->name = std::string(shaderName);
    return m;
}

// Built on the first call and then shared, so a change made through it reaches all its users.
const std::shared_ptr<Material>& Material::Default() {
    static const std::shared_ptr<Material> material = Create("Unlit/Texture");
    return material;
}

void Material::SetTexture(const std::string& property, std::shared_ptr<Texture> texture) {
    // A null texture still leaves an entry, so HasProperty answers true while GetTexture gives
    // null.
    textures_[property] = std::move(texture);
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? nullptr : it->second;
}

void Material::SetColor(const std::string& property, const Color& color) {
    vectors_[property] = Vector4(color.r, color.g, color.b, color.a);
}

Color Material::GetColor(const std::string& property) const {
    auto it = vectors_.find(property);
    if (it == vectors_.end()) return Color::white();
    return {it->second.x, it->second.y, it->second.z, it->second.w};
}

void Material::SetFloat(const std::string& property, float value) {
    floats_[property] = value;
}

float Material::GetFloat(const std::string& property) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetVector(const std::string& property, const Vector4& value) {
    vectors_[property] = value;
}

Vector4 Material::GetVector(const std::string& property) const {
    auto it = vectors_.find(property);
    // Unlike GetColor on the same table, an unset name gives zeros here, not white.
    return it == vectors_.end() ? Vector4(0.0f) : it->second;
}

bool Material::HasProperty(std::string_view property) const {
    if (textures_.count(property) || vectors_.count(property) || floats_.count(property)) return true;
    return shader_ && shader_->HasProperty(property);
}

}  // namespace engine
