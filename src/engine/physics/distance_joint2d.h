#pragma once
// Keeps the two anchors at `distance` apart, or at most that far with maxDistanceOnly (a rope).

#include "engine/physics/joint2d.h"

namespace engine {

class DistanceJoint2D : public AnchoredJoint2D {
public:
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
    float distance_ = 1.0f;
    bool autoConfigureDistance_ = true;
    bool maxDistanceOnly_ = false;
};

}  // namespace engine
