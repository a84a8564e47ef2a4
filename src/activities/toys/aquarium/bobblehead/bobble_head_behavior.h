#pragma once
// "Bobble Head": the amoeba crawls to its side of the figure, sets itself a short way off, jabs
// its head into the figure's head, pulls back, and jabs again or backs off and sets itself again,
// until its play time runs out: 15 s to reach the figure, then 5 to 15 s of play.

#include <memory>
#include <vector>

#include "activities/toys/aquarium/bobblehead/bobble_head_item.h"
#include "base/geometry/float_range.h"
#include "engine/core/object.h"
#include "world/amoeba/behaviour/amoeba_sphere_movement.h"
#include "world/amoeba/behaviour/base_behavior.h"
#include "world/enclosure/enclosure.h"

class BobbleHeadBehavior : public BaseBehavior, public Enclosure::ChangeListener {
public:
    using FloatRange = Range::FloatRange;
    enum class BobbleState : int {
        MoveToBobble = 0,
        PreparePosition = 1,
        PokeForward = 2,
        PullBackward = 3,
        MoveBackward = 4
    };

    static constexpr float durationToReachBobble = 15;
    static constexpr float sqrDistanceToTarget = 25;
    static constexpr float pokeForwardAfterPullbackProb = 0.5f;

    explicit BobbleHeadBehavior(BehaviorManager& manager);

    std::vector<engine::Ref<BobbleHeadItem>> allBobbleHeads;
    engine::Ref<BobbleHeadItem> bobbleHead;
    BackupMovement* backupMovement = nullptr;
    BobbleState currentState = BobbleState::MoveToBobble;
    float currentRemain = 0;
    float physicalAbility = 0;
    float pokeForwardForce = 0;
    FloatRange pokeForwardForceMin{2.0f, 5.0f};
    FloatRange pokeForwardForceMax{3.0f, 6.0f};
    FloatRange pokeForwardDuration{0.5f, 0.8f};
    FloatRange pullBackwardDuration{0.3f, 0.5f};
    FloatRange pokeForwardOvershootDuration{0.05f, 0.1f};
    bool hasHitHeadDuringPokeForward = false;
    FloatRange durationToPlayWithBobble{5.0f, 15.0f};
    FloatRange backupDuration{1.0f, 1.5f};
    bool hadFirstPokeForwardAfterPreparePosition = false;

    static const SelectionWeights& selectionWeightsTable();
    static const StateUnits& awardUnitsPerSecondTable();

    void BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) override;
    void EndBehavior() override;
    void Update() override;
    float GetSelectionWeight() override;
    bool IsHighPriority() override { return false; }
    bool HandleTouchDown(TouchHandler::TouchInfo& /*info*/) override { return false; }
    void Shutdown() override;
    void HandleSphereCollision(AmoebaSphere& originatingSphere, const engine::Collision2D& collision,
                               bool onMainBody, bool collisionEnter) override;
    void EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) override;

    void StartState(BobbleState state);
    void UpdateCurrentState();
    void PathFinderIgnoreHead();
    void PathFinderRestoreHead();

private:
    void MoveHeadTo(engine::Vector3 target);
};
