/*
 * Runs an amoeba's side of a tic-tac-toe game as a state machine stepped once per Update.
 * BeginBehavior takes a seat and enters Approach; after the walk, the states circle through
 * waiting, moving to the mark, striking and backing off until the board reports the end through
 * GameFinished. Steps common to two-seat boards come from two_seat_board_play, and this code
 * handles what is left over. currentBoard is the shared thread: the steps read it, and EndBehavior
 * gives up the seat and clears it.
 */
#include "activities/toys/boardgames/tic_tac_toe_behavior.h"

#include <algorithm>
#include <string>

#include "activities/toys/boardgames/tic_tac_toe_item.h"
#include "activities/toys/boardgames/two_seat_board_play.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"

namespace play = two_seat_board_play;
using State = TicTacToeBehavior::TicTacToeState;
using Movement = AmoebaSphere::LocalMovement;

namespace {

const char* StateName(State state) {
    static const char* names[] = {"Approach", "PlayPosition",    "WaitForTurn", "MoveTowardMark",
                                  "MakeMark", "BackupAfterTurn", "WaitToEnd",   "WaitForUserRestart"};
    const int index = int(state);
    // The names stand in the order of the enum values, so a new state needs its name at the same
    // position and a larger bound here.
    return index >= 0 && index < 8 ? names[index] : "Unknown";
}

}  // namespace

const TicTacToeBehavior::SelectionWeights& TicTacToeBehavior::selectionWeightsTable() {
    return play::SelectionWeights();
}

const TicTacToeBehavior::StateUnits& TicTacToeBehavior::awardUnitsPerSecondTable() {
    return play::AwardUnitsPerSecond();
}

TicTacToeBehavior::TicTacToeBehavior(BehaviorManager& manager) : TwoSeatBoardBehavior(manager) {
    SetBehaviorName("TicTacToe");
    escapeIfMinimalMovementExceeds = -1;
    SetSelectionWeights(&selectionWeightsTable());
    SetAwardUnitsPerSecond(&awardUnitsPerSecondTable());
    play::ListenForBoards(*this, *this, allBoards);
    AddSimpleSkill(skillID, startingSkill);
}

float TicTacToeBehavior::GetSelectionWeight() {
    // Removed boards go first; otherwise a stale entry would keep the list from being empty and
    // the behaviour could be chosen with nothing to play on.
    play::DropRemovedBoards(allBoards);
    if (allBoards.empty()) return 0;
    return BaseBehavior::GetSelectionWeight();
}

void TicTacToeBehavior::EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) {
    play::UpdateBoardList(allBoards, type, item);
}

float TicTacToeBehavior::GetSkillLevel() const {
    return play::SkillLevelWithIntelligence(*this, skillID, skillAdjustFactor);
}

void TicTacToeBehavior::AdjustSkill(bool win, bool tie) {
    const float delta = play::SkillDelta(win, tie, winAdjustRange, tieAdjustRange, loseAdjustRange);
    // Starts from the stored skill, not from GetSkillLevel() without arguments, which mixes in
    // intelligence; using that one would add the bonus to the stored value again after each game.
    // The clamp holds the ends: 0.95 plus 0.1 is stored as 1.
    SetSkillLevel(skillID, std::clamp(BaseBehavior::GetSkillLevel(skillID) + delta, 0.0f, 1.0f));
}

void TicTacToeBehavior::BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) {
    BaseBehavior::BeginBehavior(std::move(sessionInfo));
    // Without a seat the behaviour ends in the same call, so EndBehavior must cope with having no
    // board.
    if (play::TakeSeat(*this, std::nullopt, true))
        StartState(State::Approach);
    else
        EndBehavior();
}

void TicTacToeBehavior::EndBehavior() {
    BaseBehavior::EndBehavior();
    // The seat is given up before currentBoard is cleared, since the board can no longer be
    // reached afterwards.
    if (TicTacToeItem* board = currentBoard.get())
        if (AmoebaMaker* self = amoebaMaker()) board->RemoveInUse(*self);
    currentBoard = {};
    if (AmoebaSphere* head = headSphere()) head->EndAllLocalMovements();
}

void TicTacToeBehavior::Update() {
    BaseBehavior::Update();
    // Tested after the base update, which may itself have ended the behaviour.
    if (IsRunning()) UpdateCurrentState();
}

void TicTacToeBehavior::StartState(State state) {
    currentState = state;
    AmoebaSphere* head = headSphere();
    play::LookAtBoardOnlyWhileWaiting(head, currentBoard.get(), state == State::WaitForTurn);
    switch (state) {
        case State::WaitForTurn:
            // The limit starts afresh on each entry, so it bounds a single wait for the other side
            // and not the whole game.
            StartAutoEndBehavior(maxDurationToWaitForTurn);
            play::StartWaitingMovements(*this, head, movementWhileWaitingProb);
            break;
        case State::WaitForUserRestart:
            StartAutoEndBehavior(waitForUserRestartDuration);
            break;
        default:
            // States without a case above go to the shared code; false means that it does not know
            // the state either.
            if (!play::StartSharedState(*this, head, state))
                engine::Log::Error(std::string("No case statement for state ") + StateName(state));
            break;
    }
}

void TicTacToeBehavior::UpdateCurrentState() {
    TicTacToeItem* board = currentBoard.get();
    AmoebaMaker* self = amoebaMaker();
    // An invited partner may still be walking over while no game runs. Returning here keeps the
    // first amoeba seated; without it the next check would end the behaviour at once. Once this
    // wait is over the invitation is forgotten, so it cannot hold up a later update.
    if (board && !board->IsPlaying() && play::PartnerStillComing<TicTacToeBehavior>(invitedPartner)) return;
    invitedPartner = {};
    // The states after a game also lie behind this check, so WaitToEnd and WaitForUserRestart only
    // go on while the board still reports IsPlaying.
    if (!board || !self || !board->IsPlaying()) {
        EndBehavior();
        return;
    }
    AmoebaSphere* head = headSphere();
    play::CountDownDance(*this, head, engine::Time::deltaTime());
    // A true result means the walk to the seat used up this update, which is why the switch has no
    // cases for Approach and PlayPosition.
    if (play::UpdateWalkToSeat(*this, *board, *self, head, currentState)) return;
    switch (currentState) {
        case State::WaitForTurn:
            // Comes before the turn test, so an amoeba that is leaving after a game does not start
            // another move.
            if (play::LeaveWaitingAfterGame(*this)) break;
            if (board->IsCurrentTurn(*self)) {
                // Waiting movements are stopped first, so that they do not carry on into the walk
                // to the cell.
                if (head) head->EndAllLocalMovements();
                StartState(State::MoveTowardMark);
            }
            break;
        case State::MoveTowardMark:
            if (play::WalkHeadTo(*this, head, board->PositionForCurrentTurn())) StartState(State::MakeMark);
            break;
        case State::MakeMark:
            StepMakeMark();
            break;
        case State::BackupAfterTurn:
            // The turn is reported as finished only when the head is clear of the board, and
            // before the state goes back to waiting.
            if (board->HeadOutsideBoard(*self)) {
                if (head) head->EndLocalMovement(Movement::BackupMovement);
                board->FinishedTurn(*self);
                StartState(State::WaitForTurn);
            }
            break;
        case State::WaitToEnd:
            // The lambda captures the local board pointer by reference, so it may only be called
            // during this call and must not be stored.
            play::UpdateWaitToEnd(*this, engine::Time::deltaTime(), [&] { board->Restart(); });
            break;
        case State::WaitForUserRestart:
            // IsPlaying is already certain here, so it is the finished test that holds the amoeba
            // until the user has started a new game.
            if (board->IsPlaying() && !board->IsFinished()) StartState(State::WaitForTurn);
            break;
        default:
            engine::Log::Error(std::string("No case statement for state ") + StateName(currentState));
            break;
    }
}

void TicTacToeBehavior::StepMakeMark() {
    TicTacToeItem* board = currentBoard.get();
    AmoebaMaker* self = amoebaMaker();
    AmoebaSphere* head = headSphere();
    // The caller has already checked the board and the amoeba, so in practice this guards a
    // missing head; the state stays MakeMark and the next update tries again.
    if (!board || !self || !head) return;
    const auto turnGone = [&] { return !board->IsCurrentTurn(*self); };
    // A strike takes several updates: Striking leaves the state alone so that the next one
    // continues it. Losing the turn midway and finishing the poke both lead to backing off,
    // because in either case the head may still be over the board.
    switch (play::StepStrike(*this, *board, *self, *head, turnGone)) {
        case play::StrikeStep::TurnGone:
        case play::StrikeStep::PulledBack:
            StartState(State::BackupAfterTurn);
            break;
        case play::StrikeStep::Striking:
            break;
    }
}

void TicTacToeBehavior::GameFinished(TicTacToeItem& board) {
    // Calls from a board other than the amoeba's own are ignored.
    if (&board != currentBoard.get()) return;
    AmoebaMaker* self = amoebaMaker();
    if (!self) return;
    AmoebaSphere* head = headSphere();
    // Skill changes only for a game played to its end. The tie test belongs inside this check,
    // because a winner of None would also fit a game that was broken off.
    if (board.IsFinished()) {
        const bool win = board.DidWin(*self);
        const bool tie = board.winner() == TicTacToeItem::SymbolId::None;
        AdjustSkill(win, tie);
        if (win) {
            // The dance is timed by danceRemain, which UpdateCurrentState counts down whatever the
            // state is.
            danceRemain = danceDuration.RandomValueInRange();
            if (head) head->StartLocalMovement(Movement::Dance);
        } else if (head) {
            // BackupMovement is spared because the head may still be on its way off the board when
            // the game ends.
            head->EndAllLocalMovementsExcept(Movement::BackupMovement);
        }
    }
    play::ChooseAfterGame(*this, board, *self);
}

void TicTacToeBehavior::Shutdown() {
    // The base takes the behaviour off the enclosure's listeners.
    BaseBehavior::Shutdown();
    // Cleared after the base has stopped listening, so no enclosure change can put a board back
    // into the list.
    allBoards.clear();
}
