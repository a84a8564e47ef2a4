#pragma once
// A rigid body: makes its object (and the colliders on it and below it) move by the physics.
// Dynamic bodies react to forces, contacts and gravity; kinematic bodies move only as told;
// static bodies never move. Settings made while the body is off are kept and applied when it
// comes on. Angles are degrees, angular velocity degrees per second; forces and torques go to
// the physics unscaled.

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_link.h"
#include "engine/physics/physics_types.h"

namespace engine {

// Everything a body is set up with, in one value; the same defaults as a body made without it:
//   go.AddComponent<Rigidbody2D>(Rigidbody2DDef{.mass = 0.2f, .drag = 0.5f, .freezeRotation = true});
struct Rigidbody2DDef {
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float mass = 1.0f;
    bool useAutoMass = false;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    float gravityScale = 1.0f;
    Vector2 velocity{0.0f};
    float angularVelocity = 0.0f;  // degrees per second
    unsigned constraints = RigidbodyConstraints2D::None;
    bool freezeRotation = false;  // added to the constraints
    bool simulated = true;
    CollisionDetectionMode2D collisionDetectionMode = CollisionDetectionMode2D::Discrete;
    RigidbodySleepMode2D sleepMode = RigidbodySleepMode2D::StartAwake;
};

class Rigidbody2D : public Component {
public:
    Rigidbody2D() : Rigidbody2D(Rigidbody2DDef{}) {}
    // Values are checked as the setters check them.
    explicit Rigidbody2D(const Rigidbody2DDef& def);
    Rigidbody2D(const Rigidbody2D& other);
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return bodyType_; }
    void setBodyType(RigidbodyType2D type);
    bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }

    // With auto mass the colliders' areas and densities give the mass; otherwise `mass` is used.
    float mass() const;
    void setMass(float mass);
    bool useAutoMass() const { return useAutoMass_; }
    void setUseAutoMass(bool on);

    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float scale);

    Vector2 velocity() const;
    void setVelocity(Vector2 velocity);
    float angularVelocity() const;  // degrees per second
    void setAngularVelocity(float degreesPerSecond);

    unsigned constraints() const { return constraints_; }
    void setConstraints(unsigned constraints);  // RigidbodyConstraints2D flags
    bool freezeRotation() const { return (constraints_ & RigidbodyConstraints2D::FreezeRotation) != 0; }
    void setFreezeRotation(bool freeze);

    // A body that is not simulated takes part in nothing: no contacts, no queries, no joints.
    bool simulated() const { return simulated_; }
    void setSimulated(bool on);

    CollisionDetectionMode2D collisionDetectionMode() const { return collisionDetection_; }
    void setCollisionDetectionMode(CollisionDetectionMode2D mode);

    RigidbodySleepMode2D sleepMode() const { return sleepMode_; }
    void setSleepMode(RigidbodySleepMode2D mode);
    bool IsSleeping() const;
    bool IsAwake() const { return !IsSleeping(); }
    void Sleep();
    void WakeUp();

    // Place of the body in the physics (x, y of the object; rotation about z in degrees).
    Vector2 position() const;
    float rotation() const;
    // Moves the body at once, without sweeping through what lies between; the object follows.
    void setPosition(Vector2 position);
    void setRotation(float degrees);
    void Teleport(Vector2 position, float degrees);

    // Moves a kinematic or dynamic body to the place in the next physics step, sweeping through
    // the way (contacts push what is in the way).
    void MovePosition(Vector2 position);
    void MoveRotation(float degrees);

    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;

    detail::BodyState* state() const { return state_.get(); }

private:
    friend struct detail::BodyState;

    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    float mass_ = 1.0f;
    bool useAutoMass_ = false;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float gravityScale_ = 1.0f;
    Vector2 velocity_{0.0f};
    float angularVelocity_ = 0.0f;
    unsigned constraints_ = RigidbodyConstraints2D::None;
    bool simulated_ = true;
    CollisionDetectionMode2D collisionDetection_ = CollisionDetectionMode2D::Discrete;
    RigidbodySleepMode2D sleepMode_ = RigidbodySleepMode2D::StartAwake;
    detail::PhysicsLink<detail::BodyState> state_;
};

}  // namespace engine
