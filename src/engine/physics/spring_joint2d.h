#pragma once
// A spring between the two anchors: pulls them towards `distance` with the given frequency (Hz)
// and damping ratio. Frequency 0 makes it rigid. Distance, frequency and damping change in place.

#include "engine/physics/joint2d.h"

namespace engine {

class SpringJoint2D : public AnchoredJoint2D {
public:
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
    float distance_ = 1.0f;
    bool autoConfigureDistance_ = true;
    float frequency_ = 1.0f;
    float dampingRatio_ = 0.0f;
};

}  // namespace engine
