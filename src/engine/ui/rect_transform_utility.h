#pragma once
// Between screen pixels and UI rectangles: where a screen point falls in a rectangle, whether a
// rectangle contains it, and where a rectangle lies on the screen. Screen-space canvases have
// screen pixels as their world space; world-space canvases are seen through their camera.

#include "engine/render/rect.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

class RectTransformUtility {
public:
    // The point in the rectangle's local space (origin at its pivot); false when the screen
    // point's ray misses the rectangle's plane.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                   Vector2& local);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint);
    // Screen pixels of a world point of the rectangle's canvas.
    static Vector2 WorldToScreenPoint(const RectTransform& rect, Vector3 world);
    // The screen-aligned box around the rectangle.
    static Rect ScreenRect(const RectTransform& rect);
};

}  // namespace engine::ui
