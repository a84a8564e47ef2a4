/*
 * Looks up the block's overrides by name; a missing name gives null, white, zero or a zero vector,
 * the same defaults as in Material.
 */
#include "engine/render/material_property_block.h"

namespace engine {

std::shared_ptr<Texture> MaterialPropertyBlock::GetTexture(const std::string& property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? nullptr : it->second;
}

Color MaterialPropertyBlock::GetColor(const std::string& property) const {
    auto it = vectors_.find(property);
    if (it == vectors_.end()) return Color::white();
    return {it->second.x, it->second.y, it->second.z, it->second.w};
}

float MaterialPropertyBlock::GetFloat(const std::string& property) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? 0.0f : it->second;
}

Vector4 MaterialPropertyBlock::GetVector(const std::string& property) const {
    auto it = vectors_.find(property);
    return it == vectors_.end() ? Vector4(0.0f) : it->second;
}

// Empties all three tables, since isEmpty() is true only when none of them holds an entry.
void MaterialPropertyBlock::Clear() {
    textures_.clear();
    vectors_.clear();
    floats_.clear();
}

}  // namespace engine
