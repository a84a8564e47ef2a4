#pragma once
// The rectangle of a UI object, kept beside its Transform: anchors (fractions of the parent's
// rectangle), a pivot (fraction of its own), the anchored position of the pivot and the size
// beyond the anchors. It drives the Transform's local x and y: moving the Transform by hand is
// taken as a change of the anchored position. Components on the object hear
// OnRectTransformDimensionsChange whenever the rectangle's size changes.

#include <array>

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/render/rect.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class RectTransform final : public Component {
public:
    enum class Axis { Horizontal, Vertical };
    enum class Edge { Left, Right, Top, Bottom };

    RectTransform() = default;
    RectTransform(const RectTransform&) = default;

    // The object's rectangle, adding one when missing.
    static RectTransform& Of(GameObject& object);

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 anchoredPosition() const;
    Vector2 sizeDelta() const { return sizeDelta_; }
    void setAnchorMin(Vector2 v);
    void setAnchorMax(Vector2 v);
    void setAnchors(Vector2 min, Vector2 max);
    void setPivot(Vector2 v);
    void setAnchoredPosition(Vector2 v);
    void setSizeDelta(Vector2 v);

    // Corners relative to the anchor corners.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void setOffsetMin(Vector2 v);
    void setOffsetMax(Vector2 v);

    // The rectangle in the object's local space (its origin is the pivot).
    Rect rect() const;
    // Bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;

    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one parent edge and places the rectangle `inset` from it with `size`.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // The parent's rectangle component, if the parent has one.
    RectTransform* parentRect() const;
    // Stretches the rectangle over the whole parent (anchors 0..1, no offsets).
    void Stretch();

    // Puts the Transform where the anchors say and passes size changes on; the setters do this.
    void Apply();
    void ApplyPosition();

    void OnTransformParentChanged() override;
    void OnTransformChildrenChanged() override;
    void Awake() override;

private:
    void AdoptTransformMove() const;
    Vector2 AnchorReference() const;
    // Puts the Transform where the fields say; `changed`: a field changed, so the layout of the
    // canvas above must run again.
    void Changed(bool sizeMayChange, bool changed = true);
    using Fields = std::array<Vector2, 5>;
    Fields Current() const { return {anchorMin_, anchorMax_, pivot_, anchoredPosition_, sizeDelta_}; }

    Vector2 anchorMin_{0.5f};
    Vector2 anchorMax_{0.5f};
    Vector2 pivot_{0.5f};
    mutable Vector2 anchoredPosition_{0.0f};
    Vector2 sizeDelta_{100.0f};
    mutable Vector2 appliedLocal_{0.0f};  // the Transform's x and y as last set here
    mutable bool applied_ = false;
    Vector2 lastSize_{-1.0f};
};

}  // namespace engine::ui
