/*
 * Pairs a plain settings struct with the joint class set up from it. The class holds its own copy
 * of the motor settings, so its getters answer whether or not a Box2D joint exists. Default
 * construction delegates to the struct constructor, which leaves one path for setting up.
 */
#pragma once
// Drives the connected body towards a linear offset (in this body's frame) and an angular offset
// (degrees) from this body, with at most maxForce and maxTorque.

#include <limits>

#include "engine/physics/joint2d.h"

namespace engine {

struct RelativeJoint2DDef {
    Rigidbody2D* connectedBody = nullptr;  // null: the world
    Vector2 linearOffset{0.0f};
    float angularOffset = 0.0f;  // degrees
    // While this is true, the build overwrites both offsets above; set it to false for chosen
    // offsets to hold.
    bool autoConfigureOffset = true;
    float maxForce = 10000.0f;
    float maxTorque = 10000.0f;
    float correctionScale = 0.3f;
    bool enableCollision = false;
    float breakForce = std::numeric_limits<float>::infinity();
    float breakTorque = std::numeric_limits<float>::infinity();
};

class RelativeJoint2D : public Joint2D {
public:
    RelativeJoint2D() : RelativeJoint2D(RelativeJoint2DDef{}) {}
    explicit RelativeJoint2D(const RelativeJoint2DDef& def);

    Vector2 linearOffset() const { return linearOffset_; }
    void setLinearOffset(Vector2 offset);
    float angularOffset() const { return angularOffset_; }
    void setAngularOffset(float degrees);
    bool autoConfigureOffset() const { return autoConfigureOffset_; }
    void setAutoConfigureOffset(bool on);
    float maxForce() const { return maxForce_; }
    void setMaxForce(float force);
    float maxTorque() const { return maxTorque_; }
    void setMaxTorque(float torque);
    float correctionScale() const { return correctionScale_; }
    void setCorrectionScale(float scale);

    bool Build(detail::JointBuild& build) override;

protected:
    void ApplySettings() override;

private:
    // Also written by Build under auto configuration, so the getter then returns the measured
    // offset.
    Vector2 linearOffset_{0.0f};
    float angularOffset_ = 0.0f;
    bool autoConfigureOffset_ = true;
    // Kept as given; the bounds are applied on the way to the joint.
    float maxForce_ = 10000.0f;
    float maxTorque_ = 10000.0f;
    float correctionScale_ = 0.3f;
};

}  // namespace engine
