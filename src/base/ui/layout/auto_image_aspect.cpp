/*
 * Reads the sprite's size and the image's current rectangle and writes the size delta that
 * restores the proportions, on waking, at start and after a size change.
 */
#include "base/ui/layout/auto_image_aspect.h"

#include <string>

#include "base/ui/layout/sprite_size.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

void AutoImageAspect::OnRectTransformDimensionsChange() {
    // The change this component makes itself does not lay it out again.
    if (!layingOut) Layout();
}

void AutoImageAspect::Layout() {
    engine::ui::Image* img = image.get();
    if (!img) return;
    if (!imageRT) imageRT = &img->rectTransform();
    auto sprite = UsableSpriteSize(img, loggedBadSprite_, "AutoImageAspect on " + name());
    if (!sprite) return;
    layingOut = true;
    float w = sprite->x, h = sprite->y;
    float W = imageRT->rect().width, H = imageRT->rect().height;
    if (adjustHeight) {
        // A 200 by 100 sprite at width 400 gets 100 * 400 / 200 = 200.
        imageRT->setSizeDelta({0.0f, h * W / w});
    } else {
        engine::Log::Error("H: " + std::to_string(H));
        imageRT->setSizeDelta({w * H / h, H});
    }
    layingOut = false;
}
