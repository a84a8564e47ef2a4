#pragma once
// The generic behaviours of the amoeba: following another amoeba, poking heads, the two escapes
// and the puff, and the shared base of every generic behaviour (the behaviours around the
// playground's items, world/playground/item_behaviors.h, run on it too). Each runs on the
// behaviour base; the manager makes one of each per amoeba.
//
// Draws of chance go through the manager's random source, so that tests can set them.
// Behaviours that end at a wall-clock time also end once their run time passes the drawn length,
// so a device clock set back cannot stretch a run.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/geometry/float_range.h"
#include "engine/core/date_time.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "world/amoeba/behaviour/base_behavior.h"
#include "world/amoeba/behaviour/behavior_manager.h"

class AmoebaController;
class AmoebaMaker;
class AmoebaSphere;

// Draws and plane helpers that the generic behaviours share.
class GenericBehavior : public BaseBehavior {
public:
    using BaseBehavior::BaseBehavior;

    // The young amoeba's weight factor (ChildSelectionWeightFactor): the factor at the first
    // sphere count, falling linearly to 1 at the last.
    static constexpr float childSelectionWeightMul = 50;
    static constexpr int childSpheresStart = 1, childSpheresEnd = 9;

protected:
    float Draw(float a, float b) const { return behaviorManager.RandomRangeForChoice(a, b); }
    float Draw(const Range::FloatRange& range) const { return Draw(range.a, range.b); }
    float Draw01() const { return Draw(0, 1); }
    // A whole number in 0..count-1 (0 for a count below 1).
    int DrawIndex(int count) const;
    AmoebaSphere* head() const { return headSphere(); }
    // A wall-clock end that a run-time length also bounds.
    void StartTimedRun(float seconds);
    bool TimedRunOver() const;

    engine::DateTime endTime;
    float runLength = 0;
};

// The weight factor of a young amoeba: 50 at one sphere, falling linearly to 1 at nine or more.
float ChildSelectionWeightFactor(int numberOfSpheres);

// ---- Following

class FollowAmoebaBehavior : public GenericBehavior {
public:
    enum class FollowState { None = 0, Follow = 1, Watch = 2 };
    static constexpr float curiousHeadProb = 0.5f, maxFollowAngle = 90, childSelectionWeightMul = 50,
                           reciprocateProbability = 0.25f, closeBehindDistanceSqr = 100, watchPull = 0.05f;
    static constexpr int childSpheresStart = 1, childSpheresEnd = 9;

    explicit FollowAmoebaBehavior(BehaviorManager& manager);

    FollowState currentState = FollowState::None;
    float currentRemain = 0;
    Range::FloatRange followDuration{10, 20};
    Range::FloatRange watchDuration{3, 4};
    engine::Ref<AmoebaMaker> otherAmoeba;
    float followAngle = 0;
    Range::FloatRange followAngleSpeedRange{30, 60};
    float followAngleSpeed = 0;
    Range::FloatRange totalDuration{15, 30};

    static const SelectionWeights& classSelectionWeights();
    static const StateUnits& classAwardUnits();

    void BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) override;
    void EndBehavior() override;
    void Update() override;
    float GetSelectionWeight() override;
    bool IsHighPriority() override { return false; }
    void StartState(FollowState state);
    // The point behind the other amoeba's tail that the head heads for.
    engine::Vector3 FollowTarget() const;
};

// ---- Head to head

class HeadToHeadBehavior : public GenericBehavior {
public:
    static constexpr int minSpheresForPoking = 5;

    explicit HeadToHeadBehavior(BehaviorManager& manager);

    float minStopSeekingDuration = 0.01f, maxStopSeekingDuration = 0.02f;
    float minDuration = 4, maxDuration = 8;
    float pokeForceMultiplier = 1;
    float minTimeToNextPoke = 0.2f, maxTimeToNextPoke = 0.7f;
    bool usePullbackForce = false;
    float pullbackForce = 200;
    float stopSeekingRemain = -1;
    engine::Ref<AmoebaController> otherAmoeba;
    float nextPokeTime = -1;
    bool hasFirstHit = false;

    void BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) override;
    void EndBehavior() override;
    void Update() override;
    float GetSelectionWeight() override;
    void HandleSphereCollision(AmoebaSphere& originatingSphere, const engine::Collision2D& collision,
                               bool onMainBody, bool collisionEnter) override;
    virtual engine::Vector3 GetTargetOffset() { return engine::Vector3(0.0f); }
    virtual void HandleFirstCollisionWithOtherAmoeba() {}

    const engine::DateTime& EndTime() const { return endTime; }

protected:
    void MoveHeadBackwards();
    AmoebaSphere* OtherHead() const;
};

class PokeAmoebaBehavior : public HeadToHeadBehavior {
public:
    explicit PokeAmoebaBehavior(BehaviorManager& manager);

    static const SelectionWeights& classSelectionWeights();
    static const StateUnits& classAwardUnits();

    float GetSelectionWeight() override;
    engine::Vector3 GetTargetOffset() override { return engine::Vector3(0.0f); }
    void HandleFirstCollisionWithOtherAmoeba() override { StartAwardingStateUnits(); }
};

// ---- Escapes and puff

class LungeEscapeBehavior : public GenericBehavior {
public:
    static constexpr int minimumNumberOfSpheres = 4;
    static constexpr float minDuration = 10, maxDuration = 15, maxSqrVelocityForStuck = 1800,
                           minLungeDurationForStuck = 0.15f, pullBackDuration = 0.5f,
                           lungeForwardDuration = 1.5f, firstLungeForce = 500, additionalLungeForce = 1000,
                           maxLungeForce = 1500, pullBackForce = 200, overshootMinDuration = 0.1f,
                           overshootMaxDuration = 0.2f;

    explicit LungeEscapeBehavior(BehaviorManager& manager);

    std::vector<engine::Ref<AmoebaSphere>> movingSpheres;
    float timeRemainToGiveUp = 0;
    float timeUntilSwitchDirections = -1;
    bool movingForward = false;
    engine::Vector3 lungeDirection{0.0f};
    int numberOfLunges = 0;
    float overshootRemain = -1;

    static const StateUnits& classAwardUnits();

    void BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) override;
    void EndBehavior() override;
    void Update() override;
    float GetSelectionWeight() override;
    void HandleSphereCollision(AmoebaSphere&, const engine::Collision2D&, bool, bool) override {}
    void Lunge(bool forward);
};

class BackupEscapeBehavior : public GenericBehavior {
public:
    static constexpr float minDuration = 2.5f, maxDuration = 3.5f, backupDistance = 40,
                           directionPerpendicularOffset = 1;

    explicit BackupEscapeBehavior(BehaviorManager& manager);

    static const StateUnits& classAwardUnits();
    const engine::DateTime& EndTime() const { return endTime; }

    void BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) override;
    void EndBehavior() override;
    void Update() override;
    float GetSelectionWeight() override { return BehaviorWeights::EscapeUnlikely; }
    void HandleSphereCollision(AmoebaSphere&, const engine::Collision2D&, bool, bool) override {}
    // The point the head backs up to, from where it stands; none when no direction is known.
    std::optional<engine::Vector3> BackupTarget(float u) const;
};

class PuffBehavior : public GenericBehavior {
public:
    static constexpr float minDuration = 3, maxDuration = 6;

    explicit PuffBehavior(BehaviorManager& manager);

    static const SelectionWeights& classSelectionWeights();
    static const StateUnits& classAwardUnits();
    const engine::DateTime& EndTime() const { return endTime; }

    void BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) override;
    void EndBehavior() override;
    void Update() override;
    float GetSelectionWeight() override { return CalculateCurrentSelectionWeight(); }
    void BeginPuff(bool puff);
};
