/*
 * Simulates one half of a broken eggshell, from following the whole egg to rocking on the ground
 * and returning to the pool. ResetForEgg ties the half to an egg and picks its shape, Init finds
 * the collider and builds the actuators, and SetIsCracked shows the half and starts the
 * separation. After that Update rocks or tilts the shape and places its shadow, while FixedUpdate
 * pushes the two halves apart until their circles no longer overlap. Collisions only store torque,
 * which the next Update turns into rotation. Nearly every step depends on crackedTransform and
 * eggCollider_, so both must be cleared before a half is used again.
 */
#include "world/care/egg_cracked_item.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/care/egg_item.h"
#include "world/care/sleep_playground_item.h"
#include "world/playground/playground_item_container.h"
#include "world/playground/transient_playground_items.h"

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {
// Angle in degrees, positive for a right-handed turn about the axis: from (1, 0, 0) to (0, 1, 0)
// about z it is 90. A zero vector gives 0, and the negated test catches NaN lengths too.
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    const float lengths = glm::length(from) * glm::length(to);
    if (!(lengths > 0)) return 0;
    return glm::degrees(std::atan2(glm::dot(axis, glm::cross(from, to)), glm::dot(from, to)));
}
// Zero, infinite and NaN lengths give a zero vector, so a division can't spread NaN into positions
// or rotations.
Vector3 Normalized(const Vector3& v) {
    const float length = glm::length(v);
    return length > 0 && std::isfinite(length) ? v / length : Vector3(0.0f);
}
}  // namespace

// ---- Actuators

EggCrackedItem::TorqueActuator::TorqueActuator(int actuatorID, engine::Transform& target, float radius,
                                               Vector3 axis)
    : localAxis(axis),
      localRotateAxis(axis.y, -axis.x, 0),
      targetTransform(&target),
      localRadius(radius),
      id(actuatorID) {
    // The two points are the ends of the actuator's axis, lowered by one radius. For axis (0, 1,
    // 0) and radius 2 they are (0, -2, -2) and (0, 2, -2).
    localPointA = -localAxis * localRadius + Vector3(0, 0, -localRadius);
    localPointB = localAxis * localRadius + Vector3(0, 0, -localRadius);
}

void EggCrackedItem::TorqueActuator::ApplyForce(Vector2 dir, float force) {
    engine::Transform* t = targetTransform.get();
    if (!t) return;
    const Vector3 axis = CareMath::PlanarNormalized(t->TransformDirection(localAxis));
    // Only the part of the push along this actuator's axis counts, so a push across it adds
    // nothing. Pushes add up until Actuate consumes them.
    additionalTorque += glm::dot(axis, Vector3(-dir.x, -dir.y, 0)) * force * collisionTorqueMultiplier * g;
}

void EggCrackedItem::TorqueActuator::Actuate(float deltaTime) {
    engine::Transform* t = targetTransform.get();
    if (!t) return;
    const Vector3 R = CareMath::PlanarNormalized(t->TransformDirection(localRotateAxis));
    // The axis should have length one here. A much shorter one means it has no usable direction in
    // the plane, and there is nothing to turn about.
    if (R.x * R.x + R.y * R.y < 0.5f) return;
    const Vector3 A = t->TransformPoint(localPointA), B = t->TransformPoint(localPointB);
    // P stands straight above the middle of A and B in world space, however the shell is tilted.
    // Level, it is equally far from both and gives no torque; tilted, the two distances differ and
    // that difference drives the rocking.
    const Vector3 middle = (A + B) * 0.5f;
    const Vector3 P = middle + Vector3(0, 0, localRadius * t->lossyScale().z);
    const float s = std::fabs(std::sin(glm::radians(SignedAngle(P - A, Vector3(0, 0, 1), R))));
    // The old velocity is damped, then a quarter of the weight torque plus the stored collision
    // torque is added. The collision part is clamped on its own, so a hard hit can't exceed
    // maxAdditionalTorque.
    rotationalVelocity = rotationalDampening * rotationalVelocity +
                         0.25f * (pointMass * g * s * (glm::length(B - P) - glm::length(A - P)) +
                                  std::clamp(additionalTorque, -maxAdditionalTorque, maxAdditionalTorque));
    // Zero when the shell lies level, because its position is then straight above the middle
    // point.
    const float tilt = SignedAngle(Vector3(0, 0, 1), t->position() - middle, R);
    float step = 0;
    if (std::fabs(tilt) < 90) {
        step = rotationalVelocity * deltaTime;
    } else if (tilt <= -90) {
        // Tipped past 90 degrees, the shell is turned back by a fixed 5 degrees a call and its
        // velocity made to agree. At -95 degrees, a velocity of -8 becomes 20; the other branch
        // mirrors this.
        step = 5;
        if (rotationalVelocity <= 0) rotationalVelocity = std::max(-rotationalVelocity, 20.0f);
    } else {
        step = -5;
        if (rotationalVelocity > 0) rotationalVelocity = std::min(-rotationalVelocity, -20.0f);
    }
    rotationalVelocity = std::clamp(rotationalVelocity, -maxRotationalVelocity, maxRotationalVelocity);
    // R is a world axis, so the step is multiplied from the left; from the right it would turn
    // about the shell's own axis.
    t->setRotation(engine::QuaternionAngleAxis(step, R) * t->rotation());
    additionalTorque = 0;
}

// ---- Shape and set-up

void EggCrackedItem::Awake() {
    PlaygroundItem::Awake();
    crackedTransform.reset();
    SetDraggable(true, true, false, true);
}

void EggCrackedItem::Start() {
    // The order matters. Init may set isCracked when no half was chosen, and SetIsCracked must
    // receive that new value, or a shell without an egg would be hidden.
    PlaygroundItem::Start();
    Init();
    SetIsCracked(isCracked, false);
}

void EggCrackedItem::ResetForEgg(EggItem* egg, bool top) {
    // UseTopItem refuses to choose while a shape is set, and Init returns early while a collider
    // is known. Both are cleared here so that a reused half is set up afresh.
    crackedTransform.reset();
    eggCollider_.reset();
    actuators.clear();
    otherCrackedItem.reset();
    hatchedAmoeba.reset();
    isCracked = false;
    constrainDistanceToOtherHalf = false;
    shadowFadeInRemain = -1;
    matchEgg = egg;
    UseTopItem(top);
}

void EggCrackedItem::UseTopItem(bool top) {
    if (crackedTransform.get()) {
        engine::Log::Error("Can only set crackedTransform once in UseTopItem");
        return;
    }
    crackedTransform = top ? crackedTop : crackedBottom;
}

void EggCrackedItem::Init() {
    // The collider reference marks a finished set-up, so repeated calls cost nothing. If no
    // collider was found, the next call tries again.
    if (eggCollider_.get()) return;
    // Nobody picked a half, so this is a loose shell: it counts as cracked and becomes top or
    // bottom with equal chance.
    if (!crackedTransform.get()) {
        isCracked = true;
        crackedTransform = engine::Random::value() < 0.5f ? crackedTop : crackedBottom;
    }
    engine::Transform* shape = crackedTransform.get();
    isTop = shape && shape == crackedTop.get();
    // Only the top half gets a shadow renderer, and therefore only the top half fades its shadow
    // in.
    if (isTop)
        if (engine::Transform* shade = shadow.get())
            shadowRenderer = shade->gameObject().GetComponentInChildren<engine::SpriteRenderer>(true);
    if (engine::Transform* topShape = crackedTop.get()) topShape->gameObject().SetActive(isTop);
    if (engine::Transform* bottomShape = crackedBottom.get()) bottomShape->gameObject().SetActive(!isTop);
    if (engine::Transform* mark = marker.get()) mark->gameObject().SetActive(false);
    if (!shape) return;
    eggCollider_ = shape->gameObject().GetComponentInChildren<engine::CircleCollider2D>(true);
    engine::CircleCollider2D* collider = eggCollider_.get();
    if (!collider) return;
    initialEggColliderRadius = collider->radius();
    actuators.clear();
    // Guards the division below against a scale of zero.
    const float scaleX = shape->localScale().x != 0 ? shape->localScale().x : 1.0f;
    for (int i = 0; i < numActuators; ++i) {
        // Axes are 45 degrees apart, starting at +y: (0, 1), then about (-0.71, 0.71), then (-1,
        // 0).
        const Vector3 axis =
            engine::QuaternionAngleAxis(45.0f * float(i), Vector3(0, 0, 1)) * Vector3(0, 1, 0);
        actuators.emplace_back(i, *shape, collider->radius() / scaleX, axis);
    }
}

// Used both to crack the egg and to apply the present state again. Only a call with
// separateIfCracked moves the half and starts the pushing apart.
void EggCrackedItem::SetIsCracked(bool cracked, bool separateIfCracked) {
    isCracked = cracked;
    EggItem* egg = matchEgg.get();
    if (cracked && egg) {
        otherCrackedItem = egg->GetOtherCrackedItem(this);
        hatchedAmoeba = egg->hatchedAmoeba.get();
    }
    Init();
    if (IsInPlaygroundMode()) {
        if (engine::CircleCollider2D* collider = eggCollider_.get()) collider->setEnabled(cracked);
        if (engine::Transform* shape = crackedTransform.get()) shape->gameObject().SetActive(cracked);
    }
    if (!cracked || !separateIfCracked) return;
    MatchPositionWithEgg();
    if (shadowRenderer.get()) shadowFadeInRemain = shadowFadeInDuration;
    // The constraint moves both bodies, so just one half may run it; otherwise each overlap would
    // be corrected twice.
    if (isTop) {
        constrainDistanceToOtherHalf = true;
        IgnoreCollisionsWithObjects(true);
    }
    if (engine::CircleCollider2D* collider = eggCollider_.get()) {
        const engine::Transform& frame = collider->transform();
        // Up cross right is the collider's negative z axis, (0, 0, -1) when unrotated. The shift
        // of 0.1 follows that axis in the plane, with its sign swapped for the bottom half.
        Vector3 facing = CareMath::PlanarNormalized(glm::cross(frame.up(), frame.right()));
        if (!isTop) facing = -facing;
        transform().setPosition(transform().position() - facing * 0.1f);
    }
}

void EggCrackedItem::AdoptTexture(std::shared_ptr<engine::RenderTexture> texture) {
    inheritedRenderTexture = std::move(texture);
    // The renderer is searched under the chosen shape, so a half must have been picked before the
    // texture is handed over.
    if (engine::Transform* shape = crackedTransform.get())
        meshRenderer = shape->gameObject().GetComponentInChildren<engine::MeshRenderer>(true);
    propertyBlock = engine::MaterialPropertyBlock();
    propertyBlock.SetTexture("_MainTex", inheritedRenderTexture);
    hasPropertyBlock = true;
    if (engine::MeshRenderer* renderer = meshRenderer.get()) renderer->SetPropertyBlock(propertyBlock);
}

void EggCrackedItem::OnEnable() {
    PlaygroundItem::OnEnable();
    // The block is applied again on each enable, but not before a texture was adopted, as it would
    // still be empty.
    if (hasPropertyBlock)
        if (engine::MeshRenderer* renderer = meshRenderer.get()) renderer->SetPropertyBlock(propertyBlock);
}

// ---- Pushing apart

void EggCrackedItem::IgnoreCollisionsWithObjects(bool ignore) {
    engine::CircleCollider2D* own = eggCollider();
    EggCrackedItem* other = otherCrackedItem.get();
    const auto mode =
        ignore ? engine::CollisionDetectionMode2D::Discrete : engine::CollisionDetectionMode2D::Continuous;
    if (other) {
        engine::CircleCollider2D* theirs = other->eggCollider();
        // FixedUpdate reads these two flags and repeats this call until both colliders were active
        // when the ignoring was set.
        constrainSelfWasActive = own && own->isActiveAndEnabled();
        constrainOtherWasActive = theirs && theirs->isActiveAndEnabled();
        if (engine::Rigidbody2D* body = other->rb.get()) body->setCollisionDetectionMode(mode);
        if (own && theirs) engine::Physics2D::IgnoreCollision(*own, *theirs, ignore);
    } else {
        constrainSelfWasActive = constrainOtherWasActive = false;
    }
    if (engine::Rigidbody2D* body = rb.get()) body->setCollisionDetectionMode(mode);
    EggItem* egg = matchEgg.get();
    AmoebaMaker* amoeba = egg ? egg->hatchedAmoeba.get() : nullptr;
    if (amoeba && own) {
        // While the halves separate, the layer is computed for the newborn amoeba; afterwards it
        // is computed without one. Both colliders get the same layer.
        const int layer = isCracked && ignore ? LayerToIgnoreCollisionsWithAmoebas(amoeba, nullptr, nullptr)
                                              : LayerToIgnoreCollisionsWithAmoebas(nullptr, nullptr, nullptr);
        own->gameObject().setLayer(layer);
        if (other)
            if (engine::CircleCollider2D* theirs = other->eggCollider()) theirs->gameObject().setLayer(layer);
    }
}

void EggCrackedItem::MoveBody(engine::Rigidbody2D* body, Vector2 by) {
    if (!body) return;
    const Vector2 at = body->position();
    body->MovePosition(at + by);
}

void EggCrackedItem::ConstrainDistanceToOtherHalf() {
    EggCrackedItem* other = otherCrackedItem.get();
    engine::CircleCollider2D* own = eggCollider();
    if (!constrainDistanceToOtherHalf || !IsInPlaygroundMode() || !other || !isCracked || !own) return;
    engine::CircleCollider2D* theirs = other->eggCollider();
    if (!theirs) return;
    const Vector3 here = transform().position(), there = other->transform().position();
    Vector3 d = CareMath::Planar(there - here);
    float m = glm::length(d);
    Vector3 dir;
    if (m > 0) {
        dir = d / m;
    } else {
        dir = CareMath::PlanarNormalized(-own->transform().forward());
        // With coinciding centres there is no line between the halves. The collider's backward
        // axis serves instead, or its right axis if that has no usable planar part.
        if (dir.x * dir.x + dir.y * dir.y < 0.5f) dir = CareMath::PlanarNormalized(own->transform().right());
        m = 0.01f;
    }
    const Vector3 theirEdge = other->GetEdgePositionInDirection(-dir) - there;
    const Vector3 ownEdge = GetEdgePositionInDirection(dir) - here;
    const float reach = glm::length(CareMath::Planar(ownEdge - theirEdge));
    // Reach is the distance the two edges need along the line. With edges 3 out on each side and
    // centres 4 apart, reach is 6, the overlap 2, and each half moves by 1.
    if (reach > m) {
        const float overlap = reach - m;
        float ownShare = 0.5f, otherShare = 0.5f;
        // A half held by the player stays where it is dragged and the other takes the whole
        // correction. If both or neither are dragged, they share it equally.
        if (IsDragging() && !other->IsDragging()) {
            ownShare = 0;
            otherShare = 1;
        } else if (!IsDragging() && other->IsDragging()) {
            ownShare = 1;
            otherShare = 0;
        }
        MoveBody(other->rb.get(), Vector2(dir.x, dir.y) * (overlap * otherShare));
        MoveBody(rb.get(), Vector2(dir.x, dir.y) * (-overlap * ownShare));
    }
    const Vector3 ownCentre = own->transform().TransformPoint(Vector3(own->offset(), 0));
    const Vector3 theirCentre = theirs->transform().TransformPoint(Vector3(theirs->offset(), 0));
    const float apart = initialEggColliderRadius * own->transform().lossyScale().x +
                        theirs->radius() * theirs->transform().lossyScale().x;
    // Ends the separation once the circles just touch: two radii of 3 at scale 1 need centres 6
    // apart. Only then is the normal collision handling restored.
    if (glm::length(CareMath::Planar(theirCentre - ownCentre)) >= apart) {
        constrainDistanceToOtherHalf = false;
        IgnoreCollisionsWithObjects(false);
    }
}

// ---- Following the egg and the newborn

Vector3 EggCrackedItem::GetEdgePositionInDirection(Vector3 dir) {
    engine::CircleCollider2D* collider = eggCollider();
    if (!collider) return transform().position();
    const engine::Transform& frame = collider->transform();
    Vector3 local = frame.InverseTransformDirection(dir);
    // Flattening in the local frame keeps the point on the rim of the circle. On a tilted shell
    // that rim looks narrower from above, so the halves may lie closer together.
    local.z = 0;
    local = Normalized(local) * collider->radius();
    return frame.TransformPoint(local);
}

void EggCrackedItem::MatchPositionWithEgg() {
    EggItem* egg = matchEgg.get();
    engine::Transform* shape = crackedTransform.get();
    engine::CircleCollider2D* collider = eggCollider();
    if (!egg || !shape) return;
    engine::MeshRenderer* ball = egg->ballRenderer.get();
    const engine::Transform& eggShape = ball ? ball->transform() : egg->transform();
    Quaternion rotation = eggShape.rotation() * matchEggRelativeRotation;
    // The bottom half is the same pose turned half a circle about its own x axis.
    if (!isTop) rotation = rotation * engine::QuaternionAngleAxis(-180, Vector3(1, 0, 0));
    shape->setRotation(rotation);
    // Read after the rotation, because turning the shape can move the collider's centre. The whole
    // item is then shifted until that centre lies on the egg.
    const Vector3 centre = collider ? collider->transform().TransformPoint(Vector3(collider->offset(), 0))
                                    : transform().position();
    transform().setPosition(transform().position() + (eggShape.position() - centre));
    // Comes after the shift, which also changed z. Without a newborn the egg's depth stays.
    MatchZPositionWithAmoeba();
    PositionShadow();
}

void EggCrackedItem::MatchZPositionWithAmoeba() {
    AmoebaMaker* amoeba = hatchedAmoeba.get();
    engine::CircleCollider2D* collider = eggCollider();
    if (!amoeba || !collider) return;
    const float centreZ = collider->transform().TransformPoint(Vector3(collider->offset(), 0)).z;
    // Puts the collider's centre two thirds of its radius beyond the amoeba in z: radius 3 at
    // scale 1 gives an offset of 2.
    const float wanted = amoeba->transform().position().z +
                         initialEggColliderRadius * collider->transform().lossyScale().z / 1.5f;
    Vector3 at = transform().position();
    at.z += wanted - centreZ;
    transform().setPosition(at);
}

void EggCrackedItem::PositionShadow() {
    engine::Transform* shade = shadow.get();
    engine::Transform* mark = marker.get();
    engine::CircleCollider2D* collider = eggCollider();
    if (!shade || !mark || !collider) return;
    // The marker sits a third of the radius along the collider's z axis, so 1 for a radius of 3.
    // When the shell tilts, that point slides sideways and takes the shadow along, while the
    // shadow keeps the item's depth.
    const float z = (isTop ? 1.0f : -1.0f) * collider->radius() / 3;
    mark->setPosition(collider->transform().TransformPoint(Vector3(0, 0, z)));
    const Vector3 at = mark->position();
    shade->setPosition(Vector3(at.x, at.y, transform().position().z));
}

void EggCrackedItem::UpdateShadowColor(bool updateRemain) {
    engine::SpriteRenderer* renderer = shadowRenderer.get();
    // A negative remainder means that no fade is running, so the colour is left alone.
    if (!renderer || shadowFadeInRemain < 0) return;
    if (updateRemain) shadowFadeInRemain -= engine::Time::deltaTime();
    // The factor of 2 makes the shadow fully opaque after half of the duration; the clamp holds it
    // there for the rest.
    renderer->color.a = std::clamp((shadowFadeInDuration - shadowFadeInRemain) * 2, 0.0f, 1.0f);
}

// ---- Steps

void EggCrackedItem::Update() {
    PlaygroundItem::Update();
    engine::Transform* shape = crackedTransform.get();
    const float dt = engine::Time::deltaTime();
    if (IsDragging() && shape) {
        // Clears the actuators while the half is held, so that no earlier swing carries on after
        // it is let go.
        for (TorqueActuator& actuator : actuators) actuator.Reset();
        const Vector3 moved = shape->position() - prevPosition;
        const float L = glm::length(moved);
        Quaternion target;
        if (L > 0) {
            const Vector3 axis = Normalized(glm::cross(moved, Vector3(0, 0, 1)));
            // The shell leans about an axis across its movement, 15 degrees per unit moved in a
            // frame: 2 units give 30 degrees, 4 units stop at 50. Its turn about z is kept.
            target = engine::QuaternionAngleAxis(std::min(L * 15, 50.0f), axis) *
                     engine::QuaternionAngleAxis(shape->eulerAngles().z, Vector3(0, 0, 1));
        } else {
            target = engine::QuaternionAngleAxis(shape->eulerAngles().z, Vector3(0, 0, 1));
        }
        // A lerp between rotations loses unit length, hence the normalize. The weight is capped at
        // 1 so that a long frame can't overshoot the target.
        shape->setRotation(glm::normalize(glm::lerp(shape->rotation(), target, std::min(dt * 4, 1.0f))));
    } else if (isCracked) {
        for (TorqueActuator& actuator : actuators) actuator.Actuate(dt);
        MatchZPositionWithAmoeba();
    } else {
        MatchPositionWithEgg();
    }
    UpdateShadowColor(true);
    PositionShadow();
    // Stored in every branch, not just while dragging, so the first dragged frame measures one
    // frame's movement and not the way since the last drag.
    if (shape) prevPosition = shape->position();
}

void EggCrackedItem::FixedUpdate() {
    PlaygroundItem::FixedUpdate();
    if (!constrainDistanceToOtherHalf) return;
    // Must come before the constraint, which may finish the separation and switch collisions back
    // on.
    if (!constrainSelfWasActive || !constrainOtherWasActive) IgnoreCollisionsWithObjects(true);
    ConstrainDistanceToOtherHalf();
}

void EggCrackedItem::OnCollisionEnter2D(const engine::Collision2D& collision) {
    engine::Rigidbody2D* body = rb.get();
    const int count = std::min(collision.contactCount, 10);
    for (int i = 0; i < count; ++i) {
        const engine::ContactPoint2D& contact = collision.GetContact(i);
        const Vector2 n = -contact.normal;
        // The shell's own momentum along the contact is taken off, and a negative rest counts as
        // zero. An impulse of 5 with mass 2 and speed 1.5 leaves 2.
        const float force =
            body ? std::max(0.0f, contact.normalImpulse - glm::dot(n, body->velocity()) * body->mass())
                 : std::max(0.0f, contact.normalImpulse);
        for (TorqueActuator& actuator : actuators) actuator.ApplyForce(n, force);
    }
}

void EggCrackedItem::SetupForPlayground() {
    PlaygroundItem::SetupForPlayground();
    // Applied again because shape and collider are switched only in playground mode; false keeps
    // the halves from being pushed apart again.
    SetIsCracked(isCracked, false);
}

void EggCrackedItem::ScalingOutComplete() {
    PlaygroundItem::ScalingOutComplete();
    // Back to the pool, which is saved; without a pool the half is only switched off.
    if (TransientPlaygroundItems* pool = transientItems()) {
        // If the pool doesn't take the half, control falls through to switching it off below.
        if (pool->InactivateItem(*this, true)) return;
    }
    if (PlaygroundItemContainer* box = container.get())
        box->gameObject().SetActive(false);
    else
        gameObject().SetActive(false);
}

void EggCrackedItem::HandleSingleTap(TouchInfo& info) {
    PlaygroundItem::HandleSingleTap(info);
    BeginScalingOut(true);
}

void EggCrackedItem::OnDestroy() {
    PlaygroundItem::OnDestroy();
    EggCrackedItem* other = otherCrackedItem.get();
    // The other half may still draw with this texture, so it is destroyed only when the partner is
    // missing or already queued for destruction. Otherwise just this half's reference is dropped.
    const bool partnerGone = !other || other->gameObject().isDestroyQueued();
    if (inheritedRenderTexture && partnerGone) inheritedRenderTexture->Destroy();
    inheritedRenderTexture.reset();
}
