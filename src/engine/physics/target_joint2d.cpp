/*
 * Drags a body's anchor point towards a world target with a Box2D mouse joint. Build creates the
 * joint against the world's ground, then Tune writes the settings to it. Later changes to target,
 * force, frequency or damping run the same Tune on the live joint, while the others wait for a
 * rebuild.
 */
#include "engine/physics/target_joint2d.h"

#include <algorithm>

#include "engine/physics/rigidbody2d.h"
#include "engine/physics/world_state.h"

namespace engine {

using detail::FromB2;
using detail::ToB2;

TargetJoint2D::TargetJoint2D(const TargetJoint2DDef& def) {
    SetUpLimitsFrom(def);
    setAnchor(def.anchor);
    setTarget(def.target);
    setAutoConfigureTarget(def.autoConfigureTarget);
    setMaxForce(def.maxForce);
    setFrequency(def.frequency);
    setDampingRatio(def.dampingRatio);
}

void TargetJoint2D::setAnchor(Vector2 anchor) {
    anchor_ = anchor;
    MarkRebuild();
}
void TargetJoint2D::setTarget(Vector2 target) {
    if (!detail::CheckFinite(target, "a joint target")) return;
    target_ = target;
    ApplySettings();
}
void TargetJoint2D::setAutoConfigureTarget(bool on) {
    autoConfigureTarget_ = on;
    MarkRebuild();
}
void TargetJoint2D::setMaxForce(float force) {
    maxForce_ = force;
    ApplySettings();
}
void TargetJoint2D::setFrequency(float hertz) {
    frequency_ = hertz;
    ApplySettings();
}
void TargetJoint2D::setDampingRatio(float ratio) {
    dampingRatio_ = ratio;
    ApplySettings();
}

namespace {
void Tune(b2MouseJoint& joint, Vector2 target, float maxForce, float frequency, float damping) {
    joint.SetTarget(ToB2(target));
    joint.SetMaxForce(detail::ForceLimit(maxForce));
    float stiffness = 0, damper = 0;
    // Zero, negative or non-finite frequencies become 0.001 Hz, so some stiffness remains. At 5 Hz
    // and ratio 1, a 2 kg body gets stiffness 2 * (2 * pi * 5)^2, about 1974, and damping about
    // 126.
    float hertz = std::isfinite(frequency) ? std::max(frequency, 0.001f) : 0.001f;
    b2LinearStiffness(stiffness, damper, hertz, std::isfinite(damping) ? std::max(damping, 0.0f) : 0.0f,
                      joint.GetBodyA(), joint.GetBodyB());
    joint.SetStiffness(stiffness);
    joint.SetDamping(damper);
}
}  // namespace

bool TargetJoint2D::Build(detail::JointBuild& build) {
    // The target pulls the own body, which Box2D wants as the second body, against the world.
    b2Body* own = build.bodyA;
    build.bodyA = build.world.ground();
    build.bodyB = own;
    build.collideConnected = false;
    Vector2 scale = detail::Scale2D(build.own.transform());
    b2Vec2 anchorWorld = own->GetWorldPoint(ToB2(anchor_ * scale));
    // While the flag is on, each build overwrites the stored target.
    if (autoConfigureTarget_) target_ = FromB2(anchorWorld);
    b2MouseJointDef def;
    def.target = anchorWorld;  // fixes the anchor on the body
    def.maxForce = detail::ForceLimit(maxForce_);
    auto* joint = static_cast<b2MouseJoint*>(build.Create(def));
    // Must follow creation, which took def.target as the anchor; only now may the real target
    // replace it.
    if (joint) Tune(*joint, target_, maxForce_, frequency_, dampingRatio_);
    return joint != nullptr;
}

void TargetJoint2D::ApplySettings() {
    detail::JointState* s = state();
    if (!s || !s->joint) {
        MarkRebuild();
        return;
    }
    Tune(*static_cast<b2MouseJoint*>(s->joint), target_, maxForce_, frequency_, dampingRatio_);
    // Box2D's force, stiffness and damping setters leave a sleeping body asleep, so it would not
    // react.
    s->joint->GetBodyB()->SetAwake(true);
}

}  // namespace engine
