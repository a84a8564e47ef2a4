#pragma once
// "2048": an amoeba plays the 2048 board on its own. It walks its head to a free side of the
// board, lines its body up with the board and then plays swipe after swipe: it winds its head
// back, flicks it across the board, and the board slides in the direction the move search chose.
// The swipe itself is only for show; the direction never depends on where the head went. Up to
// three amoebas share a board with the player, one per side; after a player's action they may not
// slide for 10 s, and one that cannot slide for 8 s leaves. A session lasts 30 to 45 s.

#include <memory>
#include <vector>

#include "activities/toys/boardgames/two048_item.h"
#include "base/geometry/float_range.h"
#include "engine/core/object.h"
#include "world/amoeba/behaviour/amoeba_sphere_movement.h"
#include "world/amoeba/behaviour/base_behavior.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/enclosure/enclosure.h"

class Two048Behavior : public BaseBehavior, public Enclosure::ChangeListener {
public:
    enum class GameState {
        Approach = 0,
        PlayPosition = 1,
        WaitForTurn = 2,
        BackupToGoodPosition = 3,
        PrepareSwipe = 4,
        OppositeSwipe = 5,
        Swipe = 6
    };
    using FloatRange = Range::FloatRange;
    using LocalMovement = AmoebaSphere::LocalMovement;

    explicit Two048Behavior(BehaviorManager& manager);

    std::vector<engine::Ref<Two048Item>> allBoards;
    engine::Ref<BackupMovement> backupMovement;
    std::vector<LocalMovement> celebrationMovements{LocalMovement::Dance, LocalMovement::HeadBob,
                                                    LocalMovement::CuriousHead, LocalMovement::WagTail};
    FloatRange maxPlayDuration{30, 45};
    float playRemain = 0;
    GameState currentState = GameState::Approach;
    float currentRemain = 0;
    engine::Ref<Two048Item> currentBoard;
    FloatRange slideDuration{0.1f, 0.2f};
    FloatRange prepareSwipeDuration{0.5f, 1};
    Two048Item::SlideDirection slideDirection = Two048Item::SlideDirection::None;
    FloatRange celebrateWaitForTurnDuration{3, 6};
    float celebrateRemain = -1;
    bool isMovingToSmallArea = false;

    static constexpr float allowableBodyAxisDeviation = 70;
    static constexpr float maxWaitForTurnDuration = 8;
    static constexpr float sqrDistanceForTarget = 25;

    static const SelectionWeights& selectionWeightsTable();
    static const StateUnits& awardUnitsPerSecondTable();

    void BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) override;
    void EndBehavior() override;
    void Update() override;
    float GetSelectionWeight() override;
    bool IsHighPriority() override { return false; }
    void Shutdown() override;
    void EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) override;

    void StartState(GameState state);
    void StartCelebration(const FloatRange& duration, bool lookAtBoard);

private:
    void MoveHeadTowards(const engine::Vector3& target);
    bool Reached(const engine::Vector3& target) const;
    void StepState(Two048Item& board, AmoebaMaker& amoeba);
    void StepPrepareSwipe(Two048Item& board, AmoebaMaker& amoeba);
    void MoveHeadToAxis(Two048Item& board, AmoebaMaker& amoeba);
    void StartBackup(Two048Item& board, AmoebaMaker& amoeba);
    engine::Vector2 SlideVector() const;
    float MovementForce() const;

    bool listening = false;
};
