#pragma once
// A spring between the two anchors: pulls them towards `distance` with the given frequency (Hz)
// and damping ratio. Frequency 0 makes it rigid. Distance, frequency and damping change in place.

#include <limits>

#include "engine/physics/joint2d.h"

namespace engine {

struct SpringJoint2DDef {
    Rigidbody2D* connectedBody = nullptr;  // null: the world
    Vector2 anchor{0.0f};
    Vector2 connectedAnchor{0.0f};
    bool autoConfigureConnectedAnchor = true;
    float distance = 1.0f;
    bool autoConfigureDistance = true;
    float frequency = 1.0f;  // Hz; 0 is rigid
    float dampingRatio = 0.0f;
    bool enableCollision = false;
    float breakForce = std::numeric_limits<float>::infinity();
    float breakTorque = std::numeric_limits<float>::infinity();
};

class SpringJoint2D : public AnchoredJoint2D {
public:
    SpringJoint2D() : SpringJoint2D(SpringJoint2DDef{}) {}
    explicit SpringJoint2D(const SpringJoint2DDef& def);

    float distance() const { return distance_; }
    void setDistance(float distance);
    bool autoConfigureDistance() const { return autoConfigureDistance_; }
    void setAutoConfigureDistance(bool on);
    float frequency() const { return frequency_; }
    void setFrequency(float hertz);
    float dampingRatio() const { return dampingRatio_; }
    void setDampingRatio(float ratio);

    bool Build(detail::JointBuild& build) override;

protected:
    void ApplySettings() override;

private:
    detail::LengthTuning Tuning() const;

    float distance_ = 1.0f;
    bool autoConfigureDistance_ = true;
    float frequency_ = 1.0f;
    float dampingRatio_ = 0.0f;
};

}  // namespace engine
