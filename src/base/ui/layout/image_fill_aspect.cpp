/*
 * Centres an image on its element and sizes it to the smallest size of the sprite's proportions
 * that covers the element.
 */
#include "base/ui/layout/image_fill_aspect.h"

#include "base/ui/layout/rect_transform_calculations.h"
#include "base/ui/layout/sprite_size.h"
#include "engine/core/game_object.h"

namespace ui = engine::ui;

void ImageFillAspect::DoLayout() {
    ui::Image* img = image.get();
    if (!img) return;
    auto sprite = UsableSpriteSize(img, loggedBadSprite_, "ImageFillAspect on " + name());
    if (!sprite) return;
    ui::RectTransform& imageRT = img->rectTransform();
    // With both anchors at one point, the size delta is the image's full size.
    imageRT.setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    engine::Rect own =
        RectTransformCalculations::RectTransformInParent(ui::RectTransform::Of(gameObject()), false);
    float W = own.width, H = own.height, w = sprite->x, h = sprite->y;
    // A square sprite in a 300 by 200 element becomes 300 by 300.
    engine::Vector2 size = W > H * w / h ? engine::Vector2(W, W * h / w) : engine::Vector2(H * w / h, H);
    imageRT.setSizeDelta(size);
}
