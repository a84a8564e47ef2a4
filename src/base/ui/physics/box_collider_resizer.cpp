/*
 * Moves the two corners of a box collider toward a target box, a fraction of the remaining
 * distance at each physics step. setBoxCollider records the initial corners, from which both the
 * starting strips and the targets are built, so it has to run before any resize. DoResize picks
 * the direction and sets the animating flag; FixedUpdate then does the movement and clears the
 * flag at the end.
 */
#include "base/ui/physics/box_collider_resizer.h"

#include <algorithm>

#include "engine/core/time.h"

void BoxColliderResizer::Awake() {
    if (templateCollider) setBoxCollider(templateCollider.get());
}

// Takes the collider's present shape as the full size. Calling it again on a collider that is
// partly shrunk would make that smaller box the new limit of every expansion.
void BoxColliderResizer::setBoxCollider(engine::BoxCollider2D* collider) {
    boxCollider_ = collider;
    if (!collider) return;
    initialOffset = collider->offset();
    initialSize = collider->size();
    initialBottomLeft = initialOffset - initialSize * 0.5f;
    initialTopRight = initialOffset + initialSize * 0.5f;
    initialBottomRight = initialBottomLeft + engine::Vector2(initialSize.x, 0.0f);
    initialTopLeft = initialBottomLeft + engine::Vector2(0.0f, initialSize.y);
}

// Type and expanding flag have to change together, as the flag selects the speed, the end test and
// whether the collider is switched on.
void BoxColliderResizer::setResizeType(ResizeType type) {
    resizeType_ = type;
    expanding_ = std::find(expandTypes.begin(), expandTypes.end(), type) != expandTypes.end();
}

// The corner getters work in the collider's own offset space and return zero when there is no
// collider.
engine::Vector2 BoxColliderResizer::CurrentBottomLeft() const {
    const engine::BoxCollider2D* c = boxCollider_.get();
    return c ? c->offset() - c->size() * 0.5f : engine::Vector2(0.0f);
}
engine::Vector2 BoxColliderResizer::CurrentTopRight() const {
    const engine::BoxCollider2D* c = boxCollider_.get();
    return c ? c->offset() + c->size() * 0.5f : engine::Vector2(0.0f);
}
engine::Vector2 BoxColliderResizer::CurrentBottomRight() const {
    const engine::BoxCollider2D* c = boxCollider_.get();
    return c ? CurrentBottomLeft() + engine::Vector2(c->size().x, 0.0f) : engine::Vector2(0.0f);
}
engine::Vector2 BoxColliderResizer::CurrentTopLeft() const {
    const engine::BoxCollider2D* c = boxCollider_.get();
    return c ? CurrentBottomLeft() + engine::Vector2(0.0f, c->size().y) : engine::Vector2(0.0f);
}

// An expansion starts as the edge opposite to its direction, so that edge stays fixed while the
// other moves. For an initial box from (0, 0) to (4, 2), expanding upward starts as the strip from
// (0, 0) to (4, 0).
BoxColliderResizer::Box BoxColliderResizer::StartBox() const {
    switch (resizeType_) {
        case ResizeType::ExpandUpward:
            return {initialBottomLeft, initialBottomRight};
        case ResizeType::ExpandDownward:
            return {initialTopLeft, initialTopRight};
        case ResizeType::ExpandLeftward:
            return {initialBottomRight, initialTopRight};
        case ResizeType::ExpandRightward:
            return {initialBottomLeft, initialTopLeft};
        default:
            return {initialBottomLeft, initialTopRight};
    }
}

// A contraction ends on the edge it is named after: upward, the same box ends as the strip from
// (0, 2) to (4, 2). Expansions fall to the default, the full initial box.
BoxColliderResizer::Box BoxColliderResizer::TargetBox() const {
    switch (resizeType_) {
        case ResizeType::ContractUpward:
            return {initialTopLeft, initialTopRight};
        case ResizeType::ContractDownward:
            return {initialBottomLeft, initialBottomRight};
        case ResizeType::ContractLeftward:
            return {initialBottomLeft, initialTopLeft};
        case ResizeType::ContractRightward:
            return {initialBottomRight, initialTopRight};
        default:
            return {initialBottomLeft, initialTopRight};
    }
}

void BoxColliderResizer::Apply(const Box& box) {
    engine::BoxCollider2D* c = boxCollider_.get();
    if (!c) return;
    // Corners (0, 0) and (4, 2) become offset (2, 1) and size (4, 2).
    c->setOffset((box.bottomLeft + box.topRight) * 0.5f);
    c->setSize(box.topRight - box.bottomLeft);
}

void BoxColliderResizer::DoResize(ResizeType type, bool immediate) {
    setResizeType(type);
    engine::BoxCollider2D* c = boxCollider_.get();
    // The box itself is left as it was; switching the collider off is enough, since an animated
    // expansion of a disabled collider begins again from its strip.
    if (immediate && !expanding_) {
        isAnimating_ = false;
        if (c) c->setEnabled(false);
        return;
    }
    if (immediate) {
        // Asked for at once (no caller does), an expansion is left as its strip, switched on.
        isAnimating_ = false;
        Apply(StartBox());
        if (c) c->setEnabled(true);
        return;
    }
    // Only a disabled collider is reset to the strip. One still enabled, for example halfway
    // through a contraction, grows on from its current box without a jump.
    if (expanding_ && c && !c->enabled()) {
        Apply(StartBox());
        c->setEnabled(true);
    }
    isAnimating_ = true;
}

void BoxColliderResizer::FixedUpdate() {
    engine::BoxCollider2D* c = boxCollider_.get();
    if (!c || resizeType_ == ResizeType::None || !isAnimating_) return;
    Box target = TargetBox();
    // With a physics step of 0.02 and a speed of 2, each step covers 4% of what remains, so
    // movement slows toward the end. The clamp stops a large step or speed from overshooting the
    // target.
    float k = std::clamp(
        engine::Time::fixedDeltaTime() * (expanding_ ? expandResizeSpeed : contractResizeSpeed), 0.0f, 1.0f);
    engine::Vector2 currentTopRight = CurrentTopRight(), currentBottomLeft = CurrentBottomLeft();
    engine::Vector2 size = c->size();
    Box next{currentBottomLeft + (target.bottomLeft - currentBottomLeft) * k,
             currentTopRight + (target.topRight - currentTopRight) * k};
    if (!expanding_) {
        if (size.x < 0.01f || size.y < 0.01f) {
            c->setEnabled(false);
            isAnimating_ = false;
        }
    } else {
        engine::Vector2 dt = next.topRight - target.topRight, db = next.bottomLeft - target.bottomLeft;
        // These are squared distances, so each corner must be within 0.1 of its target. Easing by
        // fractions would only creep closer, so the last bit is closed by a jump.
        if (glm::dot(dt, dt) < 0.01f && glm::dot(db, db) < 0.01f) {
            isAnimating_ = false;
            next = target;
        }
    }
    Apply(next);
    // Checked again on the box just applied, so the collider goes off in the same step in which it
    // becomes thinner than 0.01.
    if (!expanding_) {
        engine::Vector2 applied = c->size();
        if (applied.x < 0.01f || applied.y < 0.01f) {
            c->setEnabled(false);
            isAnimating_ = false;
        }
    }
}
