/*
 * Flies a butterfly by pushing a physics body along its own up axis. Update runs a state machine
 * that alternates glides with bursts of wing beats and leaves behind a wing angle and a force;
 * FixedUpdate turns the stored force into motion and adds a random torque during bursts. Update
 * also watches the padded enclosure and calls NewStartPosition once the butterfly has been inside
 * and left again. Glides and the pauses within a beat share one countdown, which works because
 * they never run at the same time.
 */
#include "activities/toys/wildlife/butterfly_item.h"

#include <algorithm>
#include <cmath>

#include "activities/toys/wildlife/wildlife_random.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "world/playground/amoeba_playground.h"

using engine::Vector2;
using engine::Vector3;

// Rows are indexed by the number of the ButterflyState, so the order here and in the enum must
// match. Row 0 can stay empty because StartState returns before the lookup for Float. Speeds are
// given before overallWingSpeedMultiplier is applied: 10 becomes 225 degrees a second.
const std::array<ButterflyItem::FlapData, 4> ButterflyItem::flapData{{
    {},
    {{15, 25}, {10, 20}, {14, 24}, {0, 0}, {0, 0.1f}, {2, 3}, {0, 1}, 0.2f, {5, 12}},
    {{30, 40}, {10, 20}, {14, 24}, {0, 0}, {0, 0.1f}, {4.5f, 5.5f}, {-0.5f, 0}, 0.2f, {3, 5}},
    {{40, 50}, {25, 35}, {29, 39}, {0, 0}, {0, 0.1f}, {6, 7}, {-0.5f, 0}, 0.1f, {6, 12}},
}};

// Hangs the circle on a child object so that it travels with the butterfly. A collider that is
// already there is kept, and no second one is added.
void ButterflyItem::TakeTouchArea() {
    if (gameObject().GetComponentInChildren<engine::Collider2D>(true)) return;
    AddTouchCircle(engine::GameObject::Create("Touch", &transform()), touchRadius);
}

void ButterflyItem::Start() {
    TakeTouchArea();
    FlyingPlaygroundItem::Start();
    if (AmoebaPlayground* playground = amoebaPlayground())
        listening.ListenToWalls(*this, playground->GetEnclosureMaker());
    UpdateEnclosureLimits();
    // TinyFlap supplies the speeds for the settling: from 0 to -15 degrees at 225 to 450 degrees a
    // second takes about 0.03 to 0.07 seconds. StartState picks a beat direction itself, so
    // ToFloat has to be set after it.
    StartState(ButterflyState::TinyFlap);
    // The first move settles the wings into a glide.
    currentFlapState = FlapState::ToFloat;
    // Reads paddedExtents, which is zero until UpdateEnclosureLimits has run.
    NewStartPosition();
}

void ButterflyItem::OnDestroy() {
    listening.Stop(*this);
    FlyingPlaygroundItem::OnDestroy();
}

// A resize changes the limits and leaves the flight alone. If the butterfly is now outside them,
// the next Update brings it in again, provided it had already entered.
void ButterflyItem::EnclosureSizeChanged(EnclosureMaker&) {
    UpdateEnclosureLimits();
}

// Without a playground or walls the last known extents stay in use; at first these are 100 by 100,
// or 120 by 120 with the default padding.
void ButterflyItem::UpdateEnclosureLimits() {
    if (AmoebaPlayground* playground = amoebaPlayground())
        if (EnclosureMaker* walls = playground->GetEnclosureMaker())
            playgroundExtents = walls->GetMaximumOuterBoundary();
    paddedExtents = playgroundExtents + Vector2(additionalPadding, additionalPadding);
}

// The heading is the up axis flattened to the screen plane and scaled to length 1. An up axis
// pointing straight along z would give length 0, so that case falls back to (0, 1) instead of
// dividing by zero.
Vector2 ButterflyItem::Forward() const {
    const Vector3 up = transform().up();
    const Vector2 flat(up.x, up.y);
    const float length = std::sqrt(flat.x * flat.x + flat.y * flat.y);
    return length > 0 ? flat / length : Vector2(0, 1);
}

// ---- Entry

void ButterflyItem::NewStartPosition() {
    RemoveFromFlyingManager();
    // The start point lies outside the limits, so leaving must not count until Update has seen the
    // butterfly inside; otherwise it would be placed anew every frame.
    trackIfLeftScreen = false;
    const Vector2 centre(WildlifeRandom::Range(-centerTargetSpread, centerTargetSpread),
                         WildlifeRandom::Range(-centerTargetSpread, centerTargetSpread));
    transform().setEulerAngles(Vector3(0, 0, WildlifeRandom::Range(0.0f, 360.0f)));
    const Vector3 up = transform().up();
    // The factor of root 2 covers diagonal headings, where each axis gets only about 0.71 of the
    // distance. With extents of 120 by 120 the reach is about 184, or 130 per axis on a diagonal,
    // which leaves 10 for the spread of the aim point.
    const float reach = std::sqrt(2.0f) * std::max(paddedExtents.x, paddedExtents.y + 10);
    const Vector3 at = transform().position();
    transform().setPosition(Vector3(centre.x - up.x * reach, centre.y - up.y * reach, at.z));
    body.Stop();
    AddToFlyingManager();
}

// ---- States

void ButterflyItem::StartState(ButterflyState state) {
    currentState = state;
    if (state == ButterflyState::Float) {
        currentRemain = WildlifeRandom::InRange(floatDuration);
        return;
    }
    currentFlapData = flapData[size_t(state)];
    // The upper bound of the whole-number Range is exclusive, so this is an even choice between 0
    // and 1.
    currentFlapState = WildlifeRandom::Range(0, 2) == 0 ? FlapState::FlapDown : FlapState::FlapUp;
    NewFlapValues(true);
}

// Ends a glide with a small burst in about 30% of cases and a large one otherwise. TinyFlap is not
// among the choices.
void ButterflyItem::StartNewButterflyFlapState() {
    StartState(WildlifeRandom::Range(0.0f, 1.0f) <= smallFlapChance ? ButterflyState::SmallFlap
                                                                    : ButterflyState::LargeFlap);
}

// Draws fresh values from currentFlapData, which StartState must have filled. Between the beats of
// a burst the argument is false: redrawing the count there would undo the countdown in UpdateFlap.
// A range of {5, 12} gives 5 to 11 beats.
void ButterflyItem::NewFlapValues(bool recalcNumberOfFlaps) {
    const FlapData& d = currentFlapData;
    currentFlapValues.flapMaxAngle = WildlifeRandom::InRange(d.flapMaxAngle);
    currentFlapValues.flapWingUpSpeed =
        WildlifeRandom::InRange(d.flapWingUpSpeed) * overallWingSpeedMultiplier;
    currentFlapValues.flapWingDownSpeed =
        WildlifeRandom::InRange(d.flapWingDownSpeed) * overallWingSpeedMultiplier;
    currentFlapValues.pauseUpDuration = WildlifeRandom::InRange(d.pauseUpDuration);
    currentFlapValues.pauseDownDuration = WildlifeRandom::InRange(d.pauseDownDuration);
    currentFlapValues.flapDownForwardForce = WildlifeRandom::InRange(d.flapDownForwardForce);
    currentFlapValues.flapUpForwardForce = WildlifeRandom::InRange(d.flapUpForwardForce);
    if (!recalcNumberOfFlaps) return;
    if (WildlifeRandom::Range(0.0f, 1.0f) < d.singleFlapProb)
        currentFlapValues.numberOfFlaps = 1;
    else
        currentFlapValues.numberOfFlaps = WildlifeRandom::Range(d.numberOfFlaps.a, d.numberOfFlaps.b);
}

// Advances the beat by one frame. Up beats lower wingAngle towards -flapMaxAngle and down beats
// raise it towards +flapMaxAngle. Each state change takes effect on the next frame, so even a
// pause of zero length lasts one frame.
void ButterflyItem::UpdateFlap() {
    const float dt = engine::Time::deltaTime();
    const Vector2 f = Forward();
    FlapValues& v = currentFlapValues;
    switch (currentFlapState) {
        case FlapState::FlapUp:
            currentForce = f * v.flapUpForwardForce;
            wingAngle -= dt * v.flapWingUpSpeed;
            if (wingAngle <= -v.flapMaxAngle) {
                wingAngle = -v.flapMaxAngle;
                currentRemain = v.pauseUpDuration;
                currentFlapState = FlapState::PauseUp;
            }
            break;
        case FlapState::PauseUp:
            currentForce = f * v.flapUpForwardForce;
            currentRemain -= dt;
            if (currentRemain <= 0) currentFlapState = FlapState::FlapDown;
            break;
        case FlapState::FlapDown:
            currentForce = f * v.flapDownForwardForce;
            wingAngle += dt * v.flapWingDownSpeed;
            if (wingAngle >= v.flapMaxAngle) {
                wingAngle = v.flapMaxAngle;
                currentRemain = v.pauseDownDuration;
                currentFlapState = FlapState::PauseDown;
            }
            break;
        case FlapState::PauseDown:
            currentForce = f * v.flapDownForwardForce;
            currentRemain -= dt;
            if (currentRemain > 0) break;
            // A beat is counted at the end of its lower pause, whichever direction the burst began
            // with.
            v.numberOfFlaps -= 1;
            if (v.numberOfFlaps <= 0) {
                currentFlapState = FlapState::ToFloat;
            } else {
                NewFlapValues(false);
                currentFlapState = FlapState::FlapUp;
            }
            break;
        // Brings the wings to the glide angle from either side, at the speed that fits the
        // direction, and snaps to it once reached or passed, so the glide begins at exactly -15.
        case FlapState::ToFloat:
            if (wingAngle < floatStateWingAngle) {
                currentForce = f * v.flapDownForwardForce;
                wingAngle += dt * v.flapWingDownSpeed;
                if (wingAngle < floatStateWingAngle) break;
            } else if (wingAngle > floatStateWingAngle) {
                currentForce = f * v.flapUpForwardForce;
                wingAngle -= dt * v.flapWingUpSpeed;
                if (wingAngle > floatStateWingAngle) break;
            }
            wingAngle = floatStateWingAngle;
            StartState(ButterflyState::Float);
            break;
    }
}

// ---- Steps

void ButterflyItem::Update() {
    FlyingPlaygroundItem::Update();
    const Vector3 at = transform().position();
    const bool inside = std::abs(at.x) <= paddedExtents.x && std::abs(at.y) <= paddedExtents.y;
    if (trackIfLeftScreen) {
        if (!inside) NewStartPosition();
    } else if (inside) {
        trackIfLeftScreen = true;
    }
    if (currentState == ButterflyState::Float) {
        currentRemain -= engine::Time::deltaTime();
        if (currentRemain <= 0) StartNewButterflyFlapState();
        currentForce = Forward() * floatForwardForce;
    } else {
        UpdateFlap();
    }
    if (engine::Transform* wing = leftWing.get()) wing->setLocalEulerAngles(Vector3(0, wingAngle, 0));
    if (engine::Transform* wing = rightWing.get()) wing->setLocalEulerAngles(Vector3(0, -wingAngle, 0));
}

void ButterflyItem::FixedUpdate() {
    body.AddForce(currentForce * overallForwardForceMultiplier);
    lastTorque = 0;
    // No torque acts before the butterfly has entered, so it keeps its heading towards the centre,
    // and none acts during glides.
    if (trackIfLeftScreen && currentState != ButterflyState::Float) {
        lastTorque = WildlifeRandom::InRange(torqueForce);
        body.AddTorque(lastTorque);
    }
    body.Step(transform(), engine::Time::deltaTime());
}
