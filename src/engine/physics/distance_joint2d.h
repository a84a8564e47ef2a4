/*
 * Declares the definition value and the joint component for a length constraint. A definition
 * passes through the constructor's setters into the fields, and later changes reach the physics
 * joint either in place through ApplySettings or through Build when it is made again.
 */
#pragma once
// Keeps the two anchors at `distance` apart, or at most that far with maxDistanceOnly (a rope).

#include <limits>

#include "engine/physics/joint2d.h"

namespace engine {

struct DistanceJoint2DDef {
    Rigidbody2D* connectedBody = nullptr;  // null: the world
    Vector2 anchor{0.0f};
    Vector2 connectedAnchor{0.0f};
    bool autoConfigureConnectedAnchor = true;
    float distance = 1.0f;
    bool autoConfigureDistance = true;
    bool maxDistanceOnly = false;
    bool enableCollision = false;
    // No finite reaction reaches an infinite limit, so by default the joint does not break.
    float breakForce = std::numeric_limits<float>::infinity();
    float breakTorque = std::numeric_limits<float>::infinity();
};

class DistanceJoint2D : public AnchoredJoint2D {
public:
    DistanceJoint2D() : DistanceJoint2D(DistanceJoint2DDef{}) {}
    explicit DistanceJoint2D(const DistanceJoint2DDef& def);

    float distance() const { return distance_; }
    void setDistance(float distance);
    bool autoConfigureDistance() const { return autoConfigureDistance_; }
    void setAutoConfigureDistance(bool on);
    bool maxDistanceOnly() const { return maxDistanceOnly_; }
    void setMaxDistanceOnly(bool on);

    bool Build(detail::JointBuild& build) override;

protected:
    void ApplySettings() override;

private:
    // Shared by Build and ApplySettings, so a new joint and a retuned one get the same values.
    detail::LengthTuning Tuning() const;

    float distance_ = 1.0f;
    bool autoConfigureDistance_ = true;
    bool maxDistanceOnly_ = false;
};

}  // namespace engine
