#pragma once
// "Card Match": an amoeba plays the card match board, the twin of the tic-tac-toe behaviour. The
// board chooses the amoeba's two cards; the behaviour walks the head to the amoeba's side, pokes
// the first card, waits, pokes the second, backs off, dances after a win, then plays again, waits
// for the user to restart or leaves.

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "activities/toys/boardgames/two_seat_board_behavior.h"
#include "base/geometry/float_range.h"
#include "engine/core/date_time.h"
#include "engine/core/object.h"
#include "world/amoeba/behaviour/base_behavior.h"
#include "world/enclosure/enclosure.h"

class CardMatchItem;

class CardMatchBehavior : public TwoSeatBoardBehavior<CardMatchItem> {
public:
    enum class CardMatchState : int {
        Approach = 0,
        PlayPosition = 1,
        WaitForTurn = 2,
        MoveTowardMark = 3,
        MakeMark = 4,
        BackupAfterTurn = 5,
        WaitToEnd = 6,
        WaitForUserRestart = 7,
        WaitForNextFlip = 8
    };

    static constexpr float maxNoUserInteractionDuration = 15.0f;
    static constexpr std::string_view skillID = "cardmatch";

    explicit CardMatchBehavior(BehaviorManager& manager);

    CardMatchState currentState = CardMatchState::Approach;
    FloatRange waitForRestartDuration{2.0f, 3.0f};
    engine::DateTime waitForTurnStart = engine::DateTime::MinValue();

    static const SelectionWeights& selectionWeightsTable();
    static const StateUnits& awardUnitsPerSecondTable();

    void BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) override;
    void EndBehavior() override;
    void Update() override;
    float GetSelectionWeight() override;
    void Shutdown() override;
    void EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) override;

    void StartState(CardMatchState state);
    void UpdateCurrentState();
    void GameFinished(CardMatchItem& board);
    using BaseBehavior::GetSkillLevel;
    float GetSkillLevel() const;
    void AdjustSkill(bool win, bool tie);

private:
    void StepMakeMark();
};
