/*
 * Runs a fish that dashes, hovers and eats, with its work split between frames and physics steps.
 * Update scales the fish, settles what happens with its food, picks a swim target, turns that
 * target into a look direction and the look direction into a signed turning factor, then counts
 * down the current state. FixedUpdate applies the results as forces on the rigid body, so the two
 * share fields such as currentState and torqueForceMul. Awake has to come before Start, because
 * the box of swim targets is padded with the radius measured there.
 */
#include "activities/toys/aquarium/aquarium/pet_fish.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "activities/toys/aquarium/aquarium/fish_aquarium_item.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "world/care/fish_food_item.h"

using engine::Vector2;
using engine::Vector3;

namespace {

engine::Color Scaled(const engine::Color& c, float m) {
    return engine::Color(c.r * m, c.g * m, c.b * m, c.a * m);
}

Vector3 Planar(Vector3 v) {
    return Vector3(v.x, v.y, 0);
}

// Ignores z, so callers can pass a difference of two positions at different depths without
// flattening it first.
float PlanarLength(Vector3 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

}  // namespace

// ---- Properties

void PetFish::setBodyColor(const engine::Color& color) {
    bodyColor_ = color;
    UpdateColors();
}

void PetFish::setPupilColor(const engine::Color& color) {
    pupilColor_ = color;
    UpdateColors();
}

void PetFish::setSkinSprite(std::shared_ptr<engine::Sprite> sprite) {
    skinSprite_ = std::move(sprite);
    UpdateSkin();
}

// The position is in the space of the fish's parent. Setting it also restarts the wander timer,
// and Update does this on each frame of a food chase, so a fish whose pellet vanishes keeps its
// last target until a fresh random delay has passed.
void PetFish::setTargetLocalPosition(const Vector3& position) {
    targetLocalPosition_ = position;
    changeTargetPositionRemain = changeTargetPositionDuration.RandomValueInRange();
}

// Each part is optional. The setters may call this before Start, when there are no eyes yet, and
// Start calls it again after making them, so colours set early still reach the eyes.
void PetFish::UpdateColors() {
    if (engine::SpriteRenderer* body = mainBody.get()) body->color = bodyColor_;
    if (engine::SpriteRenderer* fin = leftFin.get()) fin->color = Scaled(bodyColor_, finColorMul);
    if (engine::SpriteRenderer* fin = rightFin.get()) fin->color = Scaled(bodyColor_, finColorMul);
    if (engine::SpriteRenderer* tail = tailFin.get()) tail->color = Scaled(bodyColor_, tailColorMul);
    for (EyeScript* eye : {leftEye.get(), rightEye.get()}) {
        if (!eye) continue;
        eye->setBaseEyelidColor(bodyColor_);
        eye->eyelidDarknessFactor = eyelidDarknessFactor;
        eye->setPupilColor(pupilColor_);
    }
}

void PetFish::UpdateSkin() {
    // Without a skin the body keeps the sprite it already has.
    if (!skinSprite_) return;
    if (engine::SpriteRenderer* body = mainBody.get()) body->sprite = skinSprite_;
}

// ---- Size

void PetFish::StartBirth() {
    // BeginScalingIn returns at once if the fish is already growing, and then this line is what
    // restarts the growth from almost nothing.
    transform().setLocalScale(Vector3(0.001f, 0.001f, initialLocalScale.z));
    BeginScalingIn();
}

void PetFish::BeginScalingIn() {
    if (scalingIn_) return;
    // A finished scale-out leaves the object inactive, so it must be switched on again before it
    // can grow.
    gameObject().SetActive(true);
    scalingIn_ = true;
    scalingOut_ = false;
    transform().setLocalScale(Vector3(0.01f, 0.01f, 1));
}

// Only sets the direction; DoScaleUpdate shrinks from the current size, even halfway through
// growing, and deactivates the object at the end.
void PetFish::BeginScalingOut() {
    if (scalingOut_) return;
    scalingIn_ = false;
    scalingOut_ = true;
}

void PetFish::DoScaleUpdate() {
    const float step = engine::Time::fixedDeltaTime();
    const Vector3 scale = transform().localScale();
    if (scalingOut_) {
        scalingIn_ = false;
        // Each call covers a fraction of the remaining way, capped at 1 so that a long step cannot
        // overshoot. With a fixed step of 0.02 and speed 30 the fraction is 0.6: a scale of 1 goes
        // to 0.4, 0.16, 0.064, 0.0256 and 0.01024, and the sixth call falls below 0.01 and ends
        // the shrinking.
        const Vector3 next = scale + (Vector3(0.0f) - scale) * std::min(1.0f, step * scaleOutSpeed);
        if (next.x > minScaleOutComp && next.y > minScaleOutComp) {
            transform().setLocalScale(next);
        } else {
            scalingOut_ = false;
            gameObject().SetActive(false);
        }
    } else if (scalingIn_) {
        const Vector3 next = scale + (initialLocalScale - scale) * std::min(1.0f, step * scaleInSpeed);
        // The approach never quite arrives by itself, so once either axis is within 0.01 the exact
        // full scale is set.
        if (std::abs(next.x - initialLocalScale.x) < 0.01f ||
            std::abs(next.y - initialLocalScale.y) < 0.01f) {
            scalingIn_ = false;
            transform().setLocalScale(initialLocalScale);
        } else {
            transform().setLocalScale(next);
        }
    }
}

// ---- Food

bool PetFish::SetTargetFoodIfDesired(FishFoodItem& food) {
    // Returns true only if the fish took the pellet as its target. A fish that already has one
    // changes it only outside a dash and only for a strictly nearer pellet, so equal distances
    // cause no switching back and forth.
    if (FishFoodItem* current = targetFishFood.get()) {
        if (current == &food) return false;
        if (currentState == FishState::TargetedMovement) return false;
        if (SqrDistToFood(food) < SqrDistToFood(*current)) {
            targetFishFood = &food;
            return true;
        }
        return false;
    }
    // A fish still pausing after a meal accepts nothing new.
    if (currentState == FishState::HoverAfterEat) return false;
    targetFishFood = &food;
    return true;
}

// Comparing first means that withdrawing one pellet does not disturb a fish that is after another.
void PetFish::ClearTargetFoodIfMatches(const FishFoodItem& food) {
    if (targetFishFood.get() == &food) targetFishFood = {};
}

float PetFish::SqrDistToFood(const FishFoodItem& food) const {
    const Vector3 d = food.transform().position() - transform().position();
    return d.x * d.x + d.y * d.y;
}

// The mouth lies on the local x axis, which is the direction the fish swims in, at 0.65 of the
// collider's radius. TransformPoint applies the scale, so the mouth moves in and out as the fish
// is scaled. With no collider the radius is 0 and the mouth is the fish's own origin.
Vector3 PetFish::GetMouthPos() const {
    const engine::CircleCollider2D* c = fishCollider.get();
    const float radius = c ? c->radius() : 0.0f;
    const engine::Transform& frame = c ? c->transform() : transform();
    Vector3 p = frame.TransformPoint(Vector3(radius * fishMouthRadiusFrac, 0, 0));
    p.z = 0;
    return p;
}

// Uses the fixed eye position rather than an eye object, so it also works before the eyes are
// made.
float PetFish::GetEyeZ() const {
    return transform().TransformPoint(leftEyePosition).z;
}

// ---- Start

void PetFish::Awake() {
    AmoebaObject::Awake();
    aquarium_ = GetComponentInParent<FishAquariumItem>(true);
    rb = gameObject().GetComponent<engine::Rigidbody2D>();
    fishCollider = gameObject().GetComponent<engine::CircleCollider2D>();
    if (engine::CircleCollider2D* c = fishCollider.get())
        fishRadius = c->radius() * c->transform().localScale().x;
    // Growth ends at this scale and fishRadius is measured from the collider's scale just above,
    // so the fish must have its full size when Awake runs.
    initialLocalScale = transform().localScale();
    if (engine::Transform* s = shadow.get()) {
        // The offset is scaled to world units but not rotated. Update adds it to the fish's
        // position, which keeps the shadow on the same side however the fish turns.
        const Vector3 local = s->localPosition(), world = transform().lossyScale();
        shadowOffset = Vector3(local.x * world.x, local.y * world.y, local.z * world.z);
        s->gameObject().SetActive(true);
    }
}

// leftEye and rightEye are assigned only after both eyes exist, so the other methods find either a
// pair or nothing.
void PetFish::CreateEyes() {
    if (eyeTemplate.empty()) return;
    EyeScript* made[2] = {nullptr, nullptr};
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* object = engine::Templates::Instantiate(eyeTemplate, &transform());
        if (!object) return;
        EyeScript* eye = object->GetComponent<EyeScript>();
        if (!eye) return;
        eye->isLeftEye = i == 0;
        eye->setPupilColor(pupilColor_);
        eye->setPupilRadius(pupilRadius);
        object->transform().setLocalScale(Vector3(eyeScale, eyeScale, 1));
        // The right eye mirrors the left across the swimming axis: y is 0.15 for the left and
        // -0.15 for the right, with the same x and z.
        object->transform().setLocalPosition(
            i == 0 ? leftEyePosition : Vector3(leftEyePosition.x, -leftEyePosition.y, leftEyePosition.z));
        object->SetActive(true);
        made[i] = eye;
    }
    // The left eye is master of both, itself included.
    made[0]->masterEye = made[0];
    made[1]->masterEye = made[0];
    leftEye = made[0];
    rightEye = made[1];
}

// Works out the box from the water's local position and scale, leaving rotation out. Targets drawn
// from it are read in the space of the fish's parent, so this relies on the fish and an unrotated
// water box sharing that parent. Without a water box both corners stay at zero.
void PetFish::CalculateSwimTargetBox() {
    const engine::BoxCollider2D* water = swimmableCollider.get();
    if (!water) return;
    const Vector3 p = water->transform().localPosition(), s = water->transform().localScale();
    const Vector2 o = water->offset(), d = water->size();
    const float left = p.x + s.x * (o.x - d.x / 2), bottom = p.y + s.y * (o.y - d.y / 2);
    const float right = left + s.x * d.x, top = bottom + s.y * d.y;
    // The padding keeps targets off the walls. A box from -10 to 10 and a fish radius of 0.5 give
    // a pad of 1.25, so targets lie between -8.75 and 8.75.
    const float pad = swimTargetPadding * fishRadius;
    swimTargetBottomLeft = Vector3(left + pad, bottom + pad, 0);
    swimTargetTopRight = Vector3(right - pad, top - pad, 0);
}

void PetFish::Start() {
    AmoebaObject::Start();
    // The eyes must exist before UpdateColors, which passes them the eyelid colour.
    CreateEyes();
    UpdateColors();
    UpdateSkin();
    CalculateSwimTargetBox();
}

// ---- Frames

void PetFish::Update() {
    DoScaleUpdate();
    // The scale update may just have switched the fish off, and then the rest of the frame is
    // skipped.
    if (!gameObject().activeInHierarchy()) return;
    const float dt = engine::Time::deltaTime();
    if (FishFoodItem* food = targetFishFood.get()) {
        if (food->gameObject().activeInHierarchy()) {
            const Vector3 mouth = GetMouthPos(), at = food->transform().position();
            const float dx = mouth.x - at.x, dy = mouth.y - at.y;
            // The limit is a squared distance: 0.5 means about 0.71 units between mouth and
            // pellet.
            if (dx * dx + dy * dy < fishMouthDistSqrForEating) {
                if (FishAquariumItem* tank = aquarium_.get()) tank->EatFood(*food, this);
                // Cleared even if there is no aquarium to report to, so the same pellet cannot be
                // eaten again on the next frame.
                targetFishFood = {};
                StartState(FishState::HoverAfterEat);
            } else if (const engine::BoxCollider2D* water = swimmableCollider.get()) {
                const Vector3 local = water->transform().InverseTransformPoint(at);
                const Vector3 s = water->transform().localScale();
                setTargetLocalPosition(Vector3(local.x * s.x, local.y * s.y, local.z * s.z));
            }
        } else {
            targetFishFood = {};
        }
    }
    // Asked again because the block above may have dropped the pellet; wandering then resumes in
    // the same frame.
    if (!targetFishFood.get()) {
        changeTargetPositionRemain -= dt;
        if (changeTargetPositionRemain <= 0)
            setTargetLocalPosition(
                Vector3(engine::Random::Range(swimTargetBottomLeft.x, swimTargetTopRight.x),
                        engine::Random::Range(swimTargetBottomLeft.y, swimTargetTopRight.y), 0));
    }
    // Read after a possible meal, so a fish that has just eaten already counts as hovering here
    // and in the state change below.
    const bool hovering = currentState == FishState::Hover || currentState == FishState::HoverAfterEat;
    const Vector3 look = hovering && !targetFishFood.get() ? Vector3(0.0f) : desiredLookDirection;
    for (EyeScript* eye : {leftEye.get(), rightEye.get()})
        if (eye) eye->SetLookDirection(look);
    FlapFins();
    // The turning factor is computed from the look direction, so this order keeps both from the
    // same frame.
    CalculateCurrentLookDirection();
    CalculateTorqueForce();
    currentRemain -= dt;
    // A new fish starts in TargetedMovement with no time left, so its first frame with a positive
    // time step sends it into Hover.
    if (currentRemain < 0) StartState(hovering ? FishState::TargetedMovement : FishState::Hover);
    if (engine::Transform* s = shadow.get()) s->setPosition(transform().position() + shadowOffset);
}

void PetFish::FixedUpdate() {
    // Done before the pause check, so a paused fish is still held in the water.
    if (keepInWater) KeepInWater();
    if (pauseLocomotion) return;
    DoFixedUpdateMovement();
    DoFixedUpdateTorqueLook();
}

void PetFish::KeepInWater() {
    const engine::BoxCollider2D* water = swimmableCollider.get();
    engine::Rigidbody2D* body = rb.get();
    if (!water || !body) return;
    // The water's walls: a fish that has swum into one is set back inside it, its speed across it
    // gone.
    const Vector3 local = water->transform().InverseTransformPoint(transform().position());
    const float scale = std::abs(water->transform().lossyScale().x);
    // Converts the radius to the box's own units: 0.5 at a scale of 2 becomes 0.25. A scale of
    // zero gives no pad instead of a division by zero.
    const float pad = scale > 0 ? fishRadius / scale : 0.0f;
    // The half size is kept from going negative, since std::clamp needs its lower bound not to
    // exceed the upper. A box smaller than the fish pins it to the centre.
    const Vector2 o = water->offset(), half = glm::max(water->size() / 2.0f - Vector2(pad), Vector2(0.0f));
    const float x = std::clamp(local.x, o.x - half.x, o.x + half.x);
    const float y = std::clamp(local.y, o.y - half.y, o.y + half.y);
    // Exact comparison is enough, because clamp returns a value within the bounds unchanged.
    if (x == local.x && y == local.y) return;
    const Vector3 inside = water->transform().TransformPoint(Vector3(x, y, local.z));
    body->setPosition(Vector2(inside.x, inside.y));
    // In the box's axes only the speed across the touched wall is removed, so the fish can go on
    // sliding along it.
    Vector3 v = water->transform().InverseTransformDirection(Vector3(body->velocity(), 0));
    if (x != local.x) v.x = 0;
    if (y != local.y) v.y = 0;
    const Vector3 world = water->transform().TransformDirection(v);
    body->setVelocity(Vector2(world.x, world.y));
}

void PetFish::DoFixedUpdateMovement() {
    if (currentState != FishState::TargetedMovement) return;
    const float t = std::min(1.0f, engine::Time::fixedDeltaTime() * movementDeccel);
    const float goal = movementForceMultiplier * targetMovementForce;
    // Eases the random starting force towards the steady one. With a step of 0.02 and
    // movementDeccel 2, a force of 1200 heading for 300 drops by 4 percent of the gap, to 1164.
    currentMovementForce += (goal - currentMovementForce) * t;
    // The push follows the nose, not the target; steering is left to the torque.
    const Vector3 front = transform().right();
    if (engine::Rigidbody2D* body = rb.get())
        body->AddForce(Vector2(front.x, front.y) * currentMovementForce);
}

// Applied in the hover states too, so the fish goes on turning while it has no thrust.
void PetFish::DoFixedUpdateTorqueLook() {
    if (engine::Rigidbody2D* body = rb.get()) body->AddTorque(torqueForceMul * torqueForce);
}

void PetFish::StartState(FishState state) {
    currentState = state;
    switch (state) {
        case FishState::HoverAfterEat:
            if (engine::Rigidbody2D* body = rb.get()) {
                body->setVelocity(Vector2(0.0f));
                body->setAngularVelocity(0);
            }
            // Eating cancels the rest of a burst, so the next dash may roll for a new one.
            burstsRemain = 0;
            currentRemain = hoverAfterEatDuration.RandomValueInRange();
            break;
        case FishState::Hover:
            currentRemain = (burstsRemain >= 1 ? burstHoverDuration : hoverDuration).RandomValueInRange();
            break;
        case FishState::TargetedMovement:
            currentMovementForce = startMovementForce.RandomValueInRange() * movementForceMultiplier;
            if (burstsRemain > 0) {
                --burstsRemain;
                currentRemain = burstMovementDuration.RandomValueInRange();
                break;
            }
            // Rolled only when no burst is under way. If 3 is drawn, this dash uses one and leaves
            // 2; two more short dashes follow, each after a short hover, and the hover after the
            // last is a long one.
            if (engine::Random::value() < burstProbability) burstsRemain = numBursts.RandomValueInRange(true);
            if (burstsRemain < 1) {
                currentRemain = movementDuration.RandomValueInRange();
            } else {
                --burstsRemain;
                currentRemain = burstMovementDuration.RandomValueInRange();
            }
            break;
    }
}

void PetFish::FlapFins() {
    const float step = engine::Time::deltaTime() * flapFinSpeed;
    const float limit = maxFlapFinAngle;
    if (flapFinAngleDirection > 0) {
        flapFinAngle += step;
        if (flapFinAngle > limit) {
            // The overshoot is reflected: from 65 degrees a step of 15 reaches 80 and comes back
            // to 60 under a limit of 70. The outer max holds the angle at -70 when a very long
            // frame would reflect it past the other end.
            flapFinAngle = std::max(-limit, limit - (flapFinAngle - limit));
            flapFinAngleDirection = -1;
        }
    } else {
        flapFinAngle -= step;
        if (flapFinAngle < -limit) {
            flapFinAngle = std::min(limit, -limit + (-limit - flapFinAngle));
            flapFinAngleDirection = 1;
        }
    }
    if (engine::SpriteRenderer* fin = leftFin.get())
        fin->transform().setLocalRotation(engine::QuaternionAngleAxis(flapFinAngle, Vector3(1, 0, 0)));
    // The opposite sign makes the two fins beat as mirror images.
    if (engine::SpriteRenderer* fin = rightFin.get())
        fin->transform().setLocalRotation(engine::QuaternionAngleAxis(-flapFinAngle, Vector3(1, 0, 0)));
}

void PetFish::CalculateCurrentLookDirection() {
    const Vector3 here = transform().position();
    if (FishFoodItem* food = targetFishFood.get()) {
        const Vector3 d = Planar(food->transform().position() - here);
        const float length = PlanarLength(d);
        // A zero distance has no direction, so the previous one is kept.
        if (length > 0) desiredLookDirection = d / length;
        return;
    }
    engine::Transform* parent = transform().parent();
    Vector3 p3 = parent ? parent->TransformPoint(targetLocalPosition_) : targetLocalPosition_;
    // The target is shifted by up to one unit on each axis, drawn anew on each call, which makes
    // the heading waver.
    p3 += Vector3(1, 0, 0) * engine::Random::Range(-1.0f, 1.0f) +
          Vector3(0, 1, 0) * engine::Random::Range(-1.0f, 1.0f);
    const float distance = PlanarLength(p3 - here);
    const Vector3 p0 = here;
    // First handle of a cubic curve, placed ahead of the nose so that the path leaves in the
    // direction the fish already faces.
    const Vector3 p1 = p0 + transform().right() * (distance * bezierHontrolStartLength);
    Vector3 towardsLook = Planar(lookPosition - p3);
    const float lookLength = PlanarLength(towardsLook);
    towardsLook = lookLength > 0 ? towardsLook / lookLength : Vector3(0.0f);
    // Second handle, set back from the target so that the path arrives heading towards
    // lookPosition.
    const Vector3 p2 = p3 - towardsLook * (distance * bezierHandleEndLength);
    const float t = bezierPathLookT, u = 1 - t;
    // The fish looks at the point 0.3 along the curve, where the four weights are 0.343, 0.441,
    // 0.189 and 0.027, so its present heading counts far more than the target.
    const Vector3 point = p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
    const Vector3 d = Planar(point - here);
    const float length = PlanarLength(d);
    if (length > 0) desiredLookDirection = d / length;
}

void PetFish::CalculateTorqueForce() {
    Vector3 f = Planar(transform().right());
    const float length = PlanarLength(f);
    if (length > 0) f /= length;
    // Rounding can push the product of two unit vectors slightly past 1, for which acos gives NaN.
    const float dot = std::clamp(f.x * desiredLookDirection.x + f.y * desiredLookDirection.y, -1.0f, 1.0f);
    float angle = std::acos(dot) * 180.0f / 3.14159265f;
    // The cross product supplies the side that acos loses: facing (1, 0), a wish for (0, 1) gives
    // 90 and one for (0, -1) gives -90.
    const float cross = f.x * desiredLookDirection.y - f.y * desiredLookDirection.x;
    if (cross < 0) angle = -angle;
    torqueForceMul = angle;
    // Within 5 units of its pellet a dashing fish turns three times as hard, so 30 becomes 90.
    if (FishFoodItem* food = targetFishFood.get();
        food && currentState == FishState::TargetedMovement && SqrDistToFood(*food) < increaseTorqueDistSqr)
        torqueForceMul *= torqueForceMulWhenEating;
}
