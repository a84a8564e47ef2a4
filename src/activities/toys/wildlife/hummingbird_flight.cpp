// How a hummingbird flies to the target its states set, turns to face where it looks, and moves
// its parts: wings that whirr through four poses, a body that tilts with its speed and sways
// while it hovers, and a head that counters the sway.

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/glm.hpp>

#include "activities/toys/wildlife/hummingbird_feeder_item.h"
#include "activities/toys/wildlife/hummingbird_item.h"
#include "activities/toys/wildlife/wildlife_random.h"
#include "engine/core/time.h"

using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float radToDeg = 57.29578f;

// The share of a remaining difference to cover in one step: speed 5 and dt 0.02 give 0.1. The
// limit of 1 prevents overshooting on a long step.
float Factor(float speed, float dt) {
    return std::clamp(speed * dt, 0.0f, 1.0f);
}

}  // namespace

// Returns true, with zero direction and force, when the bird is near enough or is told to hold its
// position. Otherwise it draws a new force. Callers pass the members moveDirection and moveForce,
// so the outputs are what FixedUpdate applies.
bool HummingBirdItem::CalculateMoveDirection(Vector2& direction, float& force) {
    const Vector3 at = transform().position();
    const Vector2 d(targetPosition.x - at.x, targetPosition.y - at.y);
    if (!maintainHoverPosition && glm::dot(d, d) > minSqrDistanceForTarget) {
        direction = d / glm::length(d);
        NewTargetForce();
        force = moveForce;
        return false;
    }
    direction = Vector2(0.0f);
    force = 0;
    return true;
}

// Scaled by mass and drag so that a heavier or more strongly braked body is pushed harder: a drawn
// 3 with mass 2 and drag 4 gives 24.
void HummingBirdItem::NewTargetForce() {
    moveForce = WildlifeRandom::InRange(moveToTargetForce) * rb.mass * rb.drag;
}

// Steps back from the beak point along the feeding direction by the beak's reach. With the beak
// wanted at (10, 5), direction (1, 0) and reach 2, the body goes to (8, 5).
Vector3 HummingBirdItem::BodyPositionForBeakPos(Vector3 beakPos, Vector3 feedDir) const {
    return beakPos - feedDir * (beakLocalDistanceWhenStationary * transform().lossyScale().x);
}

// Swings a part's rest position round the body's rest position by the body's present rotation,
// which keeps head and wings attached as it tilts.
Vector3 HummingBirdItem::PositionAdjustedForRotation(Vector3 pos) const {
    engine::Transform* part = body.get();
    const engine::Quaternion turn = part ? part->localRotation() : engine::Quaternion(1, 0, 0, 0);
    return turn * (pos - bodyInitialLocal) + bodyInitialLocal;
}

void HummingBirdItem::FixedUpdate() {
    if (!rb.simulated) return;
    const float dt = engine::Time::deltaTime();
    rb.AddForce(moveDirection * moveForce);
    // A zero look direction means keep the present heading; it also could not be normalized.
    if (lookDirection != Vector2(0.0f)) {
        const Vector3 up3 = transform().up();
        const Vector2 up =
            glm::length(Vector2(up3.x, up3.y)) > 0 ? glm::normalize(Vector2(up3.x, up3.y)) : Vector2(0, 1);
        const Vector2 look = glm::normalize(lookDirection);
        float a = std::acos(std::clamp(glm::dot(up, look), -1.0f, 1.0f)) * radToDeg;
        // The sign of the 2D cross product tells the side: negative means that the shorter turn is
        // clockwise.
        if (up.x * look.y - up.y * look.x < 0) a = -a;
        const float rotation = transform().eulerAngles().z;
        transform().setRotation(
            engine::QuaternionAngleAxis(rotation + a * Factor(rotateSpeed, dt), Vector3(0, 0, 1)));
    }
    rb.Step(transform(), dt);
}

// One pose per call, with wingAngle as the sole memory: -max, -e, max, e, then -max again. The
// tiny e looks like a level wing, but its sign tells the upward pass from the downward one; plain
// 0 would lose that.
void HummingBirdItem::FlapWings() {
    constexpr float e = std::numeric_limits<float>::denorm_min();
    float pitch;
    if (wingAngle <= -maxWingAngle + e) {
        wingAngle = -e;
        pitch = maxWingPitch;
    } else if (wingAngle < 0) {
        wingAngle = maxWingAngle;
        pitch = maxWingPitch;
    } else if (wingAngle < maxWingAngle - e) {
        wingAngle = -maxWingAngle;
        pitch = -maxWingPitch;
    } else {
        wingAngle = e;
        pitch = -maxWingPitch;
    }
    if (engine::Transform* wing = leftWing.get()) wing->setLocalEulerAngles(Vector3(0, wingAngle, pitch));
    if (engine::Transform* wing = rightWing.get()) wing->setLocalEulerAngles(Vector3(0, -wingAngle, pitch));
}

float HummingBirdItem::BodyPitch() const {
    engine::Transform* part = body.get();
    return part ? FixEulerAngle(part->localEulerAngles().x) : 0;
}

void HummingBirdItem::AdjustBodyLocalAngles() {
    engine::Transform* part = body.get();
    if (!part) return;
    const float dt = engine::Time::deltaTime();
    const Vector3 up3 = transform().up();
    const Vector2 up =
        glm::length(Vector2(up3.x, up3.y)) > 0 ? glm::normalize(Vector2(up3.x, up3.y)) : Vector2(0, 1);
    const float s = glm::dot(rb.velocity, up);
    const float scale = moveToTargetForce.MidPoint() / std::max(rb.mass, 1e-4f) / std::max(rb.drag, 1e-4f);
    // At rest this gives notMovingRotation. At half the reference speed along its up direction, a
    // bird with a resting value of 10 aims for 25, and moving backwards for -5.
    const float pitchTarget =
        std::clamp(std::abs(s) / std::max(scale, 1e-4f), 0.0f, 1.0f) * (s > 0 ? 30.0f : -30.0f) +
        notMovingRotation;
    const Vector3 angles = part->localEulerAngles();
    const float pitchNow = FixEulerAngle(angles.x);
    const float pitch = pitchNow + (pitchTarget - pitchNow) * Factor(bodyTiltSpeed, dt);
    // The sway belongs to hovering; while a force drives the bird, the target is 0 and the body
    // straightens.
    if (moveForce != 0) {
        yawTarget = 0;
    } else {
        yawRemain -= dt;
        if (yawRemain <= 0) {
            yawTarget = WildlifeRandom::InRange(yawRange);
            yawRemain = WildlifeRandom::InRange(yawDuration);
            yawSpeed = WildlifeRandom::InRange(yawSpeedRange);
        }
    }
    const float swayNow = FixEulerAngle(angles.z);
    const float sway = swayNow + (yawTarget - swayNow) * Factor(yawSpeed, dt);
    part->setLocalEulerAngles(Vector3(pitch, 0, sway));
    if (engine::Transform* own = head.get()) {
        own->setLocalEulerAngles(Vector3(0, 0, -sway / 2));
        // The body's new angles must be set before this, since PositionAdjustedForRotation reads
        // them. The fixed z keeps the tilt from changing the head's depth.
        Vector3 at = PositionAdjustedForRotation(headInitialLocal);
        at.z = 2;
        own->setLocalPosition(at);
    }
    if (engine::Transform* wing = leftWing.get()) {
        Vector3 at = PositionAdjustedForRotation(leftWingInitialLocal);
        at.z -= 2;
        wing->setLocalPosition(at);
    }
    if (engine::Transform* wing = rightWing.get()) {
        Vector3 at = PositionAdjustedForRotation(rightWingInitialLocal);
        at.z -= 2;
        wing->setLocalPosition(at);
    }
}
