#pragma once
// The two small animations on an insect's child parts: a squash piece, one piece of the body that
// scatters a little when the insect is squashed and, when a bird eats the insect, flies to the
// beak and shrinks away; and an antenna that twitches (stretches, shrinks and swings in short
// random moves). The insect switches its antennae off while it is squashed.

#include "base/geometry/float_range.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/render/sprite_renderer.h"
#include "world/amoeba/body/amoeba_object.h"

class InsectSquasher : public AmoebaObject {
public:
    InsectSquasher() = default;
    InsectSquasher(const InsectSquasher&) = default;

    static constexpr float animationSpeed = 10;
    static constexpr float eatScaleSpeed = 10;
    static constexpr float eatTranslateSpeed = 10;

    void StartSquash();
    void Unsquash();
    void StartEating();
    // One frame of flying to `pos` and shrinking; true once the piece has shrunk away.
    bool ContinueEating(engine::Vector3 pos);

    bool IsSquashed() const { return isSquashed; }
    bool SquashComplete() const { return squashComplete; }
    engine::Vector3 TargetPosition() const { return targetPosition; }
    engine::Vector3 InitialPosition() const { return initialPosition; }
    engine::Vector3 InitialScale() const { return initialScale; }
    engine::Vector3 InitialEulerAngles() const { return initialEulerAngles; }
    float EatScaleDelayRemain() const { return eatScaleDelayRemain; }
    void SetEatScaleDelayDuration(Range::FloatRange range) { eatScaleDelayDuration = range; }

    void Awake() override;
    void Update() override;

private:
    void RememberRestingPose();

    Range::FloatRange positionDelta{0.2f, 0.4f};
    Range::FloatRange angleDelta{5, 10};
    Range::FloatRange eatScaleDelayDuration{0, 0.5f};
    engine::Vector3 initialScale{1.0f};
    engine::Vector3 initialPosition{0.0f};
    engine::Vector3 initialEulerAngles{0.0f};
    bool restingPoseKnown = false;
    engine::Vector3 targetPosition{0.0f};
    float zAngleDeltaRemain = 0;
    bool isSquashed = false;
    bool squashComplete = false;
    float eatScaleDelayRemain = 0;
};

class InsectAntenna : public AmoebaObject {
public:
    InsectAntenna() = default;
    InsectAntenna(const InsectAntenna&) = default;

    static constexpr float stalkLengthSpeed = 10;
    static constexpr float stalkAngleSpeed = 10;

    // ---- Template values
    engine::Ref<engine::Transform> antennaBase;
    engine::Ref<engine::Transform> antennaEnd;
    engine::Ref<engine::SpriteRenderer> antennaStalk;
    float minLengthFrac = 0.6f;
    float minAngle = -60;
    float maxAngle = 0;
    Range::FloatRange stalkLengthDuration{0.1f, 0.2f};
    Range::FloatRange stalkLengthRestDuration{0.1f, 0.2f};

    float MinLength() const { return minLength; }
    float MaxLength() const { return maxLength; }
    float TargetLength() const { return targetLength; }
    float TargetAngle() const { return targetAngle; }
    bool StalkLengthChanging() const { return stalkLengthChanging; }

    void Start() override;
    void Update() override;

private:
    float minLength = 0;
    float maxLength = 0;
    float stalkLengthMul = 1;
    float targetLength = 0;
    float targetAngle = 0;
    bool stalkLengthChanging = false;
    float stalkLengthRemain = -1;
};
