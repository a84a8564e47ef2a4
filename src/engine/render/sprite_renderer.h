#pragma once
// Draws a sprite as a quad in the object's plane, tinted and optionally flipped. A sprite whose
// texture was destroyed draws nothing.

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
};

}  // namespace engine
