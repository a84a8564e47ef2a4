/*
 * Puts a component's settings in front of a Box2D body that exists only part of the time. Setters
 * store the value first and pass it on if there is a body, so the same calls work before and after
 * enabling. Once a body exists, its velocity, position and angle are read from it, and OnDisable
 * copies the velocities back before the body goes. Adding and removing bodies, applying mass and
 * steering go through the world state. Angles are degrees here and radians in Box2D, converted at
 * each crossing.
 */
#include "engine/physics/rigidbody2d.h"

#include "engine/core/isolation.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/world_state.h"

namespace engine {
namespace {

detail::WorldState& World() {
    return PhysicsModule::Current();
}

// Drag must be finite and not negative for Box2D.
float ValidDrag(float drag, const char* what) {
    // The finite check has to come first, since std::max(NaN, 0) returns NaN. A drag of -2 becomes
    // 0.
    if (!detail::CheckFinite(drag, what)) return 0.0f;
    return std::max(drag, 0.0f);
}

b2BodyType ToB2(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Dynamic:
            return b2_dynamicBody;
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
    }
    return b2_dynamicBody;
}

}  // namespace

using detail::CheckFinite;
using detail::FromB2;
using detail::kDegToRad;
using detail::kRadToDeg;

Rigidbody2D::Rigidbody2D(const Rigidbody2DDef& def) {
    // No body exists yet, so the setters only check and keep the values.
    setBodyType(def.bodyType);
    setMass(def.mass);
    setUseAutoMass(def.useAutoMass);
    setDrag(def.drag);
    setAngularDrag(def.angularDrag);
    setGravityScale(def.gravityScale);
    setVelocity(def.velocity);
    setAngularVelocity(def.angularVelocity);
    // The flag can only add the freeze: false does not remove a FreezeRotation already in the
    // constraints.
    setConstraints(def.freezeRotation ? def.constraints | RigidbodyConstraints2D::FreezeRotation
                                      : def.constraints);
    setSimulated(def.simulated);
    setCollisionDetectionMode(def.collisionDetectionMode);
    setSleepMode(def.sleepMode);
}

Rigidbody2D::Rigidbody2D(const Rigidbody2D& other) = default;

Rigidbody2D::~Rigidbody2D() {
    // The state made in OnEnable is owned here. A body that was never enabled has a null one, and
    // deleting null does nothing.
    delete state_.get();
}

void Rigidbody2D::OnEnable() {
    if (!state_.get()) state_.set(new detail::BodyState());
    World().AddBody(*this);
}

void Rigidbody2D::OnDisable() {
    detail::BodyState* s = state_.get();
    if (!s || !s->body) return;
    // Both velocities must be read before RemoveBody, so that the getters still answer while the
    // body is off.
    velocity_ = FromB2(s->body->GetLinearVelocity());
    angularVelocity_ = s->body->GetAngularVelocity() * kRadToDeg;
    World().RemoveBody(*this);
}

void Rigidbody2D::OnTransformParentChanged() {
    if (detail::BodyState* s = state_.get()) {
        // Counts the ancestors: a root has depth 0, a grandchild of a root 2. A changed depth can
        // put the world's body order out of date, hence the mark.
        s->depth = 0;
        for (Transform* p = transform().parent(); p; p = p->parent()) ++s->depth;
        World().MarkBodiesUnsorted();
    }
}

// Null both before the first enable, when there is no state, and while a state has no body.
static b2Body* BodyOf(const detail::PhysicsLink<detail::BodyState>& link) {
    return link.get() ? link.get()->body : nullptr;
}

void Rigidbody2D::setBodyType(RigidbodyType2D type) {
    bodyType_ = type;
    if (b2Body* b = BodyOf(state_)) {
        b->SetType(ToB2(type));
        // Box2D recomputes the mass when the type changes, so the component's mass has to be
        // applied again afterwards.
        World().ApplyMass(*this);
    }
}

float Rigidbody2D::mass() const {
    b2Body* b = BodyOf(state_);
    // Box2D gives static and kinematic bodies zero mass, so for them the stored value is returned.
    if (b && useAutoMass_ && b->GetType() == b2_dynamicBody) return b->GetMass();
    return mass_;
}

void Rigidbody2D::setMass(float mass) {
    // The comparison is false for NaN too, so NaN, 0 and -3 all become 1e-4.
    const float valid = mass > 0 ? mass : 1e-4f;
    // The body holds this mass already (a mass set every frame costs nothing).
    if (valid == mass_ && BodyOf(state_)) return;
    mass_ = valid;
    if (BodyOf(state_)) World().ApplyMass(*this);
}

void Rigidbody2D::setUseAutoMass(bool on) {
    useAutoMass_ = on;
    if (BodyOf(state_)) World().ApplyMass(*this);
}

void Rigidbody2D::setDrag(float drag) {
    drag_ = ValidDrag(drag, "a drag");
    if (b2Body* b = BodyOf(state_)) b->SetLinearDamping(drag_);
}

void Rigidbody2D::setAngularDrag(float drag) {
    angularDrag_ = ValidDrag(drag, "an angular drag");
    if (b2Body* b = BodyOf(state_)) b->SetAngularDamping(angularDrag_);
}

void Rigidbody2D::setGravityScale(float scale) {
    if (!CheckFinite(scale, "a gravity scale")) return;
    gravityScale_ = scale;
    if (b2Body* b = BodyOf(state_)) {
        b->SetGravityScale(scale);
        // Changing the scale does not wake a Box2D body, and a sleeping one would stay where it is
        // despite the new gravity.
        b->SetAwake(true);
    }
}

Vector2 Rigidbody2D::velocity() const {
    b2Body* b = BodyOf(state_);
    return b ? FromB2(b->GetLinearVelocity()) : velocity_;
}

void Rigidbody2D::setVelocity(Vector2 velocity) {
    if (!CheckFinite(velocity, "a velocity")) return;
    velocity_ = velocity;
    if (b2Body* b = BodyOf(state_)) b->SetLinearVelocity(detail::ToB2(velocity));
}

float Rigidbody2D::angularVelocity() const {
    b2Body* b = BodyOf(state_);
    return b ? b->GetAngularVelocity() * kRadToDeg : angularVelocity_;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
    if (!CheckFinite(degreesPerSecond, "an angular velocity")) return;
    angularVelocity_ = degreesPerSecond;
    if (b2Body* b = BodyOf(state_)) b->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

void Rigidbody2D::setConstraints(unsigned constraints) {
    constraints_ = constraints;
    // The state has its own copy of the flags, updated even when it has no body at the moment.
    if (detail::BodyState* s = state_.get()) s->constraints = constraints;
    if (b2Body* b = BodyOf(state_)) {
        if (constraints & RigidbodyConstraints2D::FreezePosition) World().Steer(*this);
        b->SetFixedRotation(freezeRotation());
        // The freeze holds the place the body has now, not an earlier one.
        state_.get()->frozenPosition = FromB2(b->GetPosition());
        // Comes after SetFixedRotation, which makes Box2D recompute the mass when the setting
        // changes.
        World().ApplyMass(*this);
    }
}

void Rigidbody2D::setFreezeRotation(bool freeze) {
    // Clears just the rotation bit, so a position freeze survives either choice.
    unsigned c = constraints_ & ~unsigned(RigidbodyConstraints2D::FreezeRotation);
    setConstraints(freeze ? c | RigidbodyConstraints2D::FreezeRotation : c);
}

void Rigidbody2D::setSimulated(bool on) {
    simulated_ = on;
    // An isolated object's body stays disabled even when on is true, while simulated_ still keeps
    // the request.
    if (b2Body* b = BodyOf(state_)) b->SetEnabled(on && !IsIsolated(gameObject()));
}

void Rigidbody2D::setCollisionDetectionMode(CollisionDetectionMode2D mode) {
    collisionDetection_ = mode;
    if (b2Body* b = BodyOf(state_)) {
        // Box2D sweeps a bullet against other moving bodies too, at extra cost.
        b->SetBullet(mode == CollisionDetectionMode2D::Continuous);
        World().MarkDetectionModesChanged();
    }
}

void Rigidbody2D::setSleepMode(RigidbodySleepMode2D mode) {
    sleepMode_ = mode;
    // Forbidding sleep also wakes a body that is asleep already.
    if (b2Body* b = BodyOf(state_)) b->SetSleepingAllowed(mode != RigidbodySleepMode2D::NeverSleep);
}

bool Rigidbody2D::IsSleeping() const {
    b2Body* b = BodyOf(state_);
    // Static bodies and bodies that are off never count as sleeping, so IsAwake returns true for
    // them.
    return b && b->GetType() != b2_staticBody && !b->IsAwake();
}

void Rigidbody2D::Sleep() {
    // Box2D also zeroes the velocities and gathered forces of a body put to sleep this way.
    if (b2Body* b = BodyOf(state_)) b->SetAwake(false);
}

void Rigidbody2D::WakeUp() {
    if (b2Body* b = BodyOf(state_)) b->SetAwake(true);
}

Vector2 Rigidbody2D::position() const {
    b2Body* b = BodyOf(state_);
    return b ? FromB2(b->GetPosition()) : detail::WorldPose(transform()).position;
}

float Rigidbody2D::rotation() const {
    b2Body* b = BodyOf(state_);
    return (b ? b->GetAngle() : detail::WorldPose(transform()).angle) * kRadToDeg;
}

void Rigidbody2D::setPosition(Vector2 position) {
    Teleport(position, rotation());
}
void Rigidbody2D::setRotation(float degrees) {
    Teleport(position(), degrees);
}

void Rigidbody2D::Teleport(Vector2 position, float degrees) {
    if (!CheckFinite(position, "a position") || !CheckFinite(degrees, "a rotation")) return;
    b2Body* b = BodyOf(state_);
    if (!b) {
        Transform& t = transform();
        // The physics has no depth, so the object's z is carried over.
        t.SetPositionAndRotation(Vector3(position, t.position().z),
                                 QuaternionAngleAxis(degrees, Vector3(0, 0, 1)));
        return;
    }
    detail::BodyState& s = *state_.get();
    b->SetTransform(detail::ToB2(position), degrees * kDegToRad);
    if (b->GetType() != b2_staticBody) b->SetAwake(true);
    s.frozenPosition = position;
    // Drops a MovePosition or MoveRotation still waiting, which would otherwise pull the body away
    // from its new place.
    s.movePending = s.rotatePending = false;
    World().WriteTransform(*this);
    // Cleared after the write, so that the physics' own update is not left marked as a change to
    // the transform.
    transform().hasChanged = false;
}

void Rigidbody2D::MovePosition(Vector2 position) {
    if (!CheckFinite(position, "a position to move to")) return;
    detail::BodyState* s = state_.get();
    if (!s || !s->body) {
        Teleport(position, rotation());
        return;
    }
    s->movePending = true;
    // A second call before the move is carried out replaces the target.
    s->moveTarget = position;
    World().Steer(*this);
}

void Rigidbody2D::MoveRotation(float degrees) {
    if (!CheckFinite(degrees, "a rotation to turn to")) return;
    detail::BodyState* s = state_.get();
    if (!s || !s->body) {
        Teleport(position(), degrees);
        return;
    }
    s->rotatePending = true;
    World().Steer(*this);
    // The shortest turn from the present angle.
    float now = s->body->GetAngle();
    float target = degrees * kDegToRad;
    // With the body at 350 degrees and a target of 10, the remainder of -340 by 360 is 20, so it
    // turns forward to 370 rather than back through 340 degrees.
    s->rotateTarget = now + std::remainder(target - now, 2.0f * b2_pi);
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    b2Body* b = BodyOf(state_);
    // Without a body the force is dropped, not kept for later.
    if (!b || !CheckFinite(force, "a force")) return;
    // A force acts over the step, an impulse at once: on a mass of 2, a force of 10 adds 0.1 to
    // the speed in a 0.02 s step, an impulse of 10 adds 5. The last argument wakes the body.
    if (mode == ForceMode2D::Force)
        b->ApplyForceToCenter(detail::ToB2(force), true);
    else
        b->ApplyLinearImpulseToCenter(detail::ToB2(force), true);
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode) {
    b2Body* b = BodyOf(state_);
    if (!b || !CheckFinite(force, "a force") || !CheckFinite(worldPoint, "a point of force")) return;
    // Away from the centre of mass this also turns the body: (0, 10) applied 2 to the right of it
    // gives a torque of 20.
    if (mode == ForceMode2D::Force)
        b->ApplyForce(detail::ToB2(force), detail::ToB2(worldPoint), true);
    else
        b->ApplyLinearImpulse(detail::ToB2(force), detail::ToB2(worldPoint), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    b2Body* b = BodyOf(state_);
    if (!b || !CheckFinite(torque, "a torque")) return;
    // Same split as for forces, with the moment of inertia in place of the mass.
    if (mode == ForceMode2D::Force)
        b->ApplyTorque(torque, true);
    else
        b->ApplyAngularImpulse(torque, true);
}

}  // namespace engine
