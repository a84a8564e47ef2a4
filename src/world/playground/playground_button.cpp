/*
 * Derives the button's width from the sprite's proportions: a 200 by 100 sprite at height 50 gives
 * width 100.
 */
#include "world/playground/playground_button.h"

#include "engine/render/sprite.h"

void PlaygroundButton::Awake() {
    rt = GetComponent<engine::ui::RectTransform>();
}

void PlaygroundButton::Layout() {
    engine::ui::RectTransform* rect = rt.get();
    engine::ui::Image* image = backgroundImage.get();
    if (!rect || !image || !image->sprite) return;
    const engine::Rect spriteRect = image->sprite->rect();
    // Guards the division below.
    if (spriteRect.height <= 0) return;
    auto* imageRect = image->gameObject().GetComponent<engine::ui::RectTransform>();
    // The image's own height counts; the button's height stands in when the image has no
    // RectTransform.
    const float height = imageRect ? imageRect->rect().height : rect->rect().height;
    rect->SetInsetAndSizeFromParentEdge(engine::ui::RectTransform::Edge::Left, 0.0f,
                                        height * spriteRect.width / spriteRect.height);
}
