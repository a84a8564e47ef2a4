/*
 * Passes a spring's settings to the shared length-joint helpers: setters store a value, then
 * retune the live joint or mark it for a rebuild, where Build hands the stored values over.
 */
#include "engine/physics/spring_joint2d.h"

#include "engine/physics/world_state.h"

namespace engine {

SpringJoint2D::SpringJoint2D(const SpringJoint2DDef& def) {
    SetUpAnchoredFrom(def);
    setDistance(def.distance);
    setAutoConfigureDistance(def.autoConfigureDistance);
    setFrequency(def.frequency);
    setDampingRatio(def.dampingRatio);
}

void SpringJoint2D::setDistance(float distance) {
    distance_ = distance;
    ApplySettings();
}
void SpringJoint2D::setAutoConfigureDistance(bool on) {
    autoConfigureDistance_ = on;
    // Tuning() does not carry this flag, so only a rebuild can apply it.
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

bool SpringJoint2D::Build(detail::JointBuild& build) {
    ResolveAnchors(build);
    return detail::BuildLengthJoint(build, distance_, autoConfigureDistance_, Tuning());
}

void SpringJoint2D::ApplySettings() {
    // When retuning in place reports failure, the stored values wait for Build.
    if (!detail::RetuneLengthJoint(state(), Tuning())) MarkRebuild();
}

detail::LengthTuning SpringJoint2D::Tuning() const {
    return {.distance = distance_, .frequency = frequency_, .dampingRatio = dampingRatio_};
}

}  // namespace engine
