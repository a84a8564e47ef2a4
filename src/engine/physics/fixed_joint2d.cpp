/*
 * Builds a Box2D weld joint and tunes its angular spring. The first build and later setting
 * changes both end in Tune, so frequency and damping ratio are converted in one place; without a
 * live joint a change asks for a rebuild instead.
 */
#include "engine/physics/fixed_joint2d.h"

#include "engine/physics/world_state.h"

namespace engine {

FixedJoint2D::FixedJoint2D(const FixedJoint2DDef& def) {
    SetUpAnchoredFrom(def);
    setFrequency(def.frequency);
    setDampingRatio(def.dampingRatio);
}

void FixedJoint2D::setFrequency(float hertz) {
    frequency_ = hertz;
    ApplySettings();
}
void FixedJoint2D::setDampingRatio(float ratio) {
    dampingRatio_ = ratio;
    ApplySettings();
}

namespace {
void Tune(b2WeldJoint& joint, float frequency, float damping) {
    float stiffness = 0, damper = 0;
    // At 0 or below both values stay 0, which a weld joint treats as a rigid angle.
    if (frequency > 0)
        b2AngularStiffness(stiffness, damper, frequency, damping, joint.GetBodyA(), joint.GetBodyB());
    joint.SetStiffness(stiffness);
    joint.SetDamping(damper);
}
}  // namespace

bool FixedJoint2D::Build(detail::JointBuild& build) {
    ResolveAnchors(build);
    b2WeldJointDef def;
    def.localAnchorA = build.localAnchorA;
    def.localAnchorB = build.localAnchorB;
    // The current angle difference becomes the rest angle: bodies at 10 and 30 degrees keep 20
    // between them.
    def.referenceAngle = build.bodyB->GetAngle() - build.bodyA->GetAngle();
    auto* joint = static_cast<b2WeldJoint*>(build.Create(def));
    if (joint) Tune(*joint, frequency_, dampingRatio_);
    return joint != nullptr;
}

void FixedJoint2D::ApplySettings() {
    detail::JointState* s = state();
    if (!s || !s->joint) {
        MarkRebuild();
        return;
    }
    Tune(*static_cast<b2WeldJoint*>(s->joint), frequency_, dampingRatio_);
}

}  // namespace engine
