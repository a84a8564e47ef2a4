#pragma once
// The light body a flying visitor moves by: a mass with linear and angular drag pushed by forces
// and torques, stepped with the physics step and written to the visitor's transform. It takes no
// part in the physics world (visitors touch nothing there), so their flying leaves the world's
// bodies and contacts as they are. Velocities damp as the physics world damps its own bodies.

#include "engine/core/object.h"
#include "engine/core/transform.h"

class VisitorBody {
public:
    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    // Resistance to turning, in mass × units².
    float inertia = 1;
    bool simulated = true;

    engine::Vector2 velocity{0.0f};
    float angularVelocity = 0;  // degrees per second

    void AddForce(engine::Vector2 force) { force_ += force; }
    void AddTorque(float torque) { torque_ += torque; }
    void Stop() {
        velocity = engine::Vector2(0.0f);
        angularVelocity = 0;
        force_ = engine::Vector2(0.0f);
        torque_ = 0;
    }
    // One step of `dt` seconds of the forces gathered since the last: moves `body` in the plane
    // and turns it about its view axis, then clears the forces.
    void Step(engine::Transform& body, float dt);

private:
    engine::Vector2 force_{0.0f};
    float torque_ = 0;
};
