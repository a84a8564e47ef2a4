/*
 * Builds and drives a Box2D revolute joint from limits and a motor given in degrees. Setters store
 * a value and call ApplySettings, which retunes a live joint through Tune or asks for a rebuild;
 * Build makes the joint and applies the same Tune. Signs flip both when settings go in and when
 * angle and speed come out.
 */
#include "engine/physics/hinge_joint2d.h"

#include <algorithm>

#include "engine/physics/world_state.h"

namespace engine {

using detail::kDegToRad;
using detail::kRadToDeg;

HingeJoint2D::HingeJoint2D(const HingeJoint2DDef& def) {
    SetUpAnchoredFrom(def);
    setUseLimits(def.useLimits);
    // The setter refuses a non-finite limit, and the joint then keeps its default limits.
    setLimits(def.limits);
    setUseMotor(def.useMotor);
    setMotor(def.motor);
}

void HingeJoint2D::setUseLimits(bool on) {
    useLimits_ = on;
    ApplySettings();
}
void HingeJoint2D::setLimits(JointAngleLimits2D limits) {
    if (!detail::CheckFinite(limits.min, "a hinge limit") ||
        !detail::CheckFinite(limits.max, "a hinge limit"))
        return;
    limits_ = limits;
    ApplySettings();
}
void HingeJoint2D::setUseMotor(bool on) {
    useMotor_ = on;
    ApplySettings();
}
void HingeJoint2D::setMotor(JointMotor2D motor) {
    if (!detail::CheckFinite(motor.motorSpeed, "a hinge motor speed")) return;
    motor_ = motor;
    ApplySettings();
}

float HingeJoint2D::jointAngle() const {
    detail::JointState* s = state();
    // Box2D measures the second body against the first; here the own body is the first.
    return s && s->joint ? -static_cast<b2RevoluteJoint*>(s->joint)->GetJointAngle() * kRadToDeg : 0.0f;
}

float HingeJoint2D::jointSpeed() const {
    detail::JointState* s = state();
    return s && s->joint ? -static_cast<b2RevoluteJoint*>(s->joint)->GetJointSpeed() * kRadToDeg : 0.0f;
}

namespace {
// Negating a range swaps its ends: limits of 0 to 90 degrees become -90 to 0, in radians. Taking
// max and min also accepts limits given in reverse, as SetLimits needs a lower value no greater
// than the upper.
void Tune(b2RevoluteJoint& joint, bool useLimits, JointAngleLimits2D limits, bool useMotor,
          JointMotor2D motor) {
    // Box2D's joint angle is the connected body against the own one: the opposite sign.
    float lower = -std::max(limits.min, limits.max) * kDegToRad;
    float upper = -std::min(limits.min, limits.max) * kDegToRad;
    joint.SetLimits(lower, upper);
    joint.EnableLimit(useLimits);
    joint.SetMotorSpeed(-motor.motorSpeed * kDegToRad);
    joint.SetMaxMotorTorque(detail::ForceLimit(motor.maxMotorTorque));
    joint.EnableMotor(useMotor);
}
}  // namespace

bool HingeJoint2D::Build(detail::JointBuild& build) {
    ResolveAnchors(build);
    b2RevoluteJointDef def;
    def.localAnchorA = build.localAnchorA;
    def.localAnchorB = build.localAnchorB;
    // The present relative angle counts as 0, so limits are measured from the pose at build time.
    def.referenceAngle = build.bodyB->GetAngle() - build.bodyA->GetAngle();
    auto* joint = static_cast<b2RevoluteJoint*>(build.Create(def));
    if (joint) Tune(*joint, useLimits_, limits_, useMotor_, motor_);
    return joint != nullptr;
}

void HingeJoint2D::ApplySettings() {
    detail::JointState* s = state();
    if (!s || !s->joint) {
        MarkRebuild();
        return;
    }
    Tune(*static_cast<b2RevoluteJoint*>(s->joint), useLimits_, limits_, useMotor_, motor_);
    // Sleeping bodies are not simulated, so both are woken for new limits or a new motor to act.
    s->joint->GetBodyA()->SetAwake(true);
    s->joint->GetBodyB()->SetAwake(true);
}

}  // namespace engine
