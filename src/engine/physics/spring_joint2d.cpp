#include "engine/physics/spring_joint2d.h"

#include "engine/physics/world_state.h"

namespace engine {

void SpringJoint2D::setDistance(float distance) {
    distance_ = distance;
    ApplySettings();
}
void SpringJoint2D::setAutoConfigureDistance(bool on) {
    autoConfigureDistance_ = on;
    MarkRebuild();
}
void SpringJoint2D::setFrequency(float hertz) {
    frequency_ = hertz;
    ApplySettings();
}
void SpringJoint2D::setDampingRatio(float ratio) {
    dampingRatio_ = ratio;
    ApplySettings();
}

namespace {
// A spring of frequency 0 is rigid; otherwise it only pulls towards its length.
void Tune(b2DistanceJoint& joint, float distance, float frequency, float damping) {
    joint.SetMinLength(b2_linearSlop);
    if (frequency > 0) {
        joint.SetMaxLength(b2_maxFloat);
        joint.SetLength(distance);
        float stiffness = 0, damper = 0;
        b2LinearStiffness(stiffness, damper, frequency, damping, joint.GetBodyA(), joint.GetBodyB());
        joint.SetStiffness(stiffness);
        joint.SetDamping(damper);
    } else {
        joint.SetMaxLength(distance);
        joint.SetMinLength(distance);
        joint.SetLength(distance);
        joint.SetStiffness(0);
        joint.SetDamping(0);
    }
}
}  // namespace

bool SpringJoint2D::Build(detail::JointBuild& build) {
    ResolveAnchors(build);
    if (autoConfigureDistance_)
        distance_ = b2Distance(build.bodyA->GetWorldPoint(build.localAnchorA),
                               build.bodyB->GetWorldPoint(build.localAnchorB));
    b2DistanceJointDef def;
    def.localAnchorA = build.localAnchorA;
    def.localAnchorB = build.localAnchorB;
    def.length = distance_;
    def.minLength = distance_;
    def.maxLength = distance_;
    auto* joint = static_cast<b2DistanceJoint*>(build.Create(def));
    if (joint) Tune(*joint, distance_, frequency_, dampingRatio_);
    return joint != nullptr;
}

void SpringJoint2D::ApplySettings() {
    detail::JointState* s = state();
    if (!s || !s->joint) {
        MarkRebuild();
        return;
    }
    Tune(*static_cast<b2DistanceJoint*>(s->joint), distance_, frequency_, dampingRatio_);
    s->joint->GetBodyA()->SetAwake(true);
    s->joint->GetBodyB()->SetAwake(true);
}

}  // namespace engine
