/*
 * Moves the content's anchored position in answer to drags, the wheel, code and passing time. View
 * and content are compared in the view's local space, and CalculateOffset gives the shift that
 * closes a gap at an end; dragging, scrolling and LateUpdate take their limits from it. While a
 * drag sets the position, LateUpdate measures its speed, and after the drag it springs back or
 * glides on. LateUpdate also raises onValueChanged, so listeners hear of a move there and not when
 * it is made.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform_utility.h"

namespace engine::ui {

RectTransform& ScrollRect::ViewRect() const {
    if (RectTransform* v = viewport.get()) return *v;
    return RectTransform::Of(gameObject());
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    Rect r = ViewRect().rect();
    return {r.position(), r.position() + r.size()};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
    RectTransform* c = content.get();
    if (!c) return {};
    Transform& view = ViewRect().transform();
    Vector2 lo(1e30f), hi(-1e30f);
    // The corners go through world space because the content may be scaled or turned relative to
    // the view; the result is the box around them along the view's axes.
    for (auto& w : c->GetWorldCorners()) {
        Vector3 l = view.InverseTransformPoint(w);
        lo = glm::min(lo, Vector2(l));
        hi = glm::max(hi, Vector2(l));
    }
    Bounds b{lo, hi};
    // Content smaller than the view is treated as view-sized, grown around the content's pivot.
    Bounds v = ViewBounds();
    Vector2 excess = v.size() - b.size();
    Vector2 pivot = c->pivot();
    for (int i = 0; i < 2; ++i)
        if (excess[i] > 0) {
            // With a view 100 high and content 60 high, a pivot of 1 puts all 40 of the excess
            // below, so the content rests at the top.
            b.min[i] -= excess[i] * pivot[i];
            b.max[i] += excess[i] * (1.0f - pivot[i]);
        }
    return b;
}

// Gives the shift that brings the content back to the view's ends after a trial move by `delta`,
// and 0 on an axis that is locked or still covered. ContentBounds is at least view-sized, so a gap
// can open at only one end of an axis.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset(0.0f);
    if (movementType == MovementType::Unrestricted) return offset;
    Bounds v = ViewBounds();
    Bounds c = ContentBounds();
    Vector2 mn = c.min + delta, mx = c.max + delta;
    bool axes[2] = {horizontal, vertical};
    for (int i = 0; i < 2; ++i) {
        if (!axes[i]) continue;
        if (mn[i] > v.min[i])
            offset[i] = v.min[i] - mn[i];
        else if (mx[i] < v.max[i])
            offset[i] = v.max[i] - mx[i];
    }
    return offset;
}

// Grows with `over` but stays below the view's size: in a view of 100, an overshoot of 100 gives 1
// - 1/1.55 of it, about 35.
float ScrollRect::RubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0.0f;
    return (1.0f - 1.0f / (std::abs(over) * 0.55f / viewSize + 1.0f)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content.get();
    if (!c) return;
    Vector2 now = c->anchoredPosition();
    if (!horizontal) position.x = now.x;
    if (!vertical) position.y = now.y;
    if (position != now) c->setAnchoredPosition(position);
}

float ScrollRect::NormalizedPosition(int axis) const {
    if (!content) return 0.0f;
    Bounds v = ViewBounds(), c = ContentBounds();
    float hidden = c.size()[axis] - v.size()[axis];
    if (hidden <= 0.001f) return v.min[axis] > c.min[axis] ? 1.0f : 0.0f;
    // A view of 0..100 over content of -50..250 hides 200, and 50 of that lies before the view's
    // start, which gives 0.25.
    return (v.min[axis] - c.min[axis]) / hidden;
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* c = content.get();
    if (!c) return;
    Bounds v = ViewBounds(), cb = ContentBounds();
    float hidden = cb.size()[axis] - v.size()[axis];
    float wantedMin = v.min[axis] - value * hidden;
    float move = wantedMin - cb.min[axis];
    if (std::abs(move) < 0.001f) return;
    Vector2 p = c->anchoredPosition();
    p[axis] += move;
    c->setAnchoredPosition(p);
    velocity[axis] = 0;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& data) {
    if (data.button != PointerEventData::InputButton::Left) return;
    // Pressing the button stops a glide even if no drag follows.
    velocity = Vector2(0.0f);
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (data.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !content) return;
    pointerStartLocalCursor_ = Vector2(0.0f);
    RectTransformUtility::ScreenPointToLocalPointInRectangle(ViewRect(), data.position,
                                                             pointerStartLocalCursor_);
    contentStartPosition_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (!dragging_ || data.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !content)
        return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(ViewRect(), data.position, local)) return;
    // Measured from the start of the drag and not added up per event, so the corrections below do
    // not pile up.
    Vector2 position = contentStartPosition_ + (local - pointerStartLocalCursor_);
    Vector2 offset = CalculateOffset(position - content->anchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        Bounds v = ViewBounds();
        // The offset has put the content back at its end; this lets it past again by a smaller
        // amount, so pulling 100 beyond a view of 100 shows about 35.
        for (int i = 0; i < 2; ++i)
            if (offset[i] != 0) position[i] -= RubberDelta(offset[i], v.size()[i]);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
    if (data.button != PointerEventData::InputButton::Left) return;
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& data) {
    if (!isActiveAndEnabled() || !content) return;
    Vector2 delta = data.scrollDelta;
    // The wheel turned away from the user shows what lies above.
    delta.y *= -1.0f;
    // A view with one axis takes the stronger of the two wheel directions, so a vertical wheel
    // also moves a horizontal list.
    if (vertical && !horizontal) {
        if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vector2 position = content->anchoredPosition() + delta * scrollSensitivity;
    // Elastic content may overshoot here; LateUpdate springs it back.
    if (movementType == MovementType::Clamped)
        position += CalculateOffset(position - content->anchoredPosition());
    SetContentAnchoredPosition(position);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    float dt = Time::unscaledDeltaTime();
    Vector2 offset = CalculateOffset(Vector2(0.0f));
    if (!dragging_ && dt > 0 && (offset != Vector2(0.0f) || velocity != Vector2(0.0f))) {
        Vector2 position = c->anchoredPosition();
        for (int i = 0; i < 2; ++i) {
            if (movementType == MovementType::Elastic && offset[i] != 0) {
                // A critically damped spring back to the end, over about `elasticity` seconds.
                float smooth = std::max(elasticity, 0.0001f);
                float omega = 2.0f / smooth;
                float x = omega * dt;
                float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
                float change = -offset[i];
                float temp = (velocity[i] + omega * change) * dt;
                velocity[i] = (velocity[i] - omega * temp) * e;
                float target = position[i] + offset[i];
                float next = target + (change + temp) * e;
                // Once past the target, the content lands on it and stops instead of swinging
                // around it.
                if ((offset[i] > 0) == (next > target)) {
                    next = target;
                    velocity[i] = 0;
                }
                position[i] = next;
            } else if (inertia) {
                // Raising the rate to the power of dt makes the slowdown independent of the frame
                // rate: at 0.135, a speed of 1000 is 135 after one second.
                velocity[i] *= std::pow(decelerationRate, dt);
                if (std::abs(velocity[i]) < 1.0f) velocity[i] = 0;
                position[i] += velocity[i] * dt;
            } else {
                velocity[i] = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            Vector2 now = c->anchoredPosition();
            offset = CalculateOffset(position - now);
            position += offset;
        }
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia && dt > 0) {
        Vector2 newVelocity = (c->anchoredPosition() - prevPosition_) / dt;
        // Blends towards this frame's speed, by a fifth when dt is 0.02, so one uneven frame does
        // not decide the glide after release.
        velocity = velocity + (newVelocity - velocity) * std::min(dt * 10.0f, 1.0f);
    }
    prevPosition_ = c->anchoredPosition();
    Vector2 n = normalizedPosition();
    if (n != prevNormalized_) {
        // The starting value of -1 marks the first pass, which records the position without
        // raising the event.
        bool first = prevNormalized_.x < -0.5f;
        prevNormalized_ = n;
        if (!first) onValueChanged.Invoke(n);
    }
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity = Vector2(0.0f);
}

}  // namespace engine::ui
