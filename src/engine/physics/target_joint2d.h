#pragma once
// Pulls a point of its body (the anchor, local units) towards a world target, like a finger
// dragging it, with at most maxForce and the given frequency (Hz) and damping ratio. It has no
// connected body.

#include <limits>

#include "engine/physics/joint2d.h"

namespace engine {

struct TargetJoint2DDef {
    Vector2 anchor{0.0f};
    Vector2 target{0.0f};
    bool autoConfigureTarget = true;
    float maxForce = 10000.0f;
    float frequency = 5.0f;
    float dampingRatio = 1.0f;
    bool enableCollision = false;
    float breakForce = std::numeric_limits<float>::infinity();
    float breakTorque = std::numeric_limits<float>::infinity();
};

class TargetJoint2D : public Joint2D {
public:
    TargetJoint2D() : TargetJoint2D(TargetJoint2DDef{}) {}
    explicit TargetJoint2D(const TargetJoint2DDef& def);

    Vector2 anchor() const { return anchor_; }
    void setAnchor(Vector2 anchor);
    Vector2 target() const { return target_; }
    void setTarget(Vector2 target);
    // With auto-configuration the target starts where the anchor is when the joint is made.
    bool autoConfigureTarget() const { return autoConfigureTarget_; }
    void setAutoConfigureTarget(bool on);
    float maxForce() const { return maxForce_; }
    void setMaxForce(float force);
    float frequency() const { return frequency_; }
    void setFrequency(float hertz);
    float dampingRatio() const { return dampingRatio_; }
    void setDampingRatio(float ratio);

    bool Build(detail::JointBuild& build) override;

protected:
    void ApplySettings() override;

private:
    Vector2 anchor_{0.0f};
    Vector2 target_{0.0f};
    bool autoConfigureTarget_ = true;
    float maxForce_ = 10000.0f;
    float frequency_ = 5.0f;
    float dampingRatio_ = 1.0f;
};

}  // namespace engine
