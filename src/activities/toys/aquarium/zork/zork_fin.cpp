/*
 * Swings the fin by turning it from the rotation recorded in Awake, so the beat is measured from
 * that pose and does not drift.
 */
#include "activities/toys/aquarium/zork/zork_fin.h"

#include <algorithm>

#include "engine/core/time.h"

void ZorkFin::Awake() {
    initialRotation = transform().localRotation();
    flapRotationAxis = engine::Vector3(0, 1, 0);
}

void ZorkFin::StopFlapping() {
    isFlapping = false;
    transform().setLocalRotation(initialRotation);
}

void ZorkFin::Flap(float dt) {
    flapFinAngle += flapFinSpeed * dt * flapFinAngleDirection;
    if (flapFinAngleDirection > 0 && flapFinAngle > maxFlapFinAngle) {
        // The overshoot is reflected off the limit: from 65 rising, a 0.01 second frame gives 77,
        // which becomes 140 - 77 = 63, now falling. The clamp keeps a very long frame in range.
        flapFinAngle = std::max(2 * maxFlapFinAngle - flapFinAngle, -maxFlapFinAngle);
        flapFinAngleDirection = -1;
    } else if (flapFinAngleDirection < 0 && flapFinAngle < -maxFlapFinAngle) {
        flapFinAngle = std::min(-2 * maxFlapFinAngle - flapFinAngle, maxFlapFinAngle);
        flapFinAngleDirection = 1;
    }
    transform().setLocalRotation(initialRotation *
                                 engine::QuaternionAngleAxis(flapFinAngle, flapRotationAxis));
}

void ZorkFin::Update() {
    if (isFlapping) Flap(engine::Time::deltaTime());
}
