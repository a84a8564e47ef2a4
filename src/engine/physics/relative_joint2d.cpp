/*
 * Keeps the settings of a Box2D motor joint and hands them on by two paths. The offset, limit and
 * correction setters end in ApplySettings, which tunes the live joint, or marks a rebuild when
 * there is none. Build creates the joint and then runs the same Tune, so both paths convert units
 * and bound values alike. Switching auto configuration asks for a rebuild instead, because offsets
 * are measured only in Build.
 */
#include "engine/physics/relative_joint2d.h"

#include <algorithm>

#include "engine/physics/world_state.h"

namespace engine {

using detail::FromB2;
using detail::kDegToRad;
using detail::kRadToDeg;
using detail::ToB2;

RelativeJoint2D::RelativeJoint2D(const RelativeJoint2DDef& def) {
    // The values go through the setters, so an offset that is not finite is refused and the member
    // keeps its zero.
    SetUpJointFrom(def);
    setLinearOffset(def.linearOffset);
    setAngularOffset(def.angularOffset);
    setAutoConfigureOffset(def.autoConfigureOffset);
    setMaxForce(def.maxForce);
    setMaxTorque(def.maxTorque);
    setCorrectionScale(def.correctionScale);
}

void RelativeJoint2D::setLinearOffset(Vector2 offset) {
    if (!detail::CheckFinite(offset, "a joint offset")) return;
    linearOffset_ = offset;
    ApplySettings();
}
void RelativeJoint2D::setAngularOffset(float degrees) {
    if (!detail::CheckFinite(degrees, "a joint angle offset")) return;
    angularOffset_ = degrees;
    ApplySettings();
}
void RelativeJoint2D::setAutoConfigureOffset(bool on) {
    autoConfigureOffset_ = on;
    MarkRebuild();
}
void RelativeJoint2D::setMaxForce(float force) {
    maxForce_ = force;
    ApplySettings();
}
void RelativeJoint2D::setMaxTorque(float torque) {
    maxTorque_ = torque;
    ApplySettings();
}
void RelativeJoint2D::setCorrectionScale(float scale) {
    correctionScale_ = scale;
    ApplySettings();
}

namespace {
void Tune(b2MotorJoint& joint, Vector2 linear, float angular, float maxForce, float maxTorque,
          float correction) {
    joint.SetLinearOffset(ToB2(linear));
    joint.SetAngularOffset(angular * kDegToRad);
    joint.SetMaxForce(detail::ForceLimit(maxForce));
    joint.SetMaxTorque(detail::ForceLimit(maxTorque));
    // A correction of 1.5 reaches the joint as 1. NaN would pass through clamp unchanged, so it is
    // caught first and becomes 0.3. The member keeps the number as it was set.
    joint.SetCorrectionFactor(std::isfinite(correction) ? std::clamp(correction, 0.0f, 1.0f) : 0.3f);
}
}  // namespace

bool RelativeJoint2D::Build(detail::JointBuild& build) {
    if (autoConfigureOffset_) {
        // The measured pose replaces the stored offsets: with unrotated A at (1, 0) and B at (3,
        // 0) the offset becomes (2, 0), so the joint holds the bodies as they stand at the build.
        linearOffset_ = FromB2(build.bodyA->GetLocalPoint(build.bodyB->GetPosition()));
        angularOffset_ = (build.bodyB->GetAngle() - build.bodyA->GetAngle()) * kRadToDeg;
    }
    b2MotorJointDef def;
    auto* joint = static_cast<b2MotorJoint*>(build.Create(def));
    if (joint) Tune(*joint, linearOffset_, angularOffset_, maxForce_, maxTorque_, correctionScale_);
    return joint != nullptr;
}

void RelativeJoint2D::ApplySettings() {
    detail::JointState* s = state();
    if (!s || !s->joint) {
        MarkRebuild();
        return;
    }
    Tune(*static_cast<b2MotorJoint*>(s->joint), linearOffset_, angularOffset_, maxForce_, maxTorque_,
         correctionScale_);
    // Box2D's limit setters do not wake bodies, so a sleeping pair would not respond to a new
    // limit without this.
    s->joint->GetBodyA()->SetAwake(true);
    s->joint->GetBodyB()->SetAwake(true);
}

}  // namespace engine
