#pragma once
// Holds the connected body at the place and angle it had relative to this one when the joint was
// made. A frequency above 0 lets the angle spring back instead of holding rigidly.

#include <limits>

#include "engine/physics/joint2d.h"

namespace engine {

struct FixedJoint2DDef {
    Rigidbody2D* connectedBody = nullptr;  // null: the world
    Vector2 anchor{0.0f};
    Vector2 connectedAnchor{0.0f};
    bool autoConfigureConnectedAnchor = true;
    float frequency = 0.0f;
    float dampingRatio = 0.0f;
    bool enableCollision = false;
    float breakForce = std::numeric_limits<float>::infinity();
    float breakTorque = std::numeric_limits<float>::infinity();
};

class FixedJoint2D : public AnchoredJoint2D {
public:
    FixedJoint2D() : FixedJoint2D(FixedJoint2DDef{}) {}
    explicit FixedJoint2D(const FixedJoint2DDef& def);

    float frequency() const { return frequency_; }
    void setFrequency(float hertz);
    float dampingRatio() const { return dampingRatio_; }
    void setDampingRatio(float ratio);

    bool Build(detail::JointBuild& build) override;

protected:
    void ApplySettings() override;

private:
    float frequency_ = 0.0f;
    float dampingRatio_ = 0.0f;
};

}  // namespace engine
