#pragma once
// The butterfly that the enclosure's daily event sends: it flutters across the enclosure for as
// long as it is switched on. Bursts of wing beats push it along its heading, short glides with the
// wings held still come between them, a random torque makes it wander, and whenever it drifts out
// of the padded enclosure area it comes in again from a new side, aimed near the centre.

#include <array>

#include "activities/toys/wildlife/part_looks.h"
#include "activities/toys/wildlife/visitor_body.h"
#include "activities/toys/wildlife/visitor_listening.h"
#include "base/geometry/float_range.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "world/enclosure/enclosure_maker.h"
#include "world/playground/flying_playground_item.h"

class ButterflyItem : public FlyingPlaygroundItem, public EnclosureMaker::EnclosureSizeChangedListener {
public:
    using FloatRange = Range::FloatRange;
    using IntRange = Range::IntRange;

    static constexpr const char* TemplateName = "visitor_butterfly";

    enum class ButterflyState { Float = 0, TinyFlap = 1, SmallFlap = 2, LargeFlap = 3 };
    enum class FlapState { FlapUp = 0, PauseUp = 1, FlapDown = 2, PauseDown = 3, ToFloat = 4 };

    // The burst under way.
    struct FlapValues {
        float flapMaxAngle = 0;
        float flapWingUpSpeed = 0;
        float flapWingDownSpeed = 0;
        float pauseUpDuration = 0;
        float pauseDownDuration = 0;
        float flapDownForwardForce = 0;
        float flapUpForwardForce = 0;
        int numberOfFlaps = 0;
    };
    // The ranges a burst of one flap state draws from.
    struct FlapData {
        FloatRange flapMaxAngle;
        FloatRange flapWingUpSpeed;
        FloatRange flapWingDownSpeed;
        FloatRange pauseUpDuration;
        FloatRange pauseDownDuration;
        FloatRange flapDownForwardForce;
        FloatRange flapUpForwardForce;
        float singleFlapProb = 0;
        IntRange numberOfFlaps;
    };
    // By state: Float (unused), TinyFlap, SmallFlap, LargeFlap.
    static const std::array<FlapData, 4> flapData;

    static constexpr float overallWingSpeedMultiplier = 22.5f;
    static constexpr float overallForwardForceMultiplier = 40;
    static constexpr float floatStateWingAngle = -15;
    static constexpr float floatForwardForce = 2.5f;
    static constexpr float centerTargetSpread = 10;
    static constexpr float smallFlapChance = 0.3f;

    ButterflyItem() = default;
    ButterflyItem(const ButterflyItem&) = default;

    // ---- Template values
    engine::Ref<engine::Transform> leftWing;
    engine::Ref<engine::Transform> rightWing;
    VisitorBody body;
    FloatRange torqueForce{-8, 8};
    FloatRange floatDuration{0.5f, 1.5f};
    float additionalPadding = 20;
    // The touch area comes with the first flight: a preloaded butterfly waits without one.
    float touchRadius = 5;

    // ---- State
    ButterflyState CurrentState() const { return currentState; }
    FlapState CurrentFlapState() const { return currentFlapState; }
    const FlapValues& CurrentFlapValues() const { return currentFlapValues; }
    float WingAngle() const { return wingAngle; }
    float CurrentRemain() const { return currentRemain; }
    engine::Vector2 CurrentForce() const { return currentForce; }
    bool TrackIfLeftScreen() const { return trackIfLeftScreen; }
    engine::Vector2 PaddedExtents() const { return paddedExtents; }
    // The torque of the last physics step (0 when none was added).
    float LastTorque() const { return lastTorque; }

    void StartState(ButterflyState state);
    void StartNewButterflyFlapState();
    void NewFlapValues(bool recalcNumberOfFlaps);
    void UpdateFlap();
    void NewStartPosition();
    void UpdateEnclosureLimits();
    void EnclosureSizeChanged(EnclosureMaker& enclosureMaker) override;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    engine::Vector2 Forward() const;
    void TakeTouchArea();

    float wingAngle = 0;
    FlapValues currentFlapValues;
    FlapData currentFlapData;
    float currentRemain = 0;
    ButterflyState currentState = ButterflyState::Float;
    FlapState currentFlapState = FlapState::ToFloat;
    engine::Vector2 currentForce{0.0f};
    bool trackIfLeftScreen = true;
    engine::Vector2 playgroundExtents{100, 100};
    engine::Vector2 paddedExtents{0.0f};
    float lastTorque = 0;
    VisitorListening listening;
};
