/*
 * Derives one side of an element's layout size from its other, measured side. Everything runs
 * through DoLayout, which the engine's start, enable, update and resize callbacks all reach, so it
 * stores the inputs of its last run and leaves early when they still match.
 */
#include "base/ui/layout/rect_transform_aspect_layout_element.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/layout_rebuilder.h"

namespace ui = engine::ui;

void RectTransformAspectLayoutElement::Awake() {
    rectTransform = &ui::RectTransform::Of(gameObject());
    layoutElement = gameObject().GetComponent<ui::LayoutElement>();
}

void RectTransformAspectLayoutElement::DoLayout() {
    if (!rectTransform) rectTransform = gameObject().GetComponent<ui::RectTransform>();
    if (!layoutElement) layoutElement = gameObject().GetComponent<ui::LayoutElement>();
    ui::RectTransform* rt = rectTransform.get();
    ui::LayoutElement* le = layoutElement.get();
    if (!rt || !le) return;
    float other = adjustWidth ? rt->rect().height : rt->rect().width;
    if (std::abs(other - calculatedForOtherDim) < 0.01f && adjustWidth == calculatedForAdjustWidth &&
        std::abs(aspectRatio - calculatedForAspectRatio) < 0.01f)
        return;
    // Stored before the rebuild below, because a rebuild can resize this element and call DoLayout
    // again; the nested call then finds matching inputs and stops.
    calculatedForOtherDim = other;
    calculatedForAspectRatio = aspectRatio;
    calculatedForAdjustWidth = adjustWidth;
    if (adjustWidth) {
        // A height of 100 with a ratio of 1.5 asks for a width of 150. The -1 on the other axis
        // withdraws this element's say there, which also clears values left from the opposite
        // mode.
        le->setMinWidth(other * aspectRatio);
        le->setPreferredWidth(other * aspectRatio);
        le->setMinHeight(-1);
        le->setPreferredHeight(-1);
    } else {
        le->setMinWidth(-1);
        le->setPreferredWidth(-1);
        // A zero ratio would make the height infinite; leave it to the other elements then.
        float height = aspectRatio != 0.0f ? other / aspectRatio : -1.0f;
        le->setMinHeight(height);
        le->setPreferredHeight(height);
    }
    if (ui::RectTransform* parent = rt->parentRect())
        ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*parent);
}
