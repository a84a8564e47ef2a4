/*
 * Sets its own rectangle's width to what the image's sprite needs at the image's current height.
 * Awake must find the rectangle before Layout can act.
 */
#include "base/ui/layout/fit_to_ratio_image.h"

#include "base/ui/layout/sprite_size.h"
#include "engine/core/game_object.h"
#include "engine/ui/layout_rebuilder.h"

namespace ui = engine::ui;

void FitToRatioImage::Awake() {
    rectTransform = &ui::RectTransform::Of(gameObject());
}

void FitToRatioImage::Start() {
    // Layout reads a measured height, so the rebuild has to come before it.
    if (rectTransform) ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*rectTransform);
    Layout();
}

void FitToRatioImage::OnRectTransformDimensionsChange() {
    if (rectTransform) ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*rectTransform);
    Layout();
}

void FitToRatioImage::Layout() {
    ui::RectTransform* rt = rectTransform.get();
    if (!rt) return;
    ui::Image* image = fitToImage.get();
    auto sprite = UsableSpriteSize(image, loggedBadSprite_, "FitToRatioImage on " + name());
    if (!sprite) return;
    // A 160 by 90 sprite in an image 180 high gives width 320.
    float width = image->rectTransform().rect().height * sprite->x / sprite->y;
    rt->setSizeDelta({width, 0.0f});
}
