#pragma once
// Lets the two bodies turn about a shared point, optionally within angle limits and driven by a
// motor. Angles are degrees: this body's turn relative to the connected body (or the world), 0 when
// the joint is made, counter-clockwise positive; motor speed is degrees per second the same way.

#include <limits>

#include "engine/physics/joint2d.h"

namespace engine {

struct JointAngleLimits2D {
    float min = 0.0f;
    float max = 359.0f;
};

struct JointMotor2D {
    float motorSpeed = 0.0f;
    float maxMotorTorque = 10000.0f;
};

struct HingeJoint2DDef {
    Rigidbody2D* connectedBody = nullptr;  // null: the world
    Vector2 anchor{0.0f};
    Vector2 connectedAnchor{0.0f};
    bool autoConfigureConnectedAnchor = true;
    bool useLimits = false;
    JointAngleLimits2D limits;
    bool useMotor = false;
    JointMotor2D motor;
    bool enableCollision = false;
    float breakForce = std::numeric_limits<float>::infinity();
    float breakTorque = std::numeric_limits<float>::infinity();
};

class HingeJoint2D : public AnchoredJoint2D {
public:
    HingeJoint2D() : HingeJoint2D(HingeJoint2DDef{}) {}
    explicit HingeJoint2D(const HingeJoint2DDef& def);

    bool useLimits() const { return useLimits_; }
    void setUseLimits(bool on);
    JointAngleLimits2D limits() const { return limits_; }
    void setLimits(JointAngleLimits2D limits);
    bool useMotor() const { return useMotor_; }
    void setUseMotor(bool on);
    JointMotor2D motor() const { return motor_; }
    void setMotor(JointMotor2D motor);

    float jointAngle() const;  // degrees
    float jointSpeed() const;  // degrees per second

    bool Build(detail::JointBuild& build) override;

protected:
    void ApplySettings() override;

private:
    bool useLimits_ = false;
    JointAngleLimits2D limits_;
    bool useMotor_ = false;
    JointMotor2D motor_;
};

}  // namespace engine
