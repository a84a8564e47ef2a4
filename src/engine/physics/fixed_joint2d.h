#pragma once
// Holds the connected body at the place and angle it had relative to this one when the joint was
// made. A frequency above 0 lets the angle spring back instead of holding rigidly.

#include "engine/physics/joint2d.h"

namespace engine {

class FixedJoint2D : public AnchoredJoint2D {
public:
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
