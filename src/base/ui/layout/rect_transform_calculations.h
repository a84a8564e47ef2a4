#pragma once
// The rectangle of a UI element expressed in other spaces: on the screen, in its parent (or as
// fractions of its canvas), carried up to an ancestor, or in the parent's local space. Popups,
// hints and the mini games place things over UI elements with these.

#include "engine/render/rect.h"
#include "engine/ui/rect_transform.h"

class RectTransformCalculations {
public:
    RectTransformCalculations() = delete;

    // The size scaled by the world scale, placed at the world position less the pivot's share
    // (the height's share uses 1 - pivot y).
    static engine::Rect RectTransformToScreenRect(const engine::ui::RectTransform& rt);
    static engine::Rect RectTransformInParent(const engine::ui::RectTransform& rt, bool normalized);
    // `rect` moved so that its centre is where `rt` sits in its parent, measured from the parent's
    // lower-left corner; normalised by the size of the canvas above `rt`. A zero canvas size logs
    // and leaves the rectangle in pixels.
    static engine::Rect RectInParent(const engine::Rect& rect, const engine::ui::RectTransform& rt,
                                     bool normalized);
    // `rect` carried through every parent up to (not including) `container`.
    static engine::Rect RectTransformInContainer(engine::Rect rect, const engine::ui::RectTransform& rt,
                                                 const engine::ui::RectTransform* container);
    static engine::Rect RectToLocalRect(const engine::Rect& rect, const engine::ui::RectTransform& rt);
    static engine::Rect RectTransformToLocalRect(const engine::ui::RectTransform& rt);
};
