/*
 * Turns gathered forces into velocity, damps it, then moves the body by the new velocity; when
 * unsimulated or given no time, it drops the forces but keeps its velocities.
 */
#include "activities/toys/wildlife/visitor_body.h"

#include <algorithm>

void VisitorBody::Step(engine::Transform& body, float dt) {
    if (!simulated || dt <= 0) {
        force_ = engine::Vector2(0.0f);
        torque_ = 0;
        return;
    }
    constexpr float radToDeg = 57.29578f;
    velocity += force_ * (dt / std::max(mass, 1e-4f));
    // Dividing slows the body without ever reversing it: drag 12 over 0.02 s keeps 1 / 1.24, about
    // 81%.
    velocity *= 1.0f / (1.0f + dt * drag);
    angularVelocity += torque_ * (dt / std::max(inertia, 1e-4f)) * radToDeg;
    angularVelocity *= 1.0f / (1.0f + dt * angularDrag);
    force_ = engine::Vector2(0.0f);
    torque_ = 0;
    engine::Vector3 at = body.position();
    at.x += velocity.x * dt;
    at.y += velocity.y * dt;
    const engine::Quaternion turn =
        engine::QuaternionAngleAxis(angularVelocity * dt, engine::Vector3(0, 0, 1));
    body.SetPositionAndRotation(at, turn * body.rotation());
}
