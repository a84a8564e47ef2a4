/*
 * Derives a width from the image's height and the sprite's proportions and writes it to its own
 * rectangle, which Awake looks up. Until then Layout does nothing.
 */
#include "base/ui/layout/fit_to_aspect_image.h"

#include "base/ui/layout/sprite_size.h"
#include "engine/core/game_object.h"
#include "engine/ui/layout_rebuilder.h"

namespace ui = engine::ui;

void FitToAspectImage::Awake() {
    rectTransform = &ui::RectTransform::Of(gameObject());
}

void FitToAspectImage::Start() {
    // The rebuild comes first so that Layout measures after it.
    if (rectTransform) ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*rectTransform);
    Layout();
}

void FitToAspectImage::OnRectTransformDimensionsChange() {
    if (rectTransform) ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*rectTransform);
    Layout();
}

void FitToAspectImage::Layout() {
    ui::RectTransform* rt = rectTransform.get();
    if (!rt) return;
    ui::Image* image = fitToImage.get();
    auto sprite = UsableSpriteSize(image, loggedBadSprite_, "FitToAspectImage on " + name());
    if (!sprite) return;
    // A 300 by 200 sprite in an image 100 high gives width 150.
    float width = image->rectTransform().rect().height * sprite->x / sprite->y;
    rt->setSizeDelta({width, 0.0f});
}
