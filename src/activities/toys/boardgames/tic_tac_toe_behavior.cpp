#include "activities/toys/boardgames/tic_tac_toe_behavior.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "activities/toys/boardgames/tic_tac_toe_item.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "world/amoeba/behaviour/amoeba_sphere_movement.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/life/amoeba_state_dynamics.h"

using engine::Vector2;
using engine::Vector3;
using State = TicTacToeBehavior::TicTacToeState;
using Movement = AmoebaSphere::LocalMovement;

namespace {

const char* StateName(State state) {
    static const char* names[] = {"Approach", "PlayPosition",    "WaitForTurn", "MoveTowardMark",
                                  "MakeMark", "BackupAfterTurn", "WaitToEnd",   "WaitForUserRestart"};
    const int index = int(state);
    return index >= 0 && index < 8 ? names[index] : "Unknown";
}

}  // namespace

const TicTacToeBehavior::SelectionWeights& TicTacToeBehavior::selectionWeightsTable() {
    static const SelectionWeights table = [] {
        SelectionWeights weights;
        for (const char* key : {"int", "fri", "moo", "bor"})
            weights.emplace(key, AmoebaStateDynamics::SelectionWeightEntry(
                                     1.0f, AmoebaStateDynamics::GraphType::Linear, 1.0f));
        return weights;
    }();
    return table;
}

const TicTacToeBehavior::StateUnits& TicTacToeBehavior::awardUnitsPerSecondTable() {
    static const StateUnits table{{"moo", 1.0f}, {"str", -1.0f}, {"bor", -1.0f}};
    return table;
}

TicTacToeBehavior::TicTacToeBehavior(BehaviorManager& manager) : BaseBehavior(manager) {
    SetBehaviorName("TicTacToe");
    escapeIfMinimalMovementExceeds = -1;
    SetSelectionWeights(&selectionWeightsTable());
    SetAwardUnitsPerSecond(&awardUnitsPerSecondTable());
    if (Enclosure* home = enclosure()) {
        home->AddChangeListener<TicTacToeItem>(*this, Enclosure::ChangeListenerType::ItemAdded);
        home->AddChangeListener<TicTacToeItem>(*this, Enclosure::ChangeListenerType::ItemRemoved);
        for (TicTacToeItem* board : home->GetItemsInEnclosure<TicTacToeItem>()) allBoards.emplace_back(board);
    }
    AddSimpleSkill(skillID, startingSkill);
}

float TicTacToeBehavior::GetSelectionWeight() {
    std::erase_if(allBoards, [](const auto& r) { return !r.get(); });
    if (allBoards.empty()) return 0;
    return BaseBehavior::GetSelectionWeight();
}

void TicTacToeBehavior::EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) {
    auto* board = dynamic_cast<TicTacToeItem*>(item);
    if (!board) return;
    std::erase_if(allBoards, [&](const auto& r) { return !r.get() || r.get() == board; });
    if (type == Enclosure::ChangeListenerType::ItemAdded) allBoards.emplace_back(board);
}

float TicTacToeBehavior::GetSkillLevel() const {
    float genetic = 0.5f;
    if (AmoebaMaker* maker = amoebaMaker(); maker && maker->stateDynamics)
        if (const auto* entry = maker->stateDynamics->GeneticEntry("int")) genetic = entry->geneticValue;
    return std::clamp(BaseBehavior::GetSkillLevel(skillID) + (genetic - 0.5f) * 2.0f * skillAdjustFactor,
                      0.0f, 1.0f);
}

void TicTacToeBehavior::AdjustSkill(bool win, bool tie) {
    const float delta = win   ? winAdjustRange.RandomValueInRange()
                        : tie ? tieAdjustRange.RandomValueInRange()
                              : loseAdjustRange.RandomValueInRange();
    SetSkillLevel(skillID, std::clamp(BaseBehavior::GetSkillLevel(skillID) + delta, 0.0f, 1.0f));
}

void TicTacToeBehavior::BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) {
    BaseBehavior::BeginBehavior(std::move(sessionInfo));
    endBehaviorWhenReady = restartGameWhenReady = waitForUserRestartWhenReady = false;
    currentBoard = {};
    invitedPartner = {};
    BehaviorSessionInfo* session = currentSessionInfo();
    const bool userInitiated = session && session->parameters.userInitiated;
    const bool invited = session && session->parameters.boolParam;
    if (session) currentBoard = dynamic_cast<TicTacToeItem*>(session->parameters.playgroundItemParam.get());
    std::erase_if(allBoards, [](const auto& r) { return !r.get(); });
    if (!currentBoard.get() && !allBoards.empty())
        currentBoard = allBoards[size_t(engine::Random::Range(0, int(allBoards.size())))].get();
    TicTacToeItem* board = currentBoard.get();
    AmoebaMaker* self = amoebaMaker();
    if (!board || !self) {
        EndBehavior();
        return;
    }
    board->AddInUse(*self);
    if (!board->IsInUseByAmoeba(*self)) {
        engine::Log::Error("Could not add in use");
        EndBehavior();
        return;
    }
    if (userInitiated) {
        isAgainstOtherAmoeba = board->NumberInUse() > 1;
    } else if (invited) {
        isAgainstOtherAmoeba = true;
    } else {
        AmoebaMaker* partner = GetRandomOtherAmoeba(true);
        BehaviorManager* partnerManager = partner ? partner->behaviorManager() : nullptr;
        if (!partnerManager ||
            !partnerManager->ReplaceActiveBehaviors<TicTacToeBehavior>(false, true, board, true)) {
            EndBehavior();
            return;
        }
        isAgainstOtherAmoeba = true;
        invitedPartner = partner;
    }
    if (!currentBoard.get()) {
        engine::Log::Error("No current board");
        EndBehavior();
        return;
    }
    if (!isAgainstOtherAmoeba && !board->SetOtherPlayerAsHuman(*self)) {
        EndBehavior();
        return;
    }
    if (userInitiated) UseDefaultPlayerInteractionMultipliers();
    StartState(State::Approach);
}

void TicTacToeBehavior::EndBehavior() {
    BaseBehavior::EndBehavior();
    if (TicTacToeItem* board = currentBoard.get())
        if (AmoebaMaker* self = amoebaMaker()) board->RemoveInUse(*self);
    currentBoard = {};
    if (AmoebaSphere* head = headSphere()) head->EndAllLocalMovements();
}

void TicTacToeBehavior::Update() {
    BaseBehavior::Update();
    if (IsRunning()) UpdateCurrentState();
}

// The invited partner takes its seat when its own manager starts the queued game, which may come
// after this amoeba's update in the same frame: until then the empty seat is no departure.
bool TicTacToeBehavior::PartnerStillComing() const {
    AmoebaMaker* partner = invitedPartner.get();
    BehaviorManager* manager = partner ? partner->behaviorManager() : nullptr;
    if (!manager) return false;
    for (const BehaviorSession& queued : manager->behaviorQueue())
        if (queued && dynamic_cast<TicTacToeBehavior*>(queued->behavior)) return true;
    return false;
}

void TicTacToeBehavior::MoveHeadTowards(Vector2 target) {
    if (AmoebaSphere* head = headSphere())
        head->MoveToTargetPosition(Vector3(target, 0.0f), true, -1.0f,
                                   AmoebaSphere::LocomotionStyle::InchWorm, true);
}

void TicTacToeBehavior::StartState(State state) {
    currentState = state;
    AmoebaSphere* head = headSphere();
    TicTacToeItem* board = currentBoard.get();
    if (head) {
        if (state == State::WaitForTurn && board) {
            head->headLookObject = &board->gameObject();
            head->StartLocalMovement(Movement::LookAt, board);
        } else {
            head->headLookObject.reset();
            head->EndLocalMovement(Movement::LookAt);
        }
    }
    switch (state) {
        case State::Approach:
            if (head) head->EndAllLocalMovements();
            StartAutoEndBehavior(-1);
            FixAnchors(false);
            break;
        case State::PlayPosition:
            StartAwardingStateUnits();
            if (head) head->EndAllLocalMovements();
            IgnoreAutoEndBehavior();
            FixAnchors(false);
            break;
        case State::WaitForTurn:
            StartAutoEndBehavior(maxDurationToWaitForTurn);
            FixAnchors(true);
            if (head) {
                head->EndMoveTo(false);
                if (engine::Random::value() < movementWhileWaitingProb)
                    head->StartLocalMovement(engine::Random::Range(0, 2) == 0 ? Movement::WagTail
                                                                              : Movement::HeadBob);
            }
            break;
        case State::MoveTowardMark:
            if (head) head->EndAllLocalMovements();
            IgnoreAutoEndBehavior();
            FixAnchors(false);
            break;
        case State::MakeMark:
            if (head) head->EndAllLocalMovements();
            IgnoreAutoEndBehavior();
            madeMarkPosition.reset();
            if (head) head->EndMoveTo(false);
            FixAnchors(true);
            currentRemain = pullBackBeforeMarkDuration.RandomValueInRange();
            break;
        case State::BackupAfterTurn:
            IgnoreAutoEndBehavior();
            FixAnchors(false);
            if (head) {
                head->EndMoveTo(false);
                auto* backup =
                    dynamic_cast<BackupMovement*>(head->StartLocalMovement(Movement::BackupMovement));
                AmoebaMaker* self = amoebaMaker();
                if (backup && board && self)
                    backup->setTargetPosition(Vector3(board->GetBackupPosition(*self), 0.0f));
            }
            break;
        case State::WaitToEnd:
            IgnoreAutoEndBehavior();
            currentRemain = waitToEndDuration.RandomValueInRange();
            break;
        case State::WaitForUserRestart:
            StartAutoEndBehavior(waitForUserRestartDuration);
            break;
        default:
            engine::Log::Error(std::string("No case statement for state ") + StateName(state));
            break;
    }
}

void TicTacToeBehavior::UpdateCurrentState() {
    TicTacToeItem* board = currentBoard.get();
    AmoebaMaker* self = amoebaMaker();
    if (board && !board->IsPlaying() && PartnerStillComing()) return;
    invitedPartner = {};
    if (!board || !self || !board->IsPlaying()) {
        EndBehavior();
        return;
    }
    AmoebaSphere* head = headSphere();
    if (danceRemain > 0) {
        danceRemain -= engine::Time::deltaTime();
        if (danceRemain <= 0 && head) head->EndLocalMovement(Movement::Dance);
    }
    const auto closeTo = [&](Vector2 target) {
        return SqrMagnitudeToPosition(Vector3(target, 0.0f)) < sqrDistanceForTarget;
    };
    switch (currentState) {
        case State::Approach: {
            const Vector2 target = board->GetApproachPosition(*self);
            MoveHeadTowards(target);
            if (closeTo(target)) StartState(State::PlayPosition);
            break;
        }
        case State::PlayPosition: {
            const Vector2 target = board->GetPlayPosition(*self);
            MoveHeadTowards(target);
            if (closeTo(target)) StartState(State::WaitForTurn);
            break;
        }
        case State::WaitForTurn:
            if (restartGameWhenReady || endBehaviorWhenReady) {
                StartState(State::WaitToEnd);
            } else if (waitForUserRestartWhenReady) {
                waitForUserRestartWhenReady = false;
                StartState(State::WaitForUserRestart);
            } else if (board->IsCurrentTurn(*self)) {
                if (head) head->EndAllLocalMovements();
                StartState(State::MoveTowardMark);
            }
            break;
        case State::MoveTowardMark: {
            const Vector2 target = board->PositionForCurrentTurn();
            MoveHeadTowards(target);
            if (closeTo(target)) StartState(State::MakeMark);
            break;
        }
        case State::MakeMark:
            StepMakeMark();
            break;
        case State::BackupAfterTurn:
            if (board->HeadOutsideBoard(*self)) {
                if (head) head->EndLocalMovement(Movement::BackupMovement);
                board->FinishedTurn(*self);
                StartState(State::WaitForTurn);
            }
            break;
        case State::WaitToEnd:
            currentRemain -= engine::Time::deltaTime();
            if (currentRemain <= 0) {
                if (endBehaviorWhenReady) {
                    EndBehavior();
                } else if (restartGameWhenReady) {
                    restartGameWhenReady = false;
                    board->Restart();
                    StartState(State::WaitForTurn);
                }
            }
            break;
        case State::WaitForUserRestart:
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
    AmoebaController* controller = amoebaController();
    if (!board || !self || !head) return;
    if (currentRemain > 0) {
        currentRemain -= engine::Time::deltaTime();
        if (currentRemain <= 0) self->PlayShortEffortSound();
    }
    // The turn may have gone (the game ended, the board restarted): the strike backs off.
    if (!madeMarkPosition && !board->IsCurrentTurn(*self)) {
        StartState(State::BackupAfterTurn);
        return;
    }
    const Vector3 target =
        madeMarkPosition ? *madeMarkPosition : Vector3(board->PositionForCurrentTurn(), 0.0f);
    Vector3 toTarget = target - head->transform().position();
    toTarget.z = 0;
    const Vector2 d = glm::length(toTarget) > 0 ? Vector2(glm::normalize(toTarget)) : Vector2(0.0f);
    const float force = controller ? controller->defaultMovementToTargetForce() : 0.0f;
    if (madeMarkPosition) {
        head->AddLocalMovementForce(-d * force * 2.0f);
        if (currentRemain <= 0) StartState(State::BackupAfterTurn);
    } else if (currentRemain > 0) {
        head->AddLocalMovementForce(-d * force * 2.0f);
    } else {
        head->AddLocalMovementForce(d * force * 4.0f);
        if (SqrMagnitudeToPosition(target) < sqrDistanceForMark) {
            board->AddMarkAtCurrentTurnPosition();
            currentRemain = pullBackAfterMarkDuration.RandomValueInRange();
            madeMarkPosition = target;
        }
    }
}

void TicTacToeBehavior::GameFinished(TicTacToeItem& board) {
    if (&board != currentBoard.get()) return;
    AmoebaMaker* self = amoebaMaker();
    if (!self) return;
    AmoebaSphere* head = headSphere();
    if (board.IsFinished()) {
        const bool win = board.DidWin(*self);
        const bool tie = board.winner() == TicTacToeItem::SymbolId::None;
        AdjustSkill(win, tie);
        if (win) {
            danceRemain = danceDuration.RandomValueInRange();
            if (head) head->StartLocalMovement(Movement::Dance);
        } else if (head) {
            head->EndAllLocalMovementsExcept(Movement::BackupMovement);
        }
    }
    if (isAgainstOtherAmoeba) {
        if (board.IsFirstAmoeba(*self)) {
            if (engine::Random::value() < 1.0f - continueGameProb)
                endBehaviorWhenReady = true;
            else
                restartGameWhenReady = true;
        }
    } else {
        waitForUserRestartWhenReady = true;
    }
}

void TicTacToeBehavior::Shutdown() {
    // The base takes the behaviour off the enclosure's listeners.
    BaseBehavior::Shutdown();
    allBoards.clear();
}
