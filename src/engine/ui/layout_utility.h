#pragma once
// The layout sizes of a rectangle, combined from every layout element on its object: the one of
// highest priority that sets a size wins (the largest among equals).

#include "engine/ui/rect_transform.h"

namespace engine::ui {

class LayoutUtility {
public:
    static float GetMinSize(const RectTransform& rect, int axis);
    static float GetPreferredSize(const RectTransform& rect, int axis);  // never below the minimum
    static float GetFlexibleSize(const RectTransform& rect, int axis);
    static float GetMinWidth(const RectTransform& r) { return GetMinSize(r, 0); }
    static float GetMinHeight(const RectTransform& r) { return GetMinSize(r, 1); }
    static float GetPreferredWidth(const RectTransform& r) { return GetPreferredSize(r, 0); }
    static float GetPreferredHeight(const RectTransform& r) { return GetPreferredSize(r, 1); }
    static float GetFlexibleWidth(const RectTransform& r) { return GetFlexibleSize(r, 0); }
    static float GetFlexibleHeight(const RectTransform& r) { return GetFlexibleSize(r, 1); }
    // Whether layout groups skip the object (a layout element that ignores layout).
    static bool IgnoresLayout(const RectTransform& rect);
};

}  // namespace engine::ui
