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

#include "activities/toys/boardgames/two_seat_board_behavior.h"
#include "base/geometry/float_range.h"
#include "engine/core/object.h"
#include "world/amoeba/behaviour/base_behavior.h"
#include "world/enclosure/enclosure.h"

class TicTacToeItem;

class TicTacToeBehavior : public TwoSeatBoardBehavior<TicTacToeItem> {
public:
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

    static constexpr float maxDurationToWaitForTurn = 15.0f;
    static constexpr std::string_view skillID = "tictactoe";

    explicit TicTacToeBehavior(BehaviorManager& manager);

    TicTacToeState currentState = TicTacToeState::Approach;

    static const SelectionWeights& selectionWeightsTable();
    static const StateUnits& awardUnitsPerSecondTable();

    void BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) override;
    void EndBehavior() override;
    void Update() override;
    float GetSelectionWeight() override;
    void Shutdown() override;
    void EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) override;

    void StartState(TicTacToeState state);
    void UpdateCurrentState();
    void GameFinished(TicTacToeItem& board);
    using BaseBehavior::GetSkillLevel;
    float GetSkillLevel() const;
    void AdjustSkill(bool win, bool tie);

private:
    void StepMakeMark();
};
