/*
 * Computes rectangles from an element's size, pivot, anchors and scale without changing the
 * element. RectInParent does the main work: RectTransformInParent feeds it the element's own
 * rectangle, and RectTransformInContainer repeats it up the parent chain. The screen and local
 * variants share one formula, the first with world scale and position, the second with local ones.
 */
#include "base/ui/layout/rect_transform_calculations.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"

namespace ui = engine::ui;

engine::Rect RectTransformCalculations::RectTransformToScreenRect(const ui::RectTransform& rt) {
    engine::Rect local = rt.rect();
    engine::Vector3 scale = rt.transform().lossyScale();
    engine::Vector3 position = rt.transform().position();
    float width = local.width * scale.x;
    float height = local.height * scale.y;
    engine::Vector2 pivot = rt.pivot();
    // A 100 by 50 element at scale 2, with a centred pivot and position (400, 300), gives x 300, y
    // 250, width 200 and height 100.
    return engine::Rect(position.x - width * pivot.x, position.y - height * (1.0f - pivot.y), width, height);
}

engine::Rect RectTransformCalculations::RectTransformInParent(const ui::RectTransform& rt, bool normalized) {
    return RectInParent(rt.rect(), rt, normalized);
}

// Only the width and height of the given rectangle are read; its place comes from the element.
// Without a parent the anchor part is zero.
engine::Rect RectTransformCalculations::RectInParent(const engine::Rect& rect, const ui::RectTransform& rt,
                                                     bool normalized) {
    engine::Vector2 parentSize(0.0f);
    if (const ui::RectTransform* parent = rt.parentRect())
        parentSize = {parent->rect().width, parent->rect().height};
    // The midpoint of the two anchors is a fraction of the parent. In a 200 by 100 parent with
    // both anchors at 0.5 it is (100, 50); an anchored position of (10, 0) and a rectangle centred
    // on zero put the centre at (110, 50), so a 40 by 20 size starts at (90, 40).
    engine::Vector2 anchor = (rt.anchorMin() + rt.anchorMax()) * 0.5f * parentSize;
    engine::Vector2 centre = anchor + rt.rect().center() + rt.anchoredPosition();
    engine::Rect result(centre.x - rect.width * 0.5f, centre.y - rect.height * 0.5f, rect.width, rect.height);
    if (!normalized) return result;

    const ui::Canvas* canvas = ui::Canvas::Of(rt.gameObject());
    const ui::RectTransform* canvasRect =
        canvas ? canvas->gameObject().GetComponent<ui::RectTransform>() : nullptr;
    // A missing canvas counts as one of zero size and takes the same fallback below.
    engine::Vector2 canvasSize = canvasRect
                                     ? engine::Vector2(canvasRect->rect().width, canvasRect->rect().height)
                                     : engine::Vector2(0.0f);
    if (canvasSize.x <= 0.0f || canvasSize.y <= 0.0f) {
        // Dividing by a zero canvas would hand infinities to every layout that reads this. Logged
        // once: layouts ask every frame.
        static bool logged = false;
        if (!logged)
            engine::Log::Error("Cannot normalise a rectangle by a canvas without size: " + rt.name());
        logged = true;
        return result;
    }
    // On a 1000 by 500 canvas, the centre (110, 50) becomes (0.11, 0.1) and the size 40 by 20
    // becomes 0.04 by 0.04.
    engine::Vector2 c = centre / canvasSize;
    engine::Vector2 size = engine::Vector2(rect.width, rect.height) / canvasSize;
    return engine::Rect(c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y);
}

engine::Rect RectTransformCalculations::RectTransformInContainer(engine::Rect rect,
                                                                 const ui::RectTransform& rt,
                                                                 const ui::RectTransform* container) {
    const ui::RectTransform* current = &rt;
    // When the element is the container itself, the rectangle comes back unchanged. A null
    // container, or one that is not an ancestor, lets the walk run up to the topmost parent.
    while (current && current != container) {
        // Kept in pixels, since the next step adds parent sizes that are in pixels too.
        rect = RectInParent(rect, *current, false);
        current = current->parentRect();
    }
    return rect;
}

engine::Rect RectTransformCalculations::RectToLocalRect(const engine::Rect& rect,
                                                        const ui::RectTransform& rt) {
    engine::Vector3 scale = rt.transform().localScale();
    engine::Vector3 position = rt.transform().localPosition();
    float width = rect.width * scale.x;
    float height = rect.height * scale.y;
    engine::Vector2 pivot = rt.pivot();
    return engine::Rect(position.x - width * pivot.x, position.y - height * (1.0f - pivot.y), width, height);
}

engine::Rect RectTransformCalculations::RectTransformToLocalRect(const ui::RectTransform& rt) {
    return RectToLocalRect(rt.rect(), rt);
}
