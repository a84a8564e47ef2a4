/*
 * Each change of this object's rect copies the picture's current width to its height; without an
 * image only the rectTransform reference is filled in.
 */
#include "base/ui/popup/info_vertical_image_progress.h"

void InfoVerticalImageProgress::OnRectTransformDimensionsChange() {
    if (!rectTransform) rectTransform = &engine::ui::RectTransform::Of(gameObject());
    engine::ui::Image* img = image.get();
    if (!img) return;
    engine::ui::RectTransform& rt = img->rectTransform();
    rt.SetSizeWithCurrentAnchors(engine::ui::RectTransform::Axis::Vertical, rt.rect().width);
}
