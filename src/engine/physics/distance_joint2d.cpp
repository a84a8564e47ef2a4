/*
 * Stores the length settings and carries them into a length joint. Distance and rope mode go
 * through ApplySettings, which retunes a live joint and asks for a rebuild when that fails; Build
 * then makes the joint from the same Tuning.
 */
#include "engine/physics/distance_joint2d.h"

#include "engine/physics/world_state.h"

namespace engine {

DistanceJoint2D::DistanceJoint2D(const DistanceJoint2DDef& def) {
    SetUpAnchoredFrom(def);
    setDistance(def.distance);
    setAutoConfigureDistance(def.autoConfigureDistance);
    setMaxDistanceOnly(def.maxDistanceOnly);
}

void DistanceJoint2D::setDistance(float distance) {
    distance_ = distance;
    ApplySettings();
}
void DistanceJoint2D::setAutoConfigureDistance(bool on) {
    autoConfigureDistance_ = on;
    // Build uses this flag and Tuning does not, so a live joint has to be made again to follow it.
    MarkRebuild();
}
void DistanceJoint2D::setMaxDistanceOnly(bool on) {
    maxDistanceOnly_ = on;
    ApplySettings();
}

bool DistanceJoint2D::Build(detail::JointBuild& build) {
    ResolveAnchors(build);
    return detail::BuildLengthJoint(build, distance_, autoConfigureDistance_, Tuning());
}

void DistanceJoint2D::ApplySettings() {
    if (!detail::RetuneLengthJoint(state(), Tuning())) MarkRebuild();
}

detail::LengthTuning DistanceJoint2D::Tuning() const {
    return {.distance = distance_, .maxOnly = maxDistanceOnly_};
}

}  // namespace engine
