/*
 * Passes the element's own RectTransform to the listeners at each size notice.
 */
#include "base/ui/layout/rect_transform_changer.h"

#include "engine/core/game_object.h"

void RectTransformChanger::Awake() {
    rectTransform = &engine::ui::RectTransform::Of(gameObject());
}

void RectTransformChanger::OnRectTransformDimensionsChange() {
    // A notice may come before Awake has filled the reference.
    if (!rectTransform) rectTransform = &engine::ui::RectTransform::Of(gameObject());
    onRectTransformChanged.Invoke(*rectTransform);
}
