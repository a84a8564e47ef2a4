// The look of the flying bird: wings of an inner and an outer part that flap, fold and glide (and
// set the push of each flap), a body picture that pitches and rolls, wing parts that grow and
// shrink as they come nearer or go farther, a height that lifts the picture off its shadow, and
// shading by the playground's light.

#include <algorithm>
#include <cmath>

#include "activities/toys/wildlife/general_bird_head.h"
#include "activities/toys/wildlife/general_bird_item.h"
#include "activities/toys/wildlife/wildlife_random.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

using engine::Vector3;

// Moves a value in a straight line at speed units per second and lands exactly on the target: from
// 10 towards 12 at speed 60 with a 0.05 s frame the step is 3, and min(13, 12) gives 12.
// UpdateBirdAngles compares the flap angle with its target by ==, which works because of this
// exact landing.
void GeneralBirdItem::ValueTowards(float& current, float target, float speed) {
    const float step = speed * engine::Time::deltaTime();
    if (current < target)
        current = std::min(current + step, target);
    else if (current > target)
        current = std::max(current - step, target);
}

// Sets goals; UpdateBirdAngles does the moving. Clearing wingAngleReached lets the arrival at the
// new angle be reported again. The two still states draw no flap angle, speed or force, so those
// carry over from the stroke before.
void GeneralBirdItem::StartWingState(WingState state) {
    currentWingState = state;
    wingAngleReached = false;
    switch (state) {
        case WingState::FlapUp:
            currentWingTargetAngle = WildlifeRandom::InRange(flapUpAngle);
            currentWingFlapSpeed = WildlifeRandom::InRange(wingFlapUpSpeed);
            currentWingTargetPitch = WildlifeRandom::InRange(wingFlapUpPitchAngle);
            currentForce = WildlifeRandom::InRange(flapUpForce);
            break;
        case WingState::FlapUpStill:
            // A negative time means that the hold has not begun. The flap angle already equals the
            // target it kept, so the next UpdateBirdAngles reports an arrival again and
            // WingTargetAngleReached then draws the real hold time.
            currentWingRemain = -1;
            currentWingTargetPitch = 0;
            break;
        case WingState::FlapDown:
            currentWingTargetAngle = WildlifeRandom::InRange(flapDownAngle);
            currentWingFlapSpeed = WildlifeRandom::InRange(wingFlapDownSpeed);
            currentWingTargetPitch = WildlifeRandom::InRange(wingFlapDownPitchAngle);
            currentForce = WildlifeRandom::InRange(flapDownForce);
            break;
        case WingState::FlapDownStill:
            currentWingRemain = -1;
            currentWingTargetPitch = 0;
            // Counted as a downstroke ends and set back to 0 by a glide, so that
            // minFlapsBeforeGlide downstrokes lie between two glides.
            numFlaps += 1;
            break;
        case WingState::FlapGlide:
            currentWingTargetAngle = WildlifeRandom::InRange(flapGlideAngle);
            currentWingFlapSpeed = WildlifeRandom::InRange(wingFlapGlideSpeed);
            // The glide's time runs from here and includes the time the wings take to reach the
            // glide angle.
            currentWingRemain = WildlifeRandom::InRange(glideDuration);
            currentWingTargetPitch = 0;
            numFlaps = 0;
            currentForce = WildlifeRandom::InRange(glideForce);
            break;
    }
    // Both yaws are fractions of the pitch just chosen, so a pitch target of 0 straightens them
    // too.
    currentWingTargetYaw = currentWingTargetPitch * wingYawFrac;
    currentOuterWingTargetYaw = currentWingTargetPitch * outerWingYawFrac;
}

void GeneralBirdItem::WingTargetAngleReached() {
    // Has to come before the switch: StartWingState clears the flag for the still state it enters.
    // Set afterwards, it would hide that second arrival, and the hold would stay at -1 without an
    // end.
    wingAngleReached = true;
    const BirdState s = currentState;
    // In these bird states the wings stay at the angle they reached: no further wing state starts
    // from here, and the flag, still set, keeps the arrival from being reported again.
    if (IsLoweringToTargetState() || s == BirdState::SittingOnNest || s == BirdState::Pause) return;
    switch (currentWingState) {
        case WingState::FlapUp:
            StartWingState(WingState::FlapUpStill);
            break;
        case WingState::FlapDown:
            StartWingState(WingState::FlapDownStill);
            break;
        case WingState::FlapUpStill:
            currentWingRemain = WildlifeRandom::InRange(wingUpStillDuration);
            currentWingTargetPitch = currentWingTargetYaw = 0;
            break;
        case WingState::FlapDownStill:
            currentWingRemain = WildlifeRandom::InRange(wingDownStillDuration);
            currentWingTargetPitch = currentWingTargetYaw = 0;
            break;
        case WingState::FlapGlide:
            break;
    }
}

// Ends the wing states that run on time; the strokes up and down end by angle, through
// WingTargetAngleReached.
void GeneralBirdItem::UpdateCurrentWingState() {
    const float dt = engine::Time::deltaTime();
    switch (currentWingState) {
        case WingState::FlapUpStill:
        case WingState::FlapDownStill: {
            if (currentWingRemain < 0) break;
            currentWingRemain -= dt;
            if (currentWingRemain >= 0) break;
            if (currentWingState == WingState::FlapDownStill) {
                StartWingState(WingState::FlapUp);
            } else if (currentState == BirdState::TakeOff) {
                // During take-off the first upper hold to run out ends the climb, so take-off
                // lasts as long as the upstroke and its hold.
                StartState(BirdState::GoToNest);
            } else if (WildlifeRandom::Range(0.0f, 1.0f) < glideProbability &&
                       numFlaps >= minFlapsBeforeGlide) {
                StartWingState(WingState::FlapGlide);
            } else {
                StartWingState(WingState::FlapDown);
            }
            break;
        }
        case WingState::FlapGlide:
            currentWingRemain -= dt;
            if (currentWingRemain <= 0) StartWingState(WingState::FlapDown);
            break;
        case WingState::FlapUp:
        case WingState::FlapDown:
            break;
    }
}

void GeneralBirdItem::UpdateBirdAngles() {
    ValueTowards(currentBirdPitch, birdTargetPitch, birdPitchSpeed);
    ValueTowards(currentBirdRoll, birdTargetRoll, birdRollSpeed);
    if (engine::Transform* picture = bird.get()) {
        // In this product the roll about y acts first and the pitch about x tilts the result;
        // swapping the factors would give another pose when both are non-zero.
        const engine::Quaternion p = engine::QuaternionAngleAxis(currentBirdPitch, Vector3(1, 0, 0));
        picture->setLocalRotation(p * engine::QuaternionAngleAxis(currentBirdRoll, Vector3(0, 1, 0)));
    }
    // Pitch and yaw speeds are fractions of the flap speed, so a faster stroke also twists the
    // wings faster.
    ValueTowards(currentWingPitchAngle, currentWingTargetPitch, wingPitchSpeedFrac * currentWingFlapSpeed);
    ValueTowards(currentOuterWingYawAngle, currentOuterWingTargetYaw,
                 outerWingYawSpeedFrac * currentWingFlapSpeed);
    ValueTowards(currentWingYawAngle, currentWingTargetYaw, wingYawSpeedFrac * currentWingFlapSpeed);
    ValueTowards(currentWingFlapAngle, currentWingTargetAngle, currentWingFlapSpeed);
    // Replaces z alone, so the outer part keeps its other two angles.
    auto setZ = [](engine::Transform* part, float z) {
        if (!part) return;
        Vector3 e = part->localEulerAngles();
        e.z = z;
        part->setLocalEulerAngles(e);
    };
    setZ(leftWingOuter.get(), currentOuterWingYawAngle);
    setZ(rightWingOuter.get(), -currentOuterWingYawAngle);
    if (engine::Transform* left = leftWingContainer.get())
        left->setLocalEulerAngles(Vector3(currentWingPitchAngle, currentWingFlapAngle, currentWingYawAngle));
    if (engine::Transform* right = rightWingContainer.get())
        right->setLocalEulerAngles(
            Vector3(currentWingPitchAngle, -currentWingFlapAngle, -currentWingYawAngle));
    // Tested after the angles have moved; targets chosen by the call take effect from the next
    // update.
    if (currentWingFlapAngle == currentWingTargetAngle && !wingAngleReached) WingTargetAngleReached();
    // Comes after the turning above, because the scale is worked out from the world depth of the
    // wing parts.
    UpdateWingScale(leftWingContainer.get(), leftWingInner.get(), leftWingOuter.get());
    UpdateWingScale(rightWingContainer.get(), rightWingInner.get(), rightWingOuter.get());
}

// A part with a larger z than the picture counts as farther away and takes the shrinking range,
// one with a smaller z takes the growing range, and equal depth leaves scale 1. With the picture
// at z 0, an inner part at 0.3 is looked up at 0.6 and an outer part at 2 is looked up at 0.4.
void GeneralBirdItem::UpdateWingScale(engine::Transform* container, engine::Transform* inner,
                                      engine::Transform* outer) {
    engine::Transform* picture = bird.get();
    if (!picture || !container || !inner || !outer) return;
    // All three depths are read before a scale is set, since scaling the container could shift the
    // parts being measured.
    const float a = picture->position().z, b = inner->position().z, c = outer->position().z;
    float scale = 1;
    if (b > a)
        scale = shrinkWingContainer.ValueInRange(2 * std::abs(a - b), false);
    else if (b < a)
        scale = expandWingContainer.ValueInRange(2 * std::abs(a - b), false);
    container->setLocalScale(Vector3(scale));
    float outerScale = 1;
    if (c > a)
        outerScale = shrinkOuterWing.ValueInRange(std::abs(a - c) / 5, false);
    else if (c < a)
        outerScale = expandOuterWing.ValueInRange(std::abs(a - c) / 5, false);
    outer->setLocalScale(Vector3(outerScale));
}

void GeneralBirdItem::UpdateBirdHeight() {
    const float dt = engine::Time::deltaTime();
    // Covers a fraction of the remaining way, so the height eases in. The clamp to 1 stops a long
    // frame from overshooting the target.
    currentHeight += (targetHeight - currentHeight) * std::clamp(currentHeightSpeed * dt, 0.0f, 1.0f);
    const Vector3 root = transform().position();
    Vector3 shadowAt = root + shadowOffset;
    if (engine::Transform* own = shadow.get()) {
        shadowOffset.z = (shadowInitialLocalZ - shadowGroundPosition) * currentHeight;
        shadowAt = Vector3(root.x + shadowOffset.x, root.y + shadowOffset.y, root.z + shadowOffset.z);
        own->setPosition(shadowAt);
    }
    if (engine::Transform* picture = bird.get()) {
        // The shadow keeps its x and y offset while the picture moves: at height 1 it is at the
        // root's x and y, at height 0 it lies right on the shadow.
        picture->setPosition(
            Vector3(shadowAt.x - shadowOffset.x * currentHeight, shadowAt.y - shadowOffset.y * currentHeight,
                    root.z + groundPosition + (birdInitialLocalZ - groundPosition) * currentHeight));
        // The scale goes from scaleMulAtGround at height 0 to the full size at height 1; with 0.8
        // at the ground, height 0.5 gives 0.9.
        picture->setLocalScale(birdInitialScale *
                               (scaleMulAtGround + (1 - scaleMulAtGround) * currentHeight));
    }
    const Vector3 beak = head.get() ? head->BeakCentre() : transform().position();
    // Foretells where the beak will be once the bird has sunk to diveTargetHeight. From height 1
    // to 0.2, the picture moves 0.8 of the shadow's x and y offset. The picture must already be
    // placed for this frame, or the beak read above would lag.
    groundBeakPos = beak + shadowOffset * (currentHeight - diveTargetHeight);
}

void GeneralBirdItem::UpdateShading() {
    engine::Light* light = playgroundLight.get();
    if (!light) return;
    const Vector3 towards = light->transform().forward();
    for (const auto& ref : birdSprites)
        if (engine::SpriteRenderer* sprite = ref.get()) {
            const float s = glm::dot(sprite->transform().forward(), towards);
            // Maps the dot product from -1..1 to 0..1 and then to a grey. With shadingMinimumValue
            // 0.4, a sprite facing along the light gets 1 and one facing against it gets 0.6, so a
            // larger value shades more darkly.
            const float g =
                std::clamp((s + 1) / 2 * shadingMinimumValue + (1 - shadingMinimumValue), 0.0f, 1.0f);
            // Overwrites the whole colour, so a tint or transparency set elsewhere on these
            // sprites is lost.
            sprite->color = engine::Color(g, g, g, 1);
        }
}
