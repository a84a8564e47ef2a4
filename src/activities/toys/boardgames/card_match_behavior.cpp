/*
 * Runs an amoeba's side of a card match game as a state machine. BeginBehavior takes a seat and
 * enters Approach; after that each Update of a running behaviour goes to UpdateCurrentState, which
 * decides when to move on, while StartState does the entry work of the state it is given. The
 * usual round goes from WaitForTurn through MoveTowardMark and MakeMark, with WaitForNextFlip
 * before the second card, to BackupAfterTurn and back. GameFinished settles skill and dancing,
 * then the shared helpers choose what follows. The timed states share currentRemain, so StartState
 * must set it before the countdown in UpdateCurrentState reads it.
 */
#include "activities/toys/boardgames/card_match_behavior.h"

#include <algorithm>
#include <string>
#include <typeindex>
#include <typeinfo>

#include "activities/toys/boardgames/card_match_item.h"
#include "activities/toys/boardgames/two_seat_board_play.h"
#include "engine/core/log.h"
#include "engine/core/number_format.h"
#include "engine/core/time.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/life/amoeba_traits.h"

namespace play = two_seat_board_play;
using State = CardMatchBehavior::CardMatchState;
using BoardState = CardMatchItem::GameState;
using Movement = AmoebaSphere::LocalMovement;

namespace {

const char* StateName(State state) {
    // The order must follow the numeric values of CardMatchState, 0 to 8, because the state is
    // used directly as the index. A new state needs a name here and a higher bound in the check
    // below.
    static const char* names[] = {"Approach",       "PlayPosition",       "WaitForTurn",
                                  "MoveTowardMark", "MakeMark",           "BackupAfterTurn",
                                  "WaitToEnd",      "WaitForUserRestart", "WaitForNextFlip"};
    const int index = int(state);
    return index >= 0 && index < 9 ? names[index] : "Unknown";
}

}  // namespace

const CardMatchBehavior::SelectionWeights& CardMatchBehavior::selectionWeightsTable() {
    return play::SelectionWeights();
}

const CardMatchBehavior::StateUnits& CardMatchBehavior::awardUnitsPerSecondTable() {
    return play::AwardUnitsPerSecond();
}

CardMatchBehavior::CardMatchBehavior(BehaviorManager& manager) : TwoSeatBoardBehavior(manager) {
    SetBehaviorName("Card Match");
    escapeIfMinimalMovementExceeds = -1;
    SetSelectionWeights(&selectionWeightsTable());
    SetAwardUnitsPerSecond(&awardUnitsPerSecondTable());
    play::ListenForBoards(*this, *this, allBoards);
    AddSimpleSkill(skillID, startingSkill);
}

float CardMatchBehavior::GetSelectionWeight() {
    // Boards that are gone are dropped before the emptiness test, so a stale entry cannot make the
    // game selectable. With no board left the weight is 0.
    play::DropRemovedBoards(allBoards);
    if (allBoards.empty()) return 0;
    return BaseBehavior::GetSelectionWeight();
}

void CardMatchBehavior::EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) {
    play::UpdateBoardList(allBoards, type, item);
}

float CardMatchBehavior::GetSkillLevel() const {
    return play::SkillLevelWithIntelligence(*this, skillID, skillAdjustFactor);
}

void CardMatchBehavior::AdjustSkill(bool win, bool tie) {
    const float delta = play::SkillDelta(win, tie, winAdjustRange, tieAdjustRange, loseAdjustRange);
    // Reads the stored level by skill ID, not through this class's own GetSkillLevel, whose
    // intelligence adjustment would otherwise be written back into the stored skill after each
    // game.
    const float before = BaseBehavior::GetSkillLevel(skillID);
    // The result stays within 0 and 1: from 0.95 with a delta of 0.1 it becomes 1.0, while the log
    // still reports the full 0.1.
    const float after = std::clamp(before + delta, 0.0f, 1.0f);
    SetSkillLevel(skillID, after);
    AmoebaMaker* self = amoebaMaker();
    const std::string name = self && self->traits ? self->traits->traitsRawValues.name : std::string();
    engine::Log::Info(engine::StringFormat("Adjusted skill for {0} from {1} to {2} (delta: {3})", name,
                                           before, after, delta));
}

void CardMatchBehavior::BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) {
    BaseBehavior::BeginBehavior(std::move(sessionInfo));
    // The partner is sought among the amoebas whose active behaviour is not this game.
    if (play::TakeSeat(*this, std::type_index(typeid(CardMatchBehavior)), false))
        StartState(State::Approach);
    else
        EndBehavior();
}

void CardMatchBehavior::EndBehavior() {
    BaseBehavior::EndBehavior();
    // Cleared first: freeing the seat may reset the board, which ends its amoebas' games again.
    CardMatchItem* board = currentBoard.get();
    currentBoard = {};
    if (board)
        if (AmoebaMaker* self = amoebaMaker()) board->RemoveInUse(*self);
    if (AmoebaSphere* head = headSphere()) head->EndAllLocalMovements();
}

void CardMatchBehavior::Update() {
    BaseBehavior::Update();
    // Asked after the base update, so a behaviour that has ended by then does not step its state
    // once more.
    if (IsRunning()) UpdateCurrentState();
}

void CardMatchBehavior::Shutdown() {
    BaseBehavior::Shutdown();
    allBoards.clear();
}

// The new state is stored before its entry work, which therefore already sees it as current.
// States without a case here are offered to StartSharedState; if that refuses, the error is logged
// and the state stays set.
void CardMatchBehavior::StartState(State state) {
    currentState = state;
    AmoebaSphere* head = headSphere();
    CardMatchItem* board = currentBoard.get();
    play::LookAtBoardOnlyWhileWaiting(head, board, state == State::WaitForTurn);
    switch (state) {
        case State::WaitForTurn:
            waitForTurnStart = engine::DateTime::Now();
            play::StartWaitingMovements(*this, head, movementWhileWaitingProb);
            break;
        case State::WaitForUserRestart:
            // Two timers run side by side: the automatic end, and a wait of 2 to 3 seconds after
            // which UpdateCurrentState looks whether a new game has begun.
            StartAutoEndBehavior(waitForUserRestartDuration);
            currentRemain = waitForRestartDuration.RandomValueInRange();
            break;
        // The pause between the two cards. The first poke's movement, mark position and walk are
        // cleared so that the next strike starts afresh, and the board sets the length; without a
        // board it is 0 and runs out at the next step.
        case State::WaitForNextFlip:
            if (head) head->EndAllLocalMovements();
            IgnoreAutoEndBehavior();
            madeMarkPosition.reset();
            if (head) head->EndMoveTo(false);
            FixAnchors(true);
            currentRemain = board ? board->SecondFlipWaitDuration() : 0.0f;
            break;
        default:
            if (!play::StartSharedState(*this, head, state))
                engine::Log::Error(std::string("No case statement for state ") + StateName(state));
            break;
    }
}

void CardMatchBehavior::UpdateCurrentState() {
    CardMatchItem* board = currentBoard.get();
    AmoebaMaker* self = amoebaMaker();
    // An invited partner may still be on the way to the other seat, so an incomplete board is
    // tolerated that long and nothing else is stepped. Once this wait is over the invitation is
    // forgotten, and a seat still empty ends the game.
    if (board && board->HasMissingPlayer() && play::PartnerStillComing<CardMatchBehavior>(invitedPartner))
        return;
    invitedPartner = {};
    if (!board || !self || board->HasMissingPlayer()) {
        EndBehavior();
        return;
    }
    AmoebaSphere* head = headSphere();
    const float dt = engine::Time::deltaTime();
    play::CountDownDance(*this, head, dt);
    // Approach and PlayPosition are handled here and have no case below; the switch would log them
    // as unknown states.
    if (play::UpdateWalkToSeat(*this, *board, *self, head, currentState)) return;
    switch (currentState) {
        case State::WaitForTurn:
            if (play::LeaveWaitingAfterGame(*this)) break;
            if (board->IsCurrentTurn(*self) && board->HasCurrentTurn()) {
                if (head) head->EndAllLocalMovements();
                StartState(State::MoveTowardMark);
            } else if (board->IsUsersTurn()) {
                const engine::DateTime now = engine::DateTime::Now();
                const double limit = maxNoUserInteractionDuration;
                // Both clocks must pass 15 seconds. If the user last touched the board 40 seconds
                // ago but the amoeba began waiting only 3 seconds ago, it stays, so the user gets
                // the full time after the amoeba's own turn.
                if ((now - board->LastUserInteraction).TotalSeconds() > limit &&
                    (now - waitForTurnStart).TotalSeconds() > limit)
                    EndBehavior();
            }
            break;
        case State::MoveTowardMark:
            // The turn can vanish while the head is still walking, so it is checked on each step
            // before the board is asked for the turn's position.
            if (!board->HasCurrentTurn())
                StartState(State::BackupAfterTurn);
            else if (play::WalkHeadTo(*this, head, board->PositionForCurrentTurn()))
                StartState(State::MakeMark);
            break;
        case State::MakeMark:
            StepMakeMark();
            break;
        case State::BackupAfterTurn:
            // If the turn is the amoeba's again before its head is out, it goes back to waiting
            // without reporting a finished turn. Otherwise FinishedTurn is held back until the
            // head has cleared the board.
            if (board->IsCurrentTurn(*self)) {
                if (head) head->EndLocalMovement(Movement::BackupMovement);
                StartState(State::WaitForTurn);
            } else if (board->HeadOutsideBoard(*self)) {
                if (head) head->EndLocalMovement(Movement::BackupMovement);
                board->FinishedTurn(*self);
                StartState(State::WaitForTurn);
            }
            break;
        case State::WaitToEnd:
            play::UpdateWaitToEnd(*this, dt, [&] { board->RestartGame(); });
            break;
        case State::WaitForUserRestart:
            currentRemain -= dt;
            if (currentRemain <= 0) {
                // No game under way means nobody has restarted, so the amoeba leaves. In the other
                // board states it walks up to its seat again.
                if (board->currentState == BoardState::None ||
                    board->currentState == BoardState::GameFinished)
                    EndBehavior();
                else
                    StartState(State::Approach);
            }
            break;
        case State::WaitForNextFlip:
            currentRemain -= dt;
            // A turn that is still the amoeba's goes through WaitForTurn, which sends the head on
            // to the next card; a lost turn makes it back off.
            if (currentRemain <= 0)
                StartState(board->IsCurrentTurn(*self) ? State::WaitForTurn : State::BackupAfterTurn);
            break;
        default:
            engine::Log::Error(std::string("No case statement for state ") + StateName(currentState));
            break;
    }
}

void CardMatchBehavior::StepMakeMark() {
    CardMatchItem* board = currentBoard.get();
    AmoebaMaker* self = amoebaMaker();
    AmoebaSphere* head = headSphere();
    if (!board || !self || !head) return;
    // Handed to StepStrike as a callback, so that the strike can ask about the turn as it stands
    // at that moment.
    const auto turnGone = [&] { return !board->HasCurrentTurn(); };
    switch (play::StepStrike(*this, *board, *self, *head, turnGone)) {
        case play::StrikeStep::TurnGone:
            StartState(State::BackupAfterTurn);
            break;
        case play::StrikeStep::PulledBack:
            // The beginning of a turn is tested before the general case; in the other order such a
            // turn would get the pause meant for the time between two cards.
            if (board->IsBeginningOfCurrentTurn(*self))
                StartState(State::WaitForTurn);
            else if (board->IsCurrentTurn(*self))
                StartState(State::WaitForNextFlip);
            else
                StartState(State::BackupAfterTurn);
            break;
        case play::StrikeStep::Striking:
            break;
    }
}

void CardMatchBehavior::GameFinished(CardMatchItem& board) {
    // Only the board this amoeba sits at counts. A call while that board is not in GameFinished
    // changes no skill and starts no dance, but still chooses what to do next.
    if (&board != currentBoard.get()) return;
    AmoebaMaker* self = amoebaMaker();
    if (!self) return;
    AmoebaSphere* head = headSphere();
    if (board.currentState == BoardState::GameFinished) {
        const bool win = board.DidWin(*self);
        const bool tie = board.gameTied;
        AdjustSkill(win, tie);
        if (win) {
            danceRemain = danceDuration.RandomValueInRange();
            if (head) {
                head->EndAllLocalMovements();
                head->StartLocalMovement(Movement::Dance);
            }
        } else if (head) {
            // A loser or a tied player keeps its backup movement, so a head on its way out of the
            // board is not stopped there.
            head->EndAllLocalMovementsExcept(Movement::BackupMovement);
        }
    }
    play::ChooseAfterGame(*this, board, *self);
}
