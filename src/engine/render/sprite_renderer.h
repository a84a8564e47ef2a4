#pragma once
// Draws a sprite as a quad in the object's plane, tinted and optionally flipped. A sprite whose
// texture was destroyed draws nothing.

#include <cstdint>
#include <memory>

#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace engine {

class SpriteRenderer final : public Renderer {
public:
    SpriteRenderer();
    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;

    Bounds bounds() const override;
    void Collect(DrawList& list, const RenderView& view) override;

private:
    // The quad as last collected, with what it was made from: used again (under its stamp) while
    // the transform's world matrix, the sprite, its texture's size, the colour and the flips stay.
    struct Quad {
        // What is compared every frame first, then what is drawn.
        uint64_t stamp = 0;  // 0: none made yet
        uint64_t worldStamp = 0;
        const Sprite* sprite = nullptr;
        std::weak_ptr<const Sprite> spriteAlive;  // tells a sprite since freed from one at its address
        Color color;
        int textureWidth = 0, textureHeight = 0;
        bool flipX = false, flipY = false;
        Color32 color32;
        Vector3 origin{0.0f};
        Vector3 corners[4];
        Vector2 uvs[4];
    };
    bool QuadCurrent(uint64_t worldStamp) const;
    void MakeQuad(uint64_t worldStamp);
    Quad quad_;
};

}  // namespace engine
