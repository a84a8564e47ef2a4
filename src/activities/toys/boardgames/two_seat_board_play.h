#pragma once
// What the tic-tac-toe and card match behaviours share: an amoeba takes a seat at a board for
// two, invites a partner when it chose the game itself, walks its head to its side, waits for its
// turn, strikes the board with its head and backs off, then plays again or leaves. The functions
// take the behaviour (its fields and state enumeration have the same names in both games) and
// leave to it what differs: the board's questions, the states of its own and the timings.

#include <algorithm>
#include <optional>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include <glm/glm.hpp>

#include "base/geometry/float_range.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "world/amoeba/behaviour/amoeba_sphere_movement.h"
#include "world/amoeba/behaviour/base_behavior.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/enclosure/enclosure.h"

namespace two_seat_board_play {

const BaseBehavior::SelectionWeights& SelectionWeights();
const BaseBehavior::StateUnits& AwardUnitsPerSecond();

// The skill, raised or lowered by the amoeba's genetic intelligence, within 0 to 1.
float SkillLevelWithIntelligence(const BaseBehavior& behavior, std::string_view skillID, float adjustFactor);
float SkillDelta(bool win, bool tie, const Range::FloatRange& winRange, const Range::FloatRange& tieRange,
                 const Range::FloatRange& loseRange);

void MoveHeadTowards(AmoebaSphere* head, engine::Vector2 target);
// The head looks at the board while the amoeba waits for its turn, and at nothing otherwise.
void LookAtBoardOnlyWhileWaiting(AmoebaSphere* head, PlaygroundItem* board, bool waitingForTurn);
void StartWaitingMovements(BaseBehavior& behavior, AmoebaSphere* head, float movementProb);

template <class Board>
void DropRemovedBoards(std::vector<engine::Ref<Board>>& boards) {
    std::erase_if(boards, [](const auto& r) { return !r.get(); });
}

template <class Board>
void ListenForBoards(BaseBehavior& behavior, Enclosure::ChangeListener& listener,
                     std::vector<engine::Ref<Board>>& boards) {
    if (Enclosure* home = behavior.enclosure()) {
        home->AddChangeListener<Board>(listener, Enclosure::ChangeListenerType::ItemAdded);
        home->AddChangeListener<Board>(listener, Enclosure::ChangeListenerType::ItemRemoved);
        for (Board* board : home->GetItemsInEnclosure<Board>()) boards.emplace_back(board);
    }
}

template <class Board>
void UpdateBoardList(std::vector<engine::Ref<Board>>& boards, Enclosure::ChangeListenerType type,
                     PlaygroundItem* item) {
    auto* board = dynamic_cast<Board*>(item);
    if (!board) return;
    std::erase_if(boards, [&](const auto& r) { return !r.get() || r.get() == board; });
    if (type == Enclosure::ChangeListenerType::ItemAdded) boards.emplace_back(board);
}

// Takes the seat at the session's board (or a random one) and, when the amoeba chose the game
// itself, invites a partner to the other seat; false when the game cannot start.
template <class Behavior>
bool TakeSeat(Behavior& behavior, std::optional<std::type_index> partnerWithoutBehavior,
              bool logRefusedSeat) {
    using Board = std::remove_pointer_t<decltype(behavior.currentBoard.get())>;
    behavior.endBehaviorWhenReady = behavior.restartGameWhenReady = behavior.waitForUserRestartWhenReady =
        false;
    behavior.currentBoard = {};
    behavior.invitedPartner = {};
    BehaviorSessionInfo* session = behavior.currentSessionInfo();
    const bool userInitiated = session && session->parameters.userInitiated;
    const bool invited = session && session->parameters.boolParam;
    if (session) behavior.currentBoard = dynamic_cast<Board*>(session->parameters.playgroundItemParam.get());
    DropRemovedBoards(behavior.allBoards);
    auto& boards = behavior.allBoards;
    if (!behavior.currentBoard.get() && !boards.empty())
        behavior.currentBoard = boards[size_t(engine::Random::Range(0, int(boards.size())))].get();
    Board* board = behavior.currentBoard.get();
    AmoebaMaker* self = behavior.amoebaMaker();
    if (!board || !self) return false;
    board->AddInUse(*self);
    if (!board->IsInUseByAmoeba(*self)) {
        if (logRefusedSeat) engine::Log::Error("Could not add in use");
        return false;
    }
    if (userInitiated) {
        behavior.isAgainstOtherAmoeba = board->NumberInUse() > 1;
    } else if (invited) {
        behavior.isAgainstOtherAmoeba = true;
    } else {
        AmoebaMaker* partner = behavior.GetRandomOtherAmoeba(true, partnerWithoutBehavior);
        BehaviorManager* partnerManager = partner ? partner->behaviorManager() : nullptr;
        if (!partnerManager || !partnerManager->ReplaceActiveBehaviors<Behavior>(false, true, board, true))
            return false;
        behavior.isAgainstOtherAmoeba = true;
        behavior.invitedPartner = partner;
    }
    if (!behavior.currentBoard.get()) {
        engine::Log::Error("No current board");
        return false;
    }
    if (!behavior.isAgainstOtherAmoeba && !board->SetOtherPlayerAsHuman(*self)) return false;
    if (userInitiated) behavior.UseDefaultPlayerInteractionMultipliers();
    return true;
}

// The invited partner takes its seat when its own manager starts the queued game, which may come
// after this amoeba's update in the same frame: until then the empty seat is no departure.
template <class Behavior>
bool PartnerStillComing(const engine::Ref<AmoebaMaker>& invitedPartner) {
    AmoebaMaker* partner = invitedPartner.get();
    BehaviorManager* manager = partner ? partner->behaviorManager() : nullptr;
    if (!manager) return false;
    for (const BehaviorSession& queued : manager->behaviorQueue())
        if (queued && dynamic_cast<Behavior*>(queued->behavior)) return true;
    return false;
}

// Starts the states that both games share but waiting for the turn and for the user's restart;
// false for any other state.
template <class Behavior, class State>
bool StartSharedState(Behavior& behavior, AmoebaSphere* head, State state) {
    switch (state) {
        case State::Approach:
            if (head) head->EndAllLocalMovements();
            behavior.StartAutoEndBehavior(-1);
            behavior.FixAnchors(false);
            return true;
        case State::PlayPosition:
            behavior.StartAwardingStateUnits();
            if (head) head->EndAllLocalMovements();
            behavior.IgnoreAutoEndBehavior();
            behavior.FixAnchors(false);
            return true;
        case State::MoveTowardMark:
            if (head) head->EndAllLocalMovements();
            behavior.IgnoreAutoEndBehavior();
            behavior.FixAnchors(false);
            return true;
        case State::MakeMark:
            if (head) head->EndAllLocalMovements();
            behavior.IgnoreAutoEndBehavior();
            behavior.madeMarkPosition.reset();
            if (head) head->EndMoveTo(false);
            behavior.FixAnchors(true);
            behavior.currentRemain = behavior.pullBackBeforeMarkDuration.RandomValueInRange();
            return true;
        case State::BackupAfterTurn:
            behavior.IgnoreAutoEndBehavior();
            behavior.FixAnchors(false);
            if (head) {
                head->EndMoveTo(false);
                auto* backup = dynamic_cast<BackupMovement*>(
                    head->StartLocalMovement(AmoebaSphere::LocalMovement::BackupMovement));
                AmoebaMaker* self = behavior.amoebaMaker();
                auto* board = behavior.currentBoard.get();
                if (backup && board && self)
                    backup->setTargetPosition(engine::Vector3(board->GetBackupPosition(*self), 0.0f));
            }
            return true;
        case State::WaitToEnd:
            behavior.IgnoreAutoEndBehavior();
            behavior.currentRemain = behavior.waitToEndDuration.RandomValueInRange();
            return true;
        default:
            return false;
    }
}

template <class Behavior>
void CountDownDance(Behavior& behavior, AmoebaSphere* head, float deltaTime) {
    if (behavior.danceRemain > 0) {
        behavior.danceRemain -= deltaTime;
        if (behavior.danceRemain <= 0 && head) head->EndLocalMovement(AmoebaSphere::LocalMovement::Dance);
    }
}

// Walks the head towards the target; true once it is close.
template <class Behavior>
bool WalkHeadTo(Behavior& behavior, AmoebaSphere* head, engine::Vector2 target) {
    MoveHeadTowards(head, target);
    return behavior.SqrMagnitudeToPosition(engine::Vector3(target, 0.0f)) < Behavior::sqrDistanceForTarget;
}

// The approach and the walk to the playing position; false for any other state.
template <class Behavior, class Board, class State>
bool UpdateWalkToSeat(Behavior& behavior, Board& board, AmoebaMaker& self, AmoebaSphere* head, State state) {
    if (state == State::Approach) {
        if (WalkHeadTo(behavior, head, board.GetApproachPosition(self)))
            behavior.StartState(State::PlayPosition);
        return true;
    }
    if (state == State::PlayPosition) {
        if (WalkHeadTo(behavior, head, board.GetPlayPosition(self))) behavior.StartState(State::WaitForTurn);
        return true;
    }
    return false;
}

// While waiting for its turn after a finished game: true when the amoeba goes to wait for the end
// of the game or for the user's restart.
template <class Behavior>
bool LeaveWaitingAfterGame(Behavior& behavior) {
    using State = decltype(behavior.currentState);
    if (behavior.restartGameWhenReady || behavior.endBehaviorWhenReady) {
        behavior.StartState(State::WaitToEnd);
        return true;
    }
    if (behavior.waitForUserRestartWhenReady) {
        behavior.waitForUserRestartWhenReady = false;
        behavior.StartState(State::WaitForUserRestart);
        return true;
    }
    return false;
}

// After the short wait at the end of a game: leaves, or restarts the board and waits for the turn.
template <class Behavior, class RestartBoard>
void UpdateWaitToEnd(Behavior& behavior, float deltaTime, RestartBoard restartBoard) {
    using State = decltype(behavior.currentState);
    behavior.currentRemain -= deltaTime;
    if (behavior.currentRemain > 0) return;
    if (behavior.endBehaviorWhenReady) {
        behavior.EndBehavior();
    } else if (behavior.restartGameWhenReady) {
        behavior.restartGameWhenReady = false;
        restartBoard();
        behavior.StartState(State::WaitForTurn);
    }
}

enum class StrikeStep { Striking, TurnGone, PulledBack };

// One frame of the strike: the head pulls back a little, hits the board at the turn's position,
// leaves its mark there and pulls back again. TurnGone when the turn went before the hit (the
// game ended, the board restarted), PulledBack once the pull after the hit is over.
template <class Behavior, class Board, class TurnGone>
StrikeStep StepStrike(Behavior& behavior, Board& board, AmoebaMaker& self, AmoebaSphere& head,
                      TurnGone turnGone) {
    if (behavior.currentRemain > 0) {
        behavior.currentRemain -= engine::Time::deltaTime();
        if (behavior.currentRemain <= 0) self.PlayShortEffortSound();
    }
    if (!behavior.madeMarkPosition && turnGone()) return StrikeStep::TurnGone;
    const engine::Vector3 target = behavior.madeMarkPosition
                                       ? *behavior.madeMarkPosition
                                       : engine::Vector3(board.PositionForCurrentTurn(), 0.0f);
    engine::Vector3 toTarget = target - head.transform().position();
    toTarget.z = 0;
    const engine::Vector2 d =
        glm::length(toTarget) > 0 ? engine::Vector2(glm::normalize(toTarget)) : engine::Vector2(0.0f);
    AmoebaController* controller = behavior.amoebaController();
    const float force = controller ? controller->defaultMovementToTargetForce() : 0.0f;
    if (behavior.madeMarkPosition) {
        head.AddLocalMovementForce(-d * force * 2.0f);
        if (behavior.currentRemain <= 0) return StrikeStep::PulledBack;
    } else if (behavior.currentRemain > 0) {
        head.AddLocalMovementForce(-d * force * 2.0f);
    } else {
        head.AddLocalMovementForce(d * force * 4.0f);
        if (behavior.SqrMagnitudeToPosition(target) < Behavior::sqrDistanceForMark) {
            board.AddMarkAtCurrentTurnPosition();
            behavior.currentRemain = behavior.pullBackAfterMarkDuration.RandomValueInRange();
            behavior.madeMarkPosition = target;
        }
    }
    return StrikeStep::Striking;
}

// After a game: against another amoeba the first seat decides whether both play again or leave;
// against the user the amoeba waits for the user to restart.
template <class Behavior, class Board>
void ChooseAfterGame(Behavior& behavior, const Board& board, AmoebaMaker& self) {
    if (behavior.isAgainstOtherAmoeba) {
        if (board.IsFirstAmoeba(self)) {
            if (engine::Random::value() < 1.0f - behavior.continueGameProb)
                behavior.endBehaviorWhenReady = true;
            else
                behavior.restartGameWhenReady = true;
        }
    } else {
        behavior.waitForUserRestartWhenReady = true;
    }
}

}  // namespace two_seat_board_play
