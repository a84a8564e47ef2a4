#pragma once
// A view that moves its content by dragging or the mouse wheel, horizontally and/or vertically,
// within a viewport. Clamped movement stops at the content's ends; elastic movement lets it pull
// past them and springs back; with inertia the content glides on after a drag and slows down.
// The normalised position is 0 at the left/bottom end and 1 at the right/top end.

#include "engine/core/object.h"
#include "engine/ui/event.h"
#include "engine/ui/event_interfaces.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // empty: this object's rectangle
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 20.0f;  // pixels per wheel step
    Event<Vector2> onValueChanged;

    Vector2 velocity{0.0f};
    void StopMovement() { velocity = Vector2(0.0f); }

    Vector2 normalizedPosition() const {
        return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
    }
    void setNormalizedPosition(Vector2 v) {
        SetNormalizedPosition(v.x, 0);
        SetNormalizedPosition(v.y, 1);
    }
    float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
    float verticalNormalizedPosition() const { return NormalizedPosition(1); }
    void setHorizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
    void setVerticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Bounds {
        Vector2 min{0.0f}, max{0.0f};
        Vector2 size() const { return max - min; }
        Vector2 center() const { return (min + max) * 0.5f; }
    };
    RectTransform& ViewRect() const;
    Bounds ViewBounds() const;
    Bounds ContentBounds() const;  // in the viewport's space, at least as large as the view
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    float NormalizedPosition(int axis) const;
    void SetNormalizedPosition(float value, int axis);
    static float RubberDelta(float overStretching, float viewSize);

    Vector2 pointerStartLocalCursor_{0.0f};
    Vector2 contentStartPosition_{0.0f};
    bool dragging_ = false;
    Vector2 prevPosition_{0.0f};
    Vector2 prevNormalized_{-1.0f};
};

}  // namespace engine::ui
