/*
 * Anchors an image to the chosen side of its parent and works out its thickness from the sprite
 * and the parent's size. It runs on waking, at start and after a size change.
 */
#include "base/ui/layout/auto_image_edge.h"

#include "base/ui/layout/sprite_size.h"
#include "engine/core/game_object.h"

namespace ui = engine::ui;

void AutoImageEdge::OnRectTransformDimensionsChange() {
    // The change this component makes itself does not lay it out again.
    if (!layingOut) Layout();
}

void AutoImageEdge::Layout() {
    ui::Image* img = image.get();
    if (!img) return;
    if (!imageRT) imageRT = &img->rectTransform();
    auto sprite = UsableSpriteSize(img, loggedBadSprite_, "AutoImageEdge on " + name());
    if (!sprite) return;
    layingOut = true;
    ui::RectTransform& rt = *imageRT;
    rt.setSizeDelta({0.0f, 0.0f});
    rt.setAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    float w = sprite->x, h = sprite->y;
    const ui::RectTransform* parent = rt.parentRect();
    engine::Rect parentRect = parent ? parent->rect() : engine::Rect();
    switch (edge) {
        case Edge::Left:
        case Edge::Right: {
            float e = edge == Edge::Left ? 0.0f : 1.0f;
            rt.setAnchors({e, 0.0f}, {e, 1.0f});
            // The anchors give the length. A 50 by 100 sprite beside a parent 200 high becomes 50
            // * 202 / 100 = 101 thick.
            rt.setSizeDelta({w * (parentRect.height * stretch) / h, 0.0f});
            break;
        }
        case Edge::Top:
        case Edge::Bottom: {
            float f = edge == Edge::Top ? 1.0f : 0.0f;
            rt.setAnchors({0.0f, f}, {1.0f, f});
            // With the pivot on the anchored side, the thickness extends from there into the
            // parent.
            rt.setPivot({0.5f, f});
            rt.setSizeDelta({0.0f, h * (parentRect.width * stretch) / w});
            break;
        }
    }
    layingOut = false;
}
