#pragma once
// One fin of a zork: while it flaps it swings back and forth about its local up axis between
// -70 and +70 degrees at 1200 degrees a second, a full beat in a little under a quarter of a
// second; stopped, it rests at the rotation it was made with.

#include "engine/core/component.h"
#include "engine/core/transform.h"

class ZorkFin : public engine::Component {
public:
    static constexpr float flapFinSpeed = 1200;  // degrees per second
    static constexpr float maxFlapFinAngle = 70;

    ZorkFin() = default;
    ZorkFin(const ZorkFin&) = default;

    float flapFinAngle = 0;
    float flapFinAngleDirection = 1;
    engine::Quaternion initialRotation{1, 0, 0, 0};
    bool isFlapping = true;
    engine::Vector3 flapRotationAxis{0, 1, 0};

    void StartFlapping() { isFlapping = true; }
    void StopFlapping();
    // One frame of the beat, `dt` seconds long.
    void Flap(float dt);

    void Awake() override;
    void Update() override;
};
