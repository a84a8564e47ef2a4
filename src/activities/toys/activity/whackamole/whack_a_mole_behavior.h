#pragma once
// "Whack-A-Mole": the amoeba crawls to the side of the board that its mole group faces, steps up
// to the holes, turns towards them and, while a game runs, pokes rising and standing moles with
// its head, pulling back after each poke. After a game it sometimes asks for another; otherwise,
// or when nothing happens for a while, it backs away and leaves.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/geometry/float_range.h"
#include "engine/core/object.h"
#include "world/amoeba/behaviour/base_behavior.h"
#include "world/enclosure/enclosure.h"

class WhackAMoleItem;
class AlignAxisMovement;
class BackupMovement;

class WhackAMoleBehavior : public BaseBehavior, public Enclosure::ChangeListener {
public:
    using FloatRange = Range::FloatRange;
    enum class WhackAMoleState : int {
        Approach = 0,
        PlayPosition = 1,
        WaitForMole = 2,
        PokeForward = 3,
        PullBackward = 4,
        BackupAndEnd = 5
    };

    static constexpr float startNewGameProb = 0.2f;
    static constexpr float sqrDistanceForTarget = 25.0f;
    static constexpr float waigTailProbability = 0.5f;
    static constexpr float maxPokeForwardDuration = 0.5f;
    static constexpr float backupAndEndDuration = 3.0f;
    static constexpr float waitForMoleFirstGameDuration = 5.0f;
    static constexpr float waitForMoleDuration = 10.0f;
    static constexpr float offAxisAngle = 60.0f;
    static constexpr float alignedAngle = 20.0f;

    explicit WhackAMoleBehavior(BehaviorManager& manager);

    std::vector<engine::Ref<WhackAMoleItem>> allBoards;
    engine::Ref<WhackAMoleItem> currentBoard;
    WhackAMoleState currentState = WhackAMoleState::Approach;
    float currentRemain = 0;
    int64_t gameNumber = -1;
    bool isFirstGame = false;
    float wagTailRemain = 0;
    engine::Ref<BackupMovement> backupMovement;
    engine::Ref<AlignAxisMovement> axisMovement;
    FloatRange minPullBackwardForPoking{0.25f, 0.4f};
    FloatRange wagTailDuration{1.0f, 2.5f};
    // Set once the draw after a game has been made, until the next state is entered.
    bool newGameDrawMade = false;
    // The uniform draw in 0..1 of the new game and the tail wag (the engine's by default).
    std::function<float()> randomValue;

    static const SelectionWeights& selectionWeightsTable();
    static const StateUnits& awardUnitsPerSecondTable();

    bool IsReadyToStart() const { return IsRunning() && currentState == WhackAMoleState::WaitForMole; }

    void BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) override;
    void EndBehavior() override;
    void Update() override;
    float GetSelectionWeight() override;
    bool IsHighPriority() override { return true; }
    void Shutdown() override;
    void EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) override;

    void StartState(WhackAMoleState state);
    void UpdateCurrentState();
    bool EndAlignAxisIfRequired();

private:
    void StartWagTail();
    void EndWagTail();
    void StartAlignAxis();
    void StartBackup();
    void StopBackup();
    void RefreshBackupTarget();
    void LookAtBoard();
    void UpdateWaitForMole();
    float Draw();
};
