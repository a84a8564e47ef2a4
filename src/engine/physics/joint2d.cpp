/*
 * Links joint components to the physics world. OnEnable creates the state if needed and registers
 * the joint, OnDisable takes it out of the world but keeps the state, and the destructor frees it.
 * Setters store their value and notify the world once there is state; before that they leave the
 * world alone. When a subclass builds, ResolveAnchors turns the anchors into body-local points.
 */
#include "engine/physics/joint2d.h"

#include "engine/physics/physics_module.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/world_state.h"

namespace engine {
namespace {
detail::WorldState& World() {
    return PhysicsModule::Current();
}
}  // namespace

using detail::FromB2;
using detail::ToB2;

Joint2D::~Joint2D() {
    delete state_.get();
}

void Joint2D::OnEnable() {
    if (!state_.get()) state_.set(new detail::JointState());
    World().AddJoint(*this);
}

void Joint2D::OnDisable() {
    if (state_.get()) World().RemoveJoint(*this);
}

Rigidbody2D* Joint2D::attachedRigidbody() const {
    return GetComponent<Rigidbody2D>();
}

void Joint2D::setConnectedBody(Rigidbody2D* body) {
    connectedBody_ = Ref<Rigidbody2D>(body);
    MarkRebuild();
}

// No body and a null id means the joint holds to the world. No body but an id still set means the
// body is gone, and false keeps the joint waiting.
bool Joint2D::ResolveConnectedBody(Rigidbody2D*& body) const {
    body = connectedBody_.get();
    return body || connectedBody_.id().IsNull();
}

void Joint2D::setEnableCollision(bool on) {
    enableCollision_ = on;
    MarkRebuild();
}

void Joint2D::setBreakForce(float force) {
    breakForce_ = force;
    if (state_.get()) World().MarkBreakLimitsChanged();
}
void Joint2D::setBreakTorque(float torque) {
    breakTorque_ = torque;
    if (state_.get()) World().MarkBreakLimitsChanged();
}

Vector2 Joint2D::reactionForce() const {
    detail::JointState* s = state_.get();
    if (!s || !s->joint) return Vector2(0.0f);
    // Box2D wants the inverse of the time step: a step of 0.02 seconds gives 50.
    return FromB2(s->joint->GetReactionForce(1.0f / World().lastStep()));
}

float Joint2D::reactionTorque() const {
    detail::JointState* s = state_.get();
    if (!s || !s->joint) return 0.0f;
    return s->joint->GetReactionTorque(1.0f / World().lastStep());
}

bool Joint2D::isActing() const {
    detail::JointState* s = state_.get();
    return s && s->joint;
}

void Joint2D::MarkRebuild() {
    if (state_.get()) World().MarkDirty(*this);
}

// ---- AnchoredJoint2D ---------------------------------------------------------------------------

void AnchoredJoint2D::setAnchor(Vector2 anchor) {
    anchor_ = anchor;
    MarkRebuild();
}

void AnchoredJoint2D::setConnectedAnchor(Vector2 anchor) {
    connectedAnchor_ = anchor;
    MarkRebuild();
}

void AnchoredJoint2D::setAutoConfigureConnectedAnchor(bool on) {
    autoConfigureConnectedAnchor_ = on;
    MarkRebuild();
}

Vector2 AnchoredJoint2D::worldAnchor() const {
    return Vector2(transform().TransformPoint(Vector3(anchor_, 0.0f)));
}

Vector2 AnchoredJoint2D::worldConnectedAnchor() const {
    Rigidbody2D* body = connectedBody();
    if (!body) return connectedAnchor_;
    return Vector2(body->transform().TransformPoint(Vector3(connectedAnchor_, 0.0f)));
}

// Body frames carry no scale, so the object's scale is multiplied in here. Anchor (1, 0) at scale
// 2 gives A the point (2, 0); if that falls on (2, 0) in a connected body of scale 4,
// connectedAnchor becomes (0.5, 0).
void AnchoredJoint2D::ResolveAnchors(detail::JointBuild& build) {
    Vector2 ownScale = detail::Scale2D(build.own.transform());
    build.localAnchorA = ToB2(anchor_ * ownScale);
    b2Vec2 world = build.bodyA->GetWorldPoint(build.localAnchorA);
    if (!build.connected) {
        if (autoConfigureConnectedAnchor_) connectedAnchor_ = FromB2(world);
        build.localAnchorB = ToB2(connectedAnchor_);
        return;
    }
    Vector2 otherScale = detail::Scale2D(build.connected->transform());
    if (autoConfigureConnectedAnchor_) {
        Vector2 local = FromB2(build.bodyB->GetLocalPoint(world));
        // Dividing takes the scale back out. An axis of scale 0 stores 0 instead of dividing by
        // zero, while the physics joint still gets the exact local point.
        connectedAnchor_ = Vector2(otherScale.x != 0 ? local.x / otherScale.x : 0.0f,
                                   otherScale.y != 0 ? local.y / otherScale.y : 0.0f);
        build.localAnchorB = ToB2(local);
    } else {
        build.localAnchorB = ToB2(connectedAnchor_ * otherScale);
    }
}

}  // namespace engine
