/*
 * Derives a rectangle from anchors, pivot, size delta and anchored position, and writes only the
 * resulting place to the Transform. Sizes are computed on demand up the parent chain, not stored
 * as the truth. Mutators take in moves made directly on the Transform, change the fields, then let
 * Changed request layout and apply the result. Apply goes on down to the children, whose places
 * depend on this rectangle.
 */
#include "engine/ui/rect_transform.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/layout_rebuilder.h"

namespace engine::ui {

RectTransform& RectTransform::Of(GameObject& object) {
    if (auto* r = object.GetComponent<RectTransform>()) return *r;
    // Asking for the rectangle adds one when the object has none.
    return object.AddComponent<RectTransform>();
}

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform().parent();
    return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::rect() const {
    Vector2 parentSize(0.0f);
    if (auto* p = parentRect()) parentSize = p->rect().size();
    // A parent 400 wide, anchors 0 and 1 and a delta of -20 give 380. With pivot 0.5 the rectangle
    // starts at -190, as the pivot is the origin. Without a parent rectangle the delta is the
    // whole size.
    Vector2 size = parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference() const {
    if (auto* p = parentRect()) {
        Rect pr = p->rect();
        // The point between the anchors that matches the pivot: anchors 0 and 1 with pivot 0.5
        // give the parent's middle.
        Vector2 a = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
        return pr.position() + pr.size() * a;
    }
    return Vector2(0.0f);
}

void RectTransform::AdoptTransformMove() const {
    if (!applied_) return;
    Vector3 local = transform().localPosition();
    Vector2 now(local.x, local.y);
    if (now != appliedLocal_) {
        // A Transform written at x 50 and now found at 70 was moved by other code, so the anchored
        // position grows by 20 instead of the move being lost.
        anchoredPosition_ += now - appliedLocal_;
        appliedLocal_ = now;
    }
}

Vector2 RectTransform::anchoredPosition() const {
    AdoptTransformMove();
    return anchoredPosition_;
}

void RectTransform::OnTransformParentChanged() {
    Apply();
    LayoutRebuilder::MarkLayoutForRebuild(*this);
}

void RectTransform::OnTransformChildrenChanged() {
    LayoutRebuilder::MarkLayoutForRebuild(*this);
}

void RectTransform::Awake() {
    Apply();
    LayoutRebuilder::MarkLayoutForRebuild(*this);
}

void RectTransform::Changed(bool sizeMayChange, bool changed) {
    if (changed) LayoutRebuilder::MarkLayoutForRebuild(*this);
    // A change of position alone skips the children, whose local positions do not depend on it.
    if (sizeMayChange)
        Apply();
    else
        ApplyPosition();
}

void RectTransform::setAnchorMin(Vector2 v) {
    if (v == anchorMin_) return;
    AdoptTransformMove();
    anchorMin_ = v;
    Changed(true);
}
void RectTransform::setAnchorMax(Vector2 v) {
    if (v == anchorMax_) return;
    AdoptTransformMove();
    anchorMax_ = v;
    Changed(true);
}
void RectTransform::setAnchors(Vector2 min, Vector2 max) {
    if (min == anchorMin_ && max == anchorMax_) return;
    AdoptTransformMove();
    anchorMin_ = min;
    // Setting both anchors together costs one layout request and one Apply.
    anchorMax_ = max;
    Changed(true);
}
void RectTransform::setPivot(Vector2 v) {
    if (v == pivot_) return;
    AdoptTransformMove();
    // The anchored position stays, so with coinciding anchors the rectangle shifts around a fixed
    // pivot point.
    pivot_ = v;
    Changed(true);
}
void RectTransform::setAnchoredPosition(Vector2 v) {
    // Must come before the new value is stored: a direct move of 20 found afterwards would turn a
    // requested 5 into 25.
    AdoptTransformMove();
    // Until the first apply even an equal value goes on, so that the Transform gets written.
    if (v == anchoredPosition_ && applied_) return;
    anchoredPosition_ = v;
    Changed(false);
}
void RectTransform::setSizeDelta(Vector2 v) {
    if (v == sizeDelta_) return;
    AdoptTransformMove();
    sizeDelta_ = v;
    Changed(true);
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - sizeDelta_ * pivot_;
}
Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + sizeDelta_ * (Vector2(1.0f) - pivot_);
}

void RectTransform::setOffsetMin(Vector2 v) {
    Vector2 offset = v - offsetMin();
    AdoptTransformMove();
    sizeDelta_ -= offset;
    // Keeps the opposite corner still: an offset of 10 at pivot 0.5 takes 10 off the size and
    // moves the pivot by 5, so the upper edge stays.
    anchoredPosition_ += offset * (Vector2(1.0f) - pivot_);
    Changed(true, offset != Vector2(0.0f));
}

void RectTransform::setOffsetMax(Vector2 v) {
    Vector2 offset = v - offsetMax();
    AdoptTransformMove();
    sizeDelta_ += offset;
    // The mirror case: the growth is shared by the pivot so that offsetMin stays as it was.
    anchoredPosition_ += offset * pivot_;
    Changed(true, offset != Vector2(0.0f));
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    Rect r = rect();
    // The order is bottom left, top left, top right, bottom right, with y going up.
    return {Vector3(r.xMin(), r.yMin(), 0), Vector3(r.xMin(), r.yMax(), 0), Vector3(r.xMax(), r.yMax(), 0),
            Vector3(r.xMax(), r.yMin(), 0)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    auto c = GetLocalCorners();
    AdoptTransformMove();
    for (auto& p : c) p = transform().TransformPoint(p);
    return c;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = axis == Axis::Horizontal ? 0 : 1;
    Vector2 parentSize(0.0f);
    if (auto* p = parentRect()) parentSize = p->rect().size();
    Vector2 d = sizeDelta_;
    // Solves the formula in rect() for the delta: size 300 in a parent of 400 with anchors 0 and 1
    // needs -100.
    d[i] = size - parentSize[i] * (anchorMax_[i] - anchorMin_[i]);
    setSizeDelta(d);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    int i = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    float anchor = fromEnd ? 1.0f : 0.0f;
    AdoptTransformMove();
    // Layout groups place children through here in each pass. Reporting a change only when a field
    // differs keeps a settled layout from asking for another.
    Fields before = Current();
    anchorMin_[i] = anchor;
    anchorMax_[i] = anchor;
    sizeDelta_[i] = size;
    // Size 100, pivot 0.5 and inset 10 give 60 from the left edge, or -60 from the right, where
    // inward is negative. Top counts as an end too, since y goes up.
    anchoredPosition_[i] = fromEnd ? -inset - size * (1.0f - pivot_[i]) : inset + size * pivot_[i];
    Changed(true, Current() != before);
}

void RectTransform::Stretch() {
    AdoptTransformMove();
    Fields before = Current();
    anchorMin_ = Vector2(0.0f);
    anchorMax_ = Vector2(1.0f);
    sizeDelta_ = Vector2(0.0f);
    anchoredPosition_ = Vector2(0.0f);
    Changed(true, Current() != before);
}

void RectTransform::ApplyPosition() {
    AdoptTransformMove();
    Transform& t = transform();
    Vector2 p = AnchorReference() + anchoredPosition_;
    Vector3 local = t.localPosition();
    // Keeps z, and leaves the Transform alone when it is already in place.
    if (!applied_ || local.x != p.x || local.y != p.y) t.setLocalPosition(Vector3(p.x, p.y, local.z));
    // Remembers our own write, so the next adoption does not take it for an outside move.
    appliedLocal_ = p;
    applied_ = true;
}

void RectTransform::Apply() {
    ApplyPosition();
    Transform& t = transform();

    Vector2 size = rect().size();
    if (size == lastSize_) {
        // Children's places depend on this rectangle's corners, which a pivot change moves.
        for (int i = 0; i < t.childCount(); ++i)
            if (auto* c = t.GetChild(i)->gameObject().GetComponent<RectTransform>()) c->Apply();
        return;
    }
    // A negative stored width stands for no size applied yet; the children are then placed, but no
    // component is told of a change.
    bool first = lastSize_.x < 0;
    // Stored before children and listeners run, so an Apply they cause at the same size takes the
    // short way above and does not notify again.
    lastSize_ = size;
    for (int i = 0; i < t.childCount(); ++i)
        if (auto* c = t.GetChild(i)->gameObject().GetComponent<RectTransform>()) c->Apply();
    if (first) return;
    // A copy of references: a listener may add components or destroy them at once.
    std::vector<Ref<Component>> components;
    for (auto& c : gameObject().components()) components.emplace_back(c.get());
    // Runs after the children are placed; a component destroyed by an earlier listener gives null
    // and is skipped.
    for (auto& r : components)
        if (Component* c = r.get()) c->OnRectTransformDimensionsChange();
}

}  // namespace engine::ui
