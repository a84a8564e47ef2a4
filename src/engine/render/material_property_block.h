/*
 * Collects named textures, vectors and floats in three maps that drawing code can walk through
 * read-only references. Setting a name again replaces its value, and a single name cannot be
 * removed; Clear() drops them all.
 */
#pragma once
// Per-renderer values that override its materials' properties without copying the materials
// (a renderer showing its own render texture as "_MainTex", for example).

#include <map>
#include <memory>
#include <string>

#include "engine/core/transform.h"
#include "engine/render/color.h"
#include "engine/render/texture.h"

namespace engine {

class MaterialPropertyBlock {
public:
    // A null texture still makes an entry, so the block no longer counts as empty.
    void SetTexture(const std::string& property, std::shared_ptr<Texture> texture) {
        textures_[property] = std::move(texture);
    }
    std::shared_ptr<Texture> GetTexture(const std::string& property) const;
    // Stored as r, g, b, a in x, y, z, w of the vector table, so SetVector under the same name
    // replaces the colour and GetVector reads it back.
    void SetColor(const std::string& property, const Color& c) {
        vectors_[property] = Vector4(c.r, c.g, c.b, c.a);
    }
    Color GetColor(const std::string& property) const;  // white when unset
    void SetFloat(const std::string& property, float value) { floats_[property] = value; }
    float GetFloat(const std::string& property) const;  // 0 when unset
    void SetVector(const std::string& property, const Vector4& value) { vectors_[property] = value; }
    Vector4 GetVector(const std::string& property) const;
    void Clear();
    bool isEmpty() const { return textures_.empty() && vectors_.empty() && floats_.empty(); }

    // References into the block itself: they show later changes and must not outlive it.
    const std::map<std::string, std::shared_ptr<Texture>, std::less<>>& textures() const { return textures_; }
    const std::map<std::string, Vector4, std::less<>>& vectors() const { return vectors_; }
    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }

private:
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
    std::map<std::string, Vector4, std::less<>> vectors_;
    std::map<std::string, float, std::less<>> floats_;
};

}  // namespace engine
