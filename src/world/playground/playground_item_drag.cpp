// Touch and drag: up to two fingers pull the item's body toward them each physics step at a
// bounded speed, a second finger turns it, and letting go while moving throws it.

#include <cmath>

#include "base/shell/input/camera_manager.h"
#include "base/shell/input/touch_camera.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "world/playground/playground_item.h"

using engine::Vector2;
using engine::Vector3;

namespace {

Vector2 Position2D(const engine::Transform& t) {
    Vector3 p = t.position();
    return {p.x, p.y};
}

}  // namespace

// Stores the flags without touching a drag in progress. With draggable off, HandleTouchDown takes
// no new finger and DragStep goes to its release branch, while the body's own settings come back
// only through EndDrag.
void PlaygroundItem::SetDraggable(bool draggableValue, bool applyDragReleaseForceValue,
                                  bool dragZeroOffsetValue, bool dragReleaseWithOffsetValue) {
    draggable = draggableValue;
    applyDragReleaseForce = applyDragReleaseForceValue;
    dragZeroOffset = dragZeroOffsetValue;
    dragReleaseWithOffset = dragReleaseWithOffsetValue;
}

bool PlaygroundItem::IsTouchTracking() {
    if (!usesTouchHandler) return false;
    TouchHandler* handler = touchHandler();
    return handler && handler->HasTouches();
}

// Touches arrive in screen coordinates and are kept in world coordinates; without a main camera
// the screen values are stored unconverted. DragStep reads both the finger's movement and the
// turning angle from the previous and current pair kept here.
void PlaygroundItem::UpdateTouchPosition(TouchTracker& tracker, Vector2 screenPosition) {
    Vector2 world = screenPosition;
    if (engine::Camera* camera = CameraManager::main()) {
        Vector3 point = camera->ScreenToWorldPoint({screenPosition.x, screenPosition.y, 0.0f});
        world = {point.x, point.y};
    }
    tracker.prevTouchPosition = tracker.touchPosition;
    tracker.touchPosition = world;
}

bool PlaygroundItem::HandleTouchDown(TouchInfo& info) {
    timeSinceLastUserInteraction = 0.0f;
    if (!draggable) return true;
    // At most two fingers hold the item, and none while an amoeba has it. The touch is still
    // reported as handled, since every path returns true.
    if (numberOfTouches >= 2 || pickedUpCount >= 1) return true;
    int slot = numberOfTouches;
    for (int i = 0; i < numberOfTouches; ++i)
        if (touchTrackers[size_t(i)].pointerID == info.pointerID) slot = i;
    TouchTracker& tracker = touchTrackers[size_t(slot)];
    tracker.pointerID = info.pointerID;
    ++numberOfTouches;
    UpdateTouchPosition(tracker, info.touchPosition);
    // The offset keeps the grabbed point under the finger. With the item at (10, 0) and a touch at
    // (13, 0) it is (3, 0), so DragStep finds no pull until the finger moves. A zero offset draws
    // the item's centre to the finger instead.
    tracker.touchOffset = dragZeroOffset ? Vector2(0.0f) : tracker.touchPosition - Position2D(transform());
    if (TouchCamera* camera = touchCamera()) camera->StealTouchID(info.pointerID);
    // UpdateTouchPosition has just shifted the slot's old position into prevTouchPosition. It
    // belongs to an earlier touch, so it is overwritten; otherwise the first step would read the
    // gap as movement and build up a throw or a turn from it.
    tracker.prevTouchPosition = tracker.touchPosition;

    if (engine::Rigidbody2D* body = rb.get()) {
        body->setCollisionDetectionMode(engine::CollisionDetectionMode2D::Continuous);
        // Only the first finger saves the body type, because the next statement changes it. Saved
        // again on a second finger, it would record the drag's own type and EndDrag would restore
        // the wrong one.
        if (numberOfTouches == 1) initialDragIsKinematic = body->isKinematic();
        body->setBodyType(dragIsKinematic ? engine::RigidbodyType2D::Kinematic
                                          : engine::RigidbodyType2D::Dynamic);
        body->setMass(dragMass);
        body->setDrag(dragDrag);
        body->setAngularDrag(dragAngularDrag);
        if (dragPhysicsMaterial)
            for (engine::Collider2D* collider : gameObject().GetComponents<engine::Collider2D>())
                collider->setSharedMaterial(*dragPhysicsMaterial);
        body->setVelocity({0.0f, 0.0f});
        body->setAngularVelocity(0.0f);
    }
    // Runs for each accepted finger, whereas HandleEndDrag runs once, after the last finger has
    // gone.
    HandleBeginDrag();
    return true;
}

// Only records the position; the body itself moves in DragStep. Pointers that hold no tracker are
// ignored.
void PlaygroundItem::HandleTouchMove(TouchInfo& info) {
    timeSinceLastUserInteraction = 0.0f;
    for (int i = 0; i < numberOfTouches; ++i)
        if (touchTrackers[size_t(i)].pointerID == info.pointerID) {
            UpdateTouchPosition(touchTrackers[size_t(i)], info.touchPosition);
            return;
        }
}

void PlaygroundItem::HandleTouchUp(TouchInfo& info) {
    timeSinceLastUserInteraction = 0.0f;
    EndDrag(info.pointerID);
}

// A cancelled touch ends the drag just as a lifted finger does, including the throw, but does not
// count as a user interaction.
void PlaygroundItem::HandleTouchCancel(TouchInfo& info) {
    EndDrag(info.pointerID);
}

// Also called by ItemPickedUp, so the finger's own touch-up can arrive after its drag has ended.
// The pointer is then no longer tracked and the call does nothing.
void PlaygroundItem::EndDrag(int pointerID) {
    int slot = -1;
    for (int i = 0; i < numberOfTouches; ++i)
        if (touchTrackers[size_t(i)].pointerID == pointerID) slot = i;
    if (slot < 0) return;
    --numberOfTouches;
    // Live trackers must fill the slots from 0 up, since the loops run to numberOfTouches. When
    // the first finger leaves, the second moves down; when the only finger leaves, the copied slot
    // is stale but no loop reads it.
    if (slot == 0) touchTrackers[0] = touchTrackers[1];
    // A remaining finger holds the item where it is now.
    touchTrackers[0].touchOffset = touchTrackers[0].touchPosition - Position2D(transform());
    // The drag settings stay on the body until the last finger leaves.
    if (numberOfTouches > 0) return;
    if (engine::Rigidbody2D* body = rb.get()) {
        body->setCollisionDetectionMode(initialDetectionMode);
        body->setBodyType(initialDragIsKinematic ? engine::RigidbodyType2D::Kinematic
                                                 : engine::RigidbodyType2D::Dynamic);
        body->setMass(initialMass);
        body->setDrag(initialDrag);
        body->setAngularDrag(initialAngularDrag);
        for (engine::Collider2D* collider : gameObject().GetComponents<engine::Collider2D>())
            collider->setSharedMaterial(initialPhysicsMaterial);
        // A body that was kinematic before the drag stops dead and loses its stored throw. A
        // dynamic one keeps dragReleaseForce, which the next DragStep applies.
        if (body->isKinematic()) {
            dragReleaseForce = Vector2(0.0f);
            body->setVelocity({0.0f, 0.0f});
            body->setAngularVelocity(0.0f);
        }
    }
    HandleEndDrag();
}

void PlaygroundItem::DragMovePosition(Vector2 position) {
    if (engine::Rigidbody2D* body = rb.get()) body->MovePosition(position);
}

// While a finger holds the item, each step turns it, moves it toward the fingers and updates the
// force for a possible throw. Once no finger holds it, the first step applies that force and
// clears it.
void PlaygroundItem::DragStep() {
    engine::Rigidbody2D* body = rb.get();
    const float step = engine::Time::fixedDeltaTime();
    if (draggable && numberOfTouches > 0) {
        if (numberOfTouches == 2 && body) {
            Vector2 a = touchTrackers[1].prevTouchPosition - touchTrackers[0].prevTouchPosition;
            Vector2 b = touchTrackers[1].touchPosition - touchTrackers[0].touchPosition;
            if (glm::length(a) > 0) a = glm::normalize(a);
            if (glm::length(b) > 0) b = glm::normalize(b);
            // A normalized line gives a dot product of 1 and a zero-length one gives 0, so this
            // skips the turn when two touch points coincide and there is no direction to compare.
            if (glm::dot(a, a) > 0.1f && glm::dot(b, b) > 0.1f) {
                // Rounding can push the dot product of two unit vectors slightly past 1, where
                // acos yields NaN; the clamp prevents that.
                float angle = std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f)) * 57.29578f;
                // acos gives only the size of the turn, and the cross product gives its sense.
                // From (1, 0) to (0, 1) the cross product is 1 and the angle stays +90 degrees; to
                // (0, -1) it is -1 and the angle becomes -90.
                if (a.x * b.y - a.y * b.x < 0) angle = -angle;
                body->MoveRotation(body->rotation() + angle);
            }
        }
        const Vector2 p = Position2D(transform());
        Vector2 pull(0.0f), move(0.0f), offset(0.0f);
        for (int i = 0; i < numberOfTouches; ++i) {
            const TouchTracker& t = touchTrackers[size_t(i)];
            pull += t.touchPosition - (p + t.touchOffset);
            move += t.touchPosition - t.prevTouchPosition;
            offset += t.touchOffset;
        }
        const float n = float(numberOfTouches);
        pull /= n;
        move /= n;
        dragReleaseOffset = offset / n;
        const float distance = glm::length(pull);
        const Vector2 direction = distance > 0 ? pull / distance : Vector2(0.0f);
        // Movement divided by the step time is a velocity, and times the mass an impulse. It uses
        // initialMass, not dragMass, because EndDrag has restored that mass before the throw is
        // applied.
        const Vector2 f = move * releaseForceScale * initialMass / step;
        constexpr float keep = 1.0f - 0.6f;  // 0.39999998 in single precision
        // Blends each new value with the earlier ones so that one jerky sample does not decide the
        // throw. A constant f builds up from zero as 0.6f, 0.84f, 0.936f.
        dragReleaseForce = 0.6f * f + keep * dragReleaseForce;
        if (glm::length(dragReleaseForce) > maxDragReleaseForce)
            dragReleaseForce = glm::normalize(dragReleaseForce) * maxDragReleaseForce;
        // Moves by the speed limit or the remaining distance, whichever is less, so the item never
        // overshoots. With a step of 0.02 and a limit of 100, a pull of 5 moves it 2 units, and a
        // pull of 0.5 moves it the whole way.
        DragMovePosition(p + direction * std::min(distance, step * maxDragSpeed));
        return;
    }
    if (dragReleaseForce != Vector2(0.0f)) {
        if (applyDragReleaseForce && body && !body->isKinematic()) {
            // A force applied away from the centre of mass also sets the item spinning.
            if (dragReleaseWithOffset)
                body->AddForceAtPosition(
                    dragReleaseForce,
                    Position2D(transform()) + dragReleaseOffset * dragReleaseOffsetMultiplier,
                    engine::ForceMode2D::Impulse);
            else
                body->AddForce(dragReleaseForce, engine::ForceMode2D::Impulse);
        }
        // Cleared even when the force was not applied, so one drag gives at most one throw and a
        // suppressed one does not fire later.
        dragReleaseForce = Vector2(0.0f);
    }
}
