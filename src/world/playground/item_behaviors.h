/*
 * Declares two families of behaviour that share a few conventions. The explorers inherit one state
 * machine from ExploreItemBehavior and change which candidates it accepts or how its target is
 * found, while the two chases each keep their own state. Several timers use a negative value for
 * "not running", so zero still counts as active. Objects that may vanish are held through
 * engine::Ref and tested for null at each use.
 */
#pragma once
// The behaviours of the amoebas around the playground's items: exploring an item, another amoeba
// or a zork, and chasing balls and flying visitors. They run on the amoeba's generic behaviour
// base; ItemBehaviors::Register puts each class into its row of the behaviour catalogue at program
// start, and the manager then makes one of each per amoeba.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/geometry/float_range.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "world/amoeba/behaviour/generic_behaviors.h"
#include "world/enclosure/enclosure.h"
#include "world/playground/flying_playground_item.h"
#include "world/playground/playground_item.h"

class AmoebaController;
class AmoebaSphere;
class BallItem;

// ---- Exploring

class ExploreItemBehavior : public GenericBehavior, public Enclosure::ChangeListener {
public:
    enum class State { Sniffing = 0, MovingToward = 1, Circling = 2 };

    // The distance steps are added to the target's radius. The force constants allow four recoils
    // from the default start, since each contact takes off 0.5 and anything under 1.5 is refused.
    static constexpr float startingDistance = 15, stepDelta = 10, finalDistance = 0, maxExtraDistance = 20,
                           jumpBackDuration = 0.2f, defaultStartingJumpBackForce = 3.5f,
                           jumpBackForceDelta = 0.5f, endingJumpBackForce = 1.5f;
    static constexpr float closeInProbability = 0.75f;

    explicit ExploreItemBehavior(BehaviorManager& manager);

    // Stands in for the containing radius when the target is not a PlaygroundItem;
    // ExploreAmoebaBehavior overwrites it on each running Update.
    float nonPlaygroundItemRadius = 10;
    // Must not change during a run, because the start and the end both consult it to add and
    // remove the in-use mark.
    bool addToInUseList = false;
    std::vector<engine::Ref<PlaygroundItem>> allItems;
    engine::Ref<PlaygroundItem> targetItem;
    // Set for both kinds of target, whereas targetItem stays null for a plain game object.
    // Movement and distance tests therefore use this one.
    engine::Ref<engine::Transform> targetTransform;
    State currentState = State::Sniffing;
    Range::FloatRange exploreDurationRange{15, 35};
    float exploreDuration = 0;
    bool circleClockwise = false;
    Range::FloatRange circleDurationRange{2, 4};
    float circleDuration = 0;
    // Time left in the present phase, shared by circling and sniffing, which each draw it anew on
    // entry.
    float stepRemain = 0;
    Range::FloatRange stepDurationRange{2, 4};
    float currentDistanceStep = startingDistance;
    float jumpBackRemain = -1;
    // Kept apart from jumpBackForce so that every run can start from full force after the previous
    // one has worn it down.
    float startingJumpBackForce = defaultStartingJumpBackForce;
    float jumpBackForce = defaultStartingJumpBackForce;
    bool hasHadFirstInteraction = false;
    // While this is zero or more, the state machine stands still and sniffing follows when it runs
    // out.
    float restartSniffRemain = -1;
    Range::FloatRange restartSniffRange{1, 2};

    static const SelectionWeights& classSelectionWeights();
    static const StateUnits& classAwardUnits();

    void BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) override;
    void EndBehavior() override;
    void Update() override;
    float GetSelectionWeight() override;
    void HandleSphereCollision(AmoebaSphere& originatingSphere, const engine::Collision2D& collision,
                               bool onMainBody, bool collisionEnter) override;
    bool IsHighPriority() override { return false; }
    void Shutdown() override;
    void EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) override;

    float TargetRadius() const;
    int LiveCandidateCount() const;

protected:
    // Whether the enclosure's item is a candidate of this explorer.
    virtual bool IsCandidate(PlaygroundItem& item) const { return item.IsExplorable(); }
    void FillCandidates();
    // The item start after the base start: the target, the record, the first step.
    void StartExploring();
    void MoveToTarget(bool advanceStep);
    void CircleTarget();
    void StartSniffing();
    void FirstInteraction();
    engine::Vector3 TargetPosition() const;
};

// Uses the other amoeba's head as a plain transform target. The recoil softens with friendliness,
// and the visit may be returned by the other side.
class ExploreAmoebaBehavior : public ExploreItemBehavior {
public:
    static constexpr float friendlinessWeightForJumpBack = 0.75f, reciprocateProbability = 0.25f;

    explicit ExploreAmoebaBehavior(BehaviorManager& manager);

    engine::Ref<AmoebaController> otherAmoeba;
    // A negative value turns off the wall test in HandleSphereCollision.
    int wallLayer = -1;

    static const SelectionWeights& classSelectionWeights();
    static const StateUnits& classAwardUnits();

    void BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) override;
    void EndBehavior() override;
    void Update() override;
    float GetSelectionWeight() override;
    void HandleSphereCollision(AmoebaSphere& originatingSphere, const engine::Collision2D& collision,
                               bool onMainBody, bool collisionEnter) override;
};

class ExploreZorkBehavior : public ExploreItemBehavior {
public:
    explicit ExploreZorkBehavior(BehaviorManager& manager);

protected:
    bool IsCandidate(PlaygroundItem& item) const override;
};

// ---- Chases

class ChaseBallBehavior : public GenericBehavior, public Enclosure::ChangeListener {
public:
    static constexpr float applyMultiplierIfLastInteractionBelow = 5, pullbackForce = 100,
                           stopProbability = 0.2f, maxDuration = 15, minNextMoveToBall = 0.2f,
                           maxNextMoveToBall = 0.4f;
    static constexpr int minBallPokes = 3;

    explicit ChaseBallBehavior(BehaviorManager& manager);

    std::vector<engine::Ref<BallItem>> balls;
    engine::Ref<BallItem> currentBall;
    int numBallPokes = 0;
    // Zero or more is the run time at which to seek the ball again; negative means the head is
    // seeking it now.
    float nextMoveToBall = -1;

    static const SelectionWeights& classSelectionWeights();
    static const StateUnits& classAwardUnits();

    void BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) override;
    void EndBehavior() override;
    void Update() override;
    float GetSelectionWeight() override;
    void HandleSphereCollision(AmoebaSphere& originatingSphere, const engine::Collision2D& collision,
                               bool onMainBody, bool collisionEnter) override;
    // True while the ball is being touched, so the answer can change in the middle of a run.
    bool IsHighPriority() override;
    void Shutdown() override;
    void EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) override;
};

class ChaseFlyingBehavior : public GenericBehavior, public FlyingPlaygroundItemManager::FlyingChangeListener {
public:
    // ChasingItem and StationaryNearItem alternate with distance. ItemDisappeared is final: from
    // there the run can just end.
    enum class ChaseState { ChasingItem = 0, StationaryNearItem = 1, ItemDisappeared = 2 };
    static constexpr float targetRotationPerFrame = 5.39892f, targetOffsetDistance = 10,
                           distSqrToStopNearItem = 25, targetEdgePadding = 25, startExcitedAudioProb = 0.8f;

    explicit ChaseFlyingBehavior(BehaviorManager& manager);

    engine::Ref<FlyingPlaygroundItem> currentItem;
    bool stationaryWhenNear = true;
    ChaseState currentState = ChaseState::ChasingItem;
    Range::FloatRange chaseDuration{15, 30};
    // Limits the run in every state, so it can also cut short the wait after the item has
    // vanished.
    float chaseRemain = 0;
    float currentRemain = -1;
    engine::Quaternion rotation;
    // A unit direction that is turned every chasing frame and scaled by targetOffsetDistance,
    // which puts the target point on a circle of radius 10 around the item. It is not reset
    // between runs.
    engine::Vector3 targetOffset{1, 0, 0};
    Range::FloatRange itemDisappearedWaitDuration{1, 3};
    engine::Vector2 bottomLeft{0.0f}, topRight{0.0f};
    Range::FloatRange excitedAudioDuration{0, 5};
    float excitedAudioRemain = -1;

    static const SelectionWeights& classSelectionWeights();
    static const StateUnits& classAwardUnits();

    void BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) override;
    void EndBehavior() override;
    void Update() override;
    float GetSelectionWeight() override;
    void Shutdown() override;
    void FlyingItemAdded(FlyingPlaygroundItem*) override {}
    void FlyingItemRemoved(FlyingPlaygroundItem* item) override;
    // The null test is needed because a null argument would otherwise match an empty currentItem.
    bool IsChasingItem(const FlyingPlaygroundItem* item) const { return item && item == currentItem.get(); }
    void StartState(ChaseState state);
    engine::Vector3 CurrentTargetPosition() const;

private:
    engine::Vector3 AmoebaCentre() const;
    engine::Ref<FlyingPlaygroundItemManager> flyingItems;
};

namespace ItemBehaviors {
// Puts the behaviours above into their rows of the behaviour catalogue.
void Register();
}  // namespace ItemBehaviors
