#include "engine/physics/distance_joint2d.h"

#include "engine/physics/world_state.h"

namespace engine {

void DistanceJoint2D::setDistance(float distance) {
    distance_ = distance;
    ApplySettings();
}
void DistanceJoint2D::setAutoConfigureDistance(bool on) {
    autoConfigureDistance_ = on;
    MarkRebuild();
}
void DistanceJoint2D::setMaxDistanceOnly(bool on) {
    maxDistanceOnly_ = on;
    ApplySettings();
}

namespace {
// With a stiffness of 0 and a range of lengths Box2D only keeps the limits: a rope.
void Tune(b2DistanceJoint& joint, float distance, bool maxOnly) {
    joint.SetStiffness(0);
    joint.SetDamping(0);
    joint.SetMinLength(b2_linearSlop);
    joint.SetMaxLength(distance);
    joint.SetMinLength(maxOnly ? b2_linearSlop : distance);
    joint.SetLength(distance);
}
}  // namespace

bool DistanceJoint2D::Build(detail::JointBuild& build) {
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
    if (joint) Tune(*joint, distance_, maxDistanceOnly_);
    return joint != nullptr;
}

void DistanceJoint2D::ApplySettings() {
    detail::JointState* s = state();
    if (!s || !s->joint) {
        MarkRebuild();
        return;
    }
    Tune(*static_cast<b2DistanceJoint*>(s->joint), distance_, maxDistanceOnly_);
    s->joint->GetBodyA()->SetAwake(true);
    s->joint->GetBodyB()->SetAwake(true);
}

}  // namespace engine
