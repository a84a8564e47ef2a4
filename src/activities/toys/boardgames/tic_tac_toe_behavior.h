#pragma once
// "TicTacToe": an amoeba plays the tic-tac-toe board. The board decides the game; the behaviour
// only moves the body: it walks the head to the amoeba's side, waits for its turn looking at the
// board, pokes the chosen cell, backs off, dances after a win, then plays again, waits for the
// user to restart or leaves. Started by a tap on the board (against the user) or chosen by the
// amoeba itself, which then invites a second amoeba.

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "base/geometry/float_range.h"
#include "engine/core/object.h"
#include "world/amoeba/behaviour/base_behavior.h"
#include "world/enclosure/enclosure.h"

class TicTacToeItem;

class TicTacToeBehavior : public BaseBehavior, public Enclosure::ChangeListener {
public:
    using FloatRange = Range::FloatRange;
    enum class TicTacToeState : int {
        Approach = 0,
        PlayPosition = 1,
        WaitForTurn = 2,
        MoveTowardMark = 3,
        MakeMark = 4,
        BackupAfterTurn = 5,
        WaitToEnd = 6,
        WaitForUserRestart = 7
    };

    static constexpr float waitForUserRestartDuration = 5.0f;
    static constexpr float movementWhileWaitingProb = 0.5f;
    static constexpr float maxDurationToWaitForTurn = 15.0f;
    static constexpr float sqrDistanceForTarget = 25.0f;
    static constexpr float sqrDistanceForMark = 16.0f;
    static constexpr float skillAdjustFactor = 0.2f;
    static constexpr float startingSkill = 0.25f;
    static constexpr std::string_view skillID = "tictactoe";

    explicit TicTacToeBehavior(BehaviorManager& manager);

    std::vector<engine::Ref<TicTacToeItem>> allBoards;
    TicTacToeState currentState = TicTacToeState::Approach;
    float currentRemain = 0;
    FloatRange waitToEndDuration{1.0f, 1.5f};
    engine::Ref<TicTacToeItem> currentBoard;
    bool isAgainstOtherAmoeba = false;
    std::optional<engine::Vector3> madeMarkPosition;
    bool endBehaviorWhenReady = false;
    bool restartGameWhenReady = false;
    bool waitForUserRestartWhenReady = false;
    FloatRange danceDuration{3.0f, 6.0f};
    float danceRemain = 0;
    FloatRange pullBackBeforeMarkDuration{0.1f, 0.2f};
    FloatRange pullBackAfterMarkDuration{0.2f, 0.35f};
    float continueGameProb = 0.5f;
    FloatRange winAdjustRange{-0.1f, -0.2f};
    FloatRange loseAdjustRange{0.1f, 0.2f};
    FloatRange tieAdjustRange{-0.175f, 0.1f};

    static const SelectionWeights& selectionWeightsTable();
    static const StateUnits& awardUnitsPerSecondTable();

    void BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) override;
    void EndBehavior() override;
    void Update() override;
    float GetSelectionWeight() override;
    bool IsHighPriority() override { return true; }
    void Shutdown() override;
    void EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) override;

    void StartState(TicTacToeState state);
    void UpdateCurrentState();
    void GameFinished(TicTacToeItem& board);
    using BaseBehavior::GetSkillLevel;
    float GetSkillLevel() const;
    void AdjustSkill(bool win, bool tie);

    // The amoeba invited to the other seat, until it has taken it.
    engine::Ref<AmoebaMaker> invitedPartner;

private:
    void StepMakeMark();
};
