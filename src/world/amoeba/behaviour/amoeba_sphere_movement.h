#pragma once
// The head movements and locomotions of an amoeba: components on the head sphere that the sphere
// starts and ends. A movement runs while its component is enabled; the base keeps the time since
// the start and an optional automatic end, which count on while the amoeba is paused.
// Forces given by movements are per-frame amounts that the spheres apply at their physics steps.

#include <algorithm>
#include <map>
#include <string>

#include "base/geometry/float_range.h"
#include "base/geometry/int_range.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "world/amoeba/body/amoeba_object.h"
#include "world/amoeba/body/amoeba_sphere.h"

class AmoebaController;

class AmoebaSphereMovement : public AmoebaObject {
public:
    engine::Ref<AmoebaSphere> amoebaSphere;
    float elapsed = 0;
    float autoEndRemain = -1;

    void PreStartMovement(engine::Component*, engine::GameObject*) { autoEndRemain = -1; }
    virtual void StartMovement(engine::Component*, engine::GameObject*) {
        setEnabled(true);
        elapsed = 0;
    }
    virtual void EndMovement() { setEnabled(false); }
    virtual bool ShouldContinueUpdate();
    void SetAutoEndDuration(float duration) { autoEndRemain = duration; }
    // Ends the move-to of every sphere of the body ring but `exclude`, walking from the carrying
    // sphere; a broken ring stops the walk (logged once).
    void EndAllSphereMovements(AmoebaSphere* exclude);

    void Awake() override;
    void Update() override;

protected:
    // The base's per-frame step; false when the movement ended itself in it.
    bool BaseStep();
    AmoebaController* controller();
    AmoebaSphere* head();
    int BodySphereCount();
};

// Walks the body ring from the head along each sphere's next body sphere, once around; a missing
// link or more steps than the body has spheres stops the walk (logged once).
template <class Fn>
void ForEachBodySphere(AmoebaSphere* head, int numberOfSpheres, Fn&& fn);
// The vector made unit length; zero for a zero (or not finite) vector.
engine::Vector3 SafeNormalized(engine::Vector3 v);
// Adds a per-frame force or torque to a sphere unless it is not finite.
void AddMovementForce(AmoebaSphere& sphere, engine::Vector3 force);
void AddMovementTorque(AmoebaSphere& sphere, float torque);

// ---- Crawling, backing up, stretching and centre shifting

class InchWormMovement : public AmoebaSphereMovement {
public:
    InchWormMovement() = default;
    InchWormMovement(const InchWormMovement&) = default;

    static constexpr float durationPerDistance = 0.08f;
    static constexpr float sharpTurnHeadForceMultiplier = 2;
    static constexpr float rapidSharpTurnDist = 15;
    Range::IntRange spheresRange{4, 10};
    Range::FloatRange nonMovingMassMultiplierLumber0{3, 1.3f}, nonMovingMassMultiplierLumber1{4, 2};
    Range::FloatRange nonMovingHeadMassMultiplierLumber0{3, 1.3f}, nonMovingHeadMassMultiplierLumber1{4, 2};
    Range::FloatRange headNotMovingForceMultiplierLumber0{2, 2},
        headNotMovingForceMultiplierLumber1{1.6f, 1.6f};
    Range::FloatRange headMovingForceMultiplierLumber0{4, 2.2f}, headMovingForceMultiplierLumber1{7, 6};
    Range::FloatRange nonHeadTargetForceLumber0{4, 1}, nonHeadTargetForceLumber1{4, 2};

    // The value of a tuning pair for a body of n spheres and lumbering gene g.
    float Blend(const Range::FloatRange& lumber0, const Range::FloatRange& lumber1, int n, float g) const {
        return Range::FloatRange::JoinedInterpolate(n, spheresRange, 1 - g, lumber0, lumber1);
    }
    // The rung that moves at time t of the wave, the tail `tailStepsToHead` steps from the head.
    static int MovingRung(int tailStepsToHead, float t);
    // How much the sideways pushes of a sharp turn are softened near the final target.
    static float SharpTurnSoftening(float distanceToTarget, bool pathPointIsTarget);

    void Update() override;
    void EndMovement() override;
};

class BackupMovement : public AmoebaSphereMovement {
public:
    BackupMovement() = default;
    BackupMovement(const BackupMovement&) = default;

    static constexpr float minSqrDistanceToTarget = 9;
    static constexpr float fixAngleTailForceMul = 2;
    float headToTailFixAngle = 0.17364822f;
    float movementElapsed = 0;
    bool endInFixedUpdate = false;

    engine::Vector3 targetPosition() const { return targetPosition_; }
    void setTargetPosition(engine::Vector3 p) { targetPosition_ = engine::Vector3(p.x, p.y, 0.0f); }
    bool targetReached() const { return targetReached_; }

    void StartMovement(engine::Component* scriptParam, engine::GameObject* gameObjectParam) override;
    void EndMovement() override;
    void Update() override;
    void FixedUpdate() override;

private:
    engine::Vector3 targetPosition_{0.0f};
    bool targetReached_ = false;
};

class StretchMovement : public AmoebaSphereMovement {
public:
    StretchMovement() = default;
    StretchMovement(const StretchMovement&) = default;

    bool stretchLengthWise = true;
    float maxForce = 100;
    engine::Vector3 stretchDirection{0.0f};
    float stretchAxisAngle = 0;  // degrees about z from the layout frame to the world
    Range::FloatRange distForceRange{0, 1};

    void StartMovement(engine::Component* scriptParam, engine::GameObject* gameObjectParam) override;
    void EndMovement() override;
    void Update() override;
};

class ShiftCenterMovement : public AmoebaSphereMovement {
public:
    ShiftCenterMovement() = default;
    ShiftCenterMovement(const ShiftCenterMovement&) = default;

    static constexpr float defaultSphereMovementForce = 0, defaultAnchorMovementForce = 0.1f;
    static constexpr float maxDeltaLen = 1;
    engine::Vector3 targetPosition{0.0f};
    float sphereMovementForce = 0, anchorMovementForce = 0.1f;

    void SetMovementForces(float sphere, float anchor) {
        sphereMovementForce = sphere;
        anchorMovementForce = anchor;
    }
    void StartMovement(engine::Component* scriptParam, engine::GameObject* gameObjectParam) override;
    void Update() override;
};

// ---- Turning and aiming

class SpinToAlignMovement : public AmoebaSphereMovement {
public:
    SpinToAlignMovement() = default;
    SpinToAlignMovement(const SpinToAlignMovement&) = default;

    float angleThreshold = 0.9659258f;
    engine::Vector3 axis() const { return axis_; }
    void setAxis(engine::Vector3 a) { axis_ = a; }
    bool reachedAxis() const { return reachedAxis_; }

    void StartMovement(engine::Component* scriptParam, engine::GameObject* gameObjectParam) override;
    void Update() override;

private:
    engine::Vector3 axis_{0.0f, 1.0f, 0.0f};
    bool reachedAxis_ = false;
};

class AlignAxisMovement : public AmoebaSphereMovement {
public:
    AlignAxisMovement() = default;
    AlignAxisMovement(const AlignAxisMovement&) = default;

    static constexpr float headMassMultiplier = 5, headDragMultiplier = 2, forcePingPongTime = 0.2f;
    engine::Vector3 targetAxis() const { return targetAxis_; }
    void setTargetAxis(engine::Vector3 a);
    float LastAngleToAxis() const { return lastAngleToAxis_; }

    void Update() override;
    void EndMovement() override;

private:
    void PushPair(AmoebaSphere* left, AmoebaSphere* right, engine::Vector3 a, float f, float totalMass);
    engine::Vector3 targetAxis_{0.0f, 1.0f, 0.0f};
    float lastAngleToAxis_ = 0;
};

class HeadLookAtMovement : public AmoebaSphereMovement {
public:
    HeadLookAtMovement() = default;
    HeadLookAtMovement(const HeadLookAtMovement&) = default;

    static constexpr float lookSpeed = 360;
    engine::Ref<engine::GameObject> lookAtObject;

    // One turn of at most lookSpeed × dt degrees from `rotation` toward `goal`, never past it.
    static float TurnToward(float rotation, float goal, float dt);

    void StartMovement(engine::Component* scriptParam, engine::GameObject* gameObjectParam) override;
    void EndMovement() override;
    void Update() override;
};

class CuriousHeadMovement : public AmoebaSphereMovement {
public:
    CuriousHeadMovement() = default;
    CuriousHeadMovement(const CuriousHeadMovement&) = default;

    Range::FloatRange lookDurationRange{0.5f, 1}, lookDurationTadpoleRange{0.15f, 0.25f};
    float currentLookRemain = 0;
    float currentLookTorqueSign = -1;
    engine::Vector3 currentLookDirection{0.0f};
    const Range::FloatRange& CurrentLookDurationRange();

    void StartMovement(engine::Component* scriptParam, engine::GameObject* gameObjectParam) override;
    void EndMovement() override;
    void Update() override;
};

// ---- Expressive head movements

class HeadBobMovement : public AmoebaSphereMovement {
public:
    HeadBobMovement() = default;
    HeadBobMovement(const HeadBobMovement&) = default;
    static constexpr float forceMultiplier = 2;
    Range::FloatRange moveDurationRange{0.15f, 0.25f};
    float currentMoveRemain = 0;
    float currentDirection = -1;
    void StartMovement(engine::Component* scriptParam, engine::GameObject* gameObjectParam) override;
    void EndMovement() override;
    void Update() override;
};

class ShakeHeadMovement : public AmoebaSphereMovement {
public:
    ShakeHeadMovement() = default;
    ShakeHeadMovement(const ShakeHeadMovement&) = default;
    static constexpr float singleSphereMultiplier = 0.4f;
    Range::FloatRange shakeHeadDirectionDuration{0.08f, 0.125f};
    Range::FloatRange shakeHeadDirectionTorque{25000, 30000};
    float currentRemain = 0;
    float currentTorque = 0;
    void StartMovement(engine::Component* scriptParam, engine::GameObject* gameObjectParam) override;
    void Update() override;
};

class WagTailMovement : public AmoebaSphereMovement {
public:
    WagTailMovement() = default;
    WagTailMovement(const WagTailMovement&) = default;
    float directionDuration = 0.15f;
    float forceMul = 2;
    float wagAngle = 90;
    int wagSound = 3;  // the amoeba's Happy sound; -1 plays nothing
    engine::Vector3 movementDirection{0.0f};
    engine::Vector3 initialBackward{0.0f};
    bool directionPositive = true;
    float directionRemain = 0;
    void StartMovement(engine::Component* scriptParam, engine::GameObject* gameObjectParam) override;
    void EndMovement() override;
    void Update() override;

private:
    void SetPushDirection();
};

// A fast, silent tremble of the tail.
class VibrateTailMovement : public WagTailMovement {
public:
    VibrateTailMovement() {
        directionDuration = 0.015f;
        wagSound = -1;
    }
    VibrateTailMovement(const VibrateTailMovement&) = default;
};

class BreatheMovement : public AmoebaSphereMovement {
public:
    enum class BreatheState { BreatheIn = 0, HoldIn = 1, BreatheOut = 2, HoldOut = 3 };
    BreatheMovement() = default;
    BreatheMovement(const BreatheMovement&) = default;
    Range::FloatRange breatheInDuration{1, 1.25f}, holdInDuration{0.2f, 0.3f}, breatheOutDuration{1.6f, 1.8f},
        holdOutDuration{1, 1.2f};
    Range::FloatRange breatheInTargetScale{1.2f, 1.25f}, breatheOutTargetScale{0.9f, 0.95f};
    Range::FloatRange breatheInSpeed{2.2f, 2.3f}, breatheOutSpeed{1.3f, 1.4f};
    float currentRemain = 0, currentTotal = 0, currentSpeed = 1, currentScale = 1, currentTargetScale = 1;
    BreatheState currentState = BreatheState::BreatheIn;
    // The collider radius of a body sphere `toHead` steps from the head and `toTail` from the
    // tail, at breathing scale s, for a head H = its steps to the tail / 2 and tail T likewise.
    static float ColliderRadius(float s, int toHead, int toTail, float H, float T);
    void ApplyScale(float s);
    void StartMovement(engine::Component* scriptParam, engine::GameObject* gameObjectParam) override;
    void EndMovement() override;
    void Update() override;

private:
    void Enter(BreatheState state);
};

class SniffAirMovement : public AmoebaSphereMovement {
public:
    enum class State {
        None = 0,
        StretchForward = 1,
        PokeForward = 2,
        PullBack = 3,
        RotateHead = 4,
        SwipeHead = 5
    };
    SniffAirMovement() = default;
    SniffAirMovement(const SniffAirMovement&) = default;
    State currentState = State::None;
    float currentStateTotal = 0, currentStateRemain = 0;
    Range::FloatRange wagTailRange{0.5f, 3}, waitWagTailRange{1, 8};
    float wagTailRemain = -1, waitWagTailRemain = -1;
    float numHeadSwipes = 1;
    engine::Ref<engine::GameObject> targetObject;
    float swipeHeadTorqueMul = 0.25f;
    // The swipe's triangle wave: 0, 90, 0, -90, 0 degrees over each swipe; q the place in it.
    static float SwipeAngle(float q);
    void StartMovement(engine::Component* scriptParam, engine::GameObject* gameObjectParam) override;
    void EndMovement() override;
    void Update() override;

private:
    void StartWag();
    void StopWag();
    void ChangeState();
};

// ---- Petting

class PetMovement : public AmoebaSphereMovement {
public:
    enum class PetState {
        Still = 0,
        Flatten = 1,
        StretchLengthwise = 2,
        StretchWidthwise = 3,
        WaitToEnd = 4
    };
    PetMovement() = default;
    PetMovement(const PetMovement&) = default;

    static constexpr float forceEyesClosedProb = 0.8f, headTailExtraMoveForceFactor = 0.5f, randomForce = 800,
                           stretchToCenterForce = 10;
    Range::FloatRange totalDuration{2, 3.5f}, totalShortDuration{0.5f, 0.5f};
    float totalRemain = 0;
    Range::FloatRange waitToEndDuration{1, 1.5f}, waitToEndRestoreDuration{0.4f, 1};
    float waitToEndRestoreRemain = -1;
    PetState currentState = PetState::Still;
    bool initialForceEyesClose = false, initialAnchorsFixed = false;
    Range::FloatRange stateDuration{0.5f, 1}, stillDuration{0.15f, 0.25f}, moveForce{500, 800};
    float currentRemain = 0, currentMoveForce = 0;
    float randomForcesAngle = 0, randomForcesDelta = 0.5235988f;
    Range::FloatRange randomForcesDuration{0.05f, 0.1f};
    float randomForcesRemain = 0;
    static const std::map<std::string, float, std::less<>>& awardUnitsPerSecond();

    void ExtendDuration(bool longDuration);
    void BeginWaitToEndState() { EnterState(PetState::WaitToEnd); }
    bool ShouldContinueUpdate() override { return enabled(); }
    void StartMovement(engine::Component* scriptParam, engine::GameObject* gameObjectParam) override;
    void EndMovement() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void EnterState(PetState state);
    void Squeeze(bool lengthwise);
    // The amoeba's eyes, held closed or let open (the master eye leads the others).
    void ForceEyesClosed(bool closed);
    bool IsForceEyesClosed();
    bool everStarted_ = false;
};

// ---- Dancing

// What a dance reads of the music it dances to (the boombox toy).
class DanceMusicSource {
public:
    virtual ~DanceMusicSource() = default;
    virtual float CurrentRMSVolume() const = 0;
    virtual bool IsAfterFinalEmphasis() const = 0;
    virtual Range::FloatRange VolumeForMovementRange() const = 0;
};

class DanceMovement : public AmoebaSphereMovement {
public:
    DanceMovement() = default;
    DanceMovement(const DanceMovement&) = default;

    static constexpr float musicStartingTorque = 40000, musicForceMultiplier = 0.0038461538f,
                           musicAdditionalDirectionalForceMultiplier = 0.06f;
    DanceMusicSource* musicItem = nullptr;
    engine::Ref<engine::Component> musicComponent;  // keeps the music's liveness
    float danceForce = 0, danceForceSpeed = 100000;
    Range::FloatRange defaultVolumeForMovementRange{0.19f, 0.2f};
    float volumeForMovement = 0;
    bool volumeInMovementRange = false;
    float danceMusicTorqueDirection = 1;
    Range::FloatRange noMusicDanceCycleDuration{0.15f, 0.4f};
    float noMusicDanceCycleRemain = -1;
    float averageRunningVolume = 0, currentVolumeWeight = 0.5f, previousVolume = -1;
    float framesConsecPositiveSlope = 0, framesConsecNegativeSlope = 0, framesPositiveSlope = 0,
          framesNegativeSlope = 0;
    float applyForce = 0;
    int beats = 0;  // beats taken since the start

    // The twist of one frame for appendage rigidity r, mass m and kick k in direction d.
    static float TwistTorque(float rigidity, float totalMass, float kick, float direction) {
        return (rigidity * 0.5f + 0.5f) * totalMass * kick * direction * musicForceMultiplier;
    }
    void StartMovement(engine::Component* scriptParam, engine::GameObject* gameObjectParam) override;
    void Update() override;
    void FixedUpdate() override;

private:
    DanceMusicSource* Music() const { return musicComponent.get() ? musicItem : nullptr; }
    bool FastTest(float loudness);
};

namespace movement_detail {
void LogBrokenRing();
}

template <class Fn>
void ForEachBodySphere(AmoebaSphere* head, int numberOfSpheres, Fn&& fn) {
    if (!head) return;
    AmoebaSphere* sphere = head;
    for (int step = 0; step < std::max(numberOfSpheres, 1); ++step) {
        AmoebaSphere* next = sphere->nextBodySphere.get();
        fn(*sphere);
        if (next == head) return;
        if (!next) break;
        sphere = next;
    }
    if (numberOfSpheres <= 1 && !sphere->nextBodySphere.get()) return;  // a lone sphere has no ring
    movement_detail::LogBrokenRing();
}
