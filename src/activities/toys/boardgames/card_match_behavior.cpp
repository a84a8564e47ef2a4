#include "activities/toys/boardgames/card_match_behavior.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "activities/toys/boardgames/card_match_item.h"
#include "engine/core/log.h"
#include "engine/core/number_format.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "world/amoeba/behaviour/amoeba_sphere_movement.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/life/amoeba_state_dynamics.h"
#include "world/amoeba/life/amoeba_traits.h"

using engine::Vector2;
using engine::Vector3;
using State = CardMatchBehavior::CardMatchState;
using BoardState = CardMatchItem::GameState;
using Movement = AmoebaSphere::LocalMovement;

namespace {

const char* StateName(State state) {
    static const char* names[] = {"Approach",       "PlayPosition",       "WaitForTurn",
                                  "MoveTowardMark", "MakeMark",           "BackupAfterTurn",
                                  "WaitToEnd",      "WaitForUserRestart", "WaitForNextFlip"};
    const int index = int(state);
    return index >= 0 && index < 9 ? names[index] : "Unknown";
}

}  // namespace

const CardMatchBehavior::SelectionWeights& CardMatchBehavior::selectionWeightsTable() {
    static const SelectionWeights table = [] {
        SelectionWeights weights;
        for (const char* key : {"int", "fri", "moo", "bor"})
            weights.emplace(key, AmoebaStateDynamics::SelectionWeightEntry(
                                     1.0f, AmoebaStateDynamics::GraphType::Linear, 1.0f));
        return weights;
    }();
    return table;
}

const CardMatchBehavior::StateUnits& CardMatchBehavior::awardUnitsPerSecondTable() {
    static const StateUnits table{{"moo", 1.0f}, {"str", -1.0f}, {"bor", -1.0f}};
    return table;
}

CardMatchBehavior::CardMatchBehavior(BehaviorManager& manager) : BaseBehavior(manager) {
    SetBehaviorName("Card Match");
    escapeIfMinimalMovementExceeds = -1;
    SetSelectionWeights(&selectionWeightsTable());
    SetAwardUnitsPerSecond(&awardUnitsPerSecondTable());
    if (Enclosure* home = enclosure()) {
        home->AddChangeListener<CardMatchItem>(*this, Enclosure::ChangeListenerType::ItemAdded);
        home->AddChangeListener<CardMatchItem>(*this, Enclosure::ChangeListenerType::ItemRemoved);
        for (CardMatchItem* board : home->GetItemsInEnclosure<CardMatchItem>()) allBoards.emplace_back(board);
    }
    AddSimpleSkill(skillID, startingSkill);
}

float CardMatchBehavior::GetSelectionWeight() {
    std::erase_if(allBoards, [](const auto& r) { return !r.get(); });
    if (allBoards.empty()) return 0;
    return BaseBehavior::GetSelectionWeight();
}

void CardMatchBehavior::EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) {
    auto* board = dynamic_cast<CardMatchItem*>(item);
    if (!board) return;
    std::erase_if(allBoards, [&](const auto& r) { return !r.get() || r.get() == board; });
    if (type == Enclosure::ChangeListenerType::ItemAdded) allBoards.emplace_back(board);
}

float CardMatchBehavior::GetSkillLevel() const {
    float genetic = 0.5f;
    if (AmoebaMaker* maker = amoebaMaker(); maker && maker->stateDynamics)
        if (const auto* entry = maker->stateDynamics->GeneticEntry("int")) genetic = entry->geneticValue;
    return std::clamp(BaseBehavior::GetSkillLevel(skillID) + (genetic - 0.5f) * 2.0f * skillAdjustFactor,
                      0.0f, 1.0f);
}

void CardMatchBehavior::AdjustSkill(bool win, bool tie) {
    const float delta = win   ? winAdjustRange.RandomValueInRange()
                        : tie ? tieAdjustRange.RandomValueInRange()
                              : loseAdjustRange.RandomValueInRange();
    const float before = BaseBehavior::GetSkillLevel(skillID);
    const float after = std::clamp(before + delta, 0.0f, 1.0f);
    SetSkillLevel(skillID, after);
    AmoebaMaker* self = amoebaMaker();
    const std::string name = self && self->traits ? self->traits->traitsRawValues.name : std::string();
    engine::Log::Info(engine::StringFormat("Adjusted skill for {0} from {1} to {2} (delta: {3})", name,
                                           before, after, delta));
}

void CardMatchBehavior::BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) {
    BaseBehavior::BeginBehavior(std::move(sessionInfo));
    endBehaviorWhenReady = restartGameWhenReady = waitForUserRestartWhenReady = false;
    currentBoard = {};
    invitedPartner = {};
    BehaviorSessionInfo* session = currentSessionInfo();
    const bool userInitiated = session && session->parameters.userInitiated;
    const bool invited = session && session->parameters.boolParam;
    if (session) currentBoard = dynamic_cast<CardMatchItem*>(session->parameters.playgroundItemParam.get());
    std::erase_if(allBoards, [](const auto& r) { return !r.get(); });
    if (!currentBoard.get() && !allBoards.empty())
        currentBoard = allBoards[size_t(engine::Random::Range(0, int(allBoards.size())))].get();
    CardMatchItem* board = currentBoard.get();
    AmoebaMaker* self = amoebaMaker();
    if (!board || !self) {
        EndBehavior();
        return;
    }
    board->AddInUse(*self);
    if (!board->IsInUseByAmoeba(*self)) {
        EndBehavior();
        return;
    }
    if (userInitiated) {
        isAgainstOtherAmoeba = board->NumberInUse() > 1;
    } else if (invited) {
        isAgainstOtherAmoeba = true;
    } else {
        AmoebaMaker* partner = GetRandomOtherAmoeba(true, std::type_index(typeid(CardMatchBehavior)));
        BehaviorManager* partnerManager = partner ? partner->behaviorManager() : nullptr;
        if (!partnerManager ||
            !partnerManager->ReplaceActiveBehaviors<CardMatchBehavior>(false, true, board, true)) {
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
    if (IsRunning()) UpdateCurrentState();
}

void CardMatchBehavior::Shutdown() {
    BaseBehavior::Shutdown();
    allBoards.clear();
}

bool CardMatchBehavior::PartnerStillComing() const {
    AmoebaMaker* partner = invitedPartner.get();
    BehaviorManager* manager = partner ? partner->behaviorManager() : nullptr;
    if (!manager) return false;
    for (const BehaviorSession& queued : manager->behaviorQueue())
        if (queued && dynamic_cast<CardMatchBehavior*>(queued->behavior)) return true;
    return false;
}

void CardMatchBehavior::MoveHeadTowards(Vector2 target) {
    if (AmoebaSphere* head = headSphere())
        head->MoveToTargetPosition(Vector3(target, 0.0f), true, -1.0f,
                                   AmoebaSphere::LocomotionStyle::InchWorm, true);
}

void CardMatchBehavior::StartState(State state) {
    currentState = state;
    AmoebaSphere* head = headSphere();
    CardMatchItem* board = currentBoard.get();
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
            waitForTurnStart = engine::DateTime::Now();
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
            currentRemain = waitForRestartDuration.RandomValueInRange();
            break;
        case State::WaitForNextFlip:
            if (head) head->EndAllLocalMovements();
            IgnoreAutoEndBehavior();
            madeMarkPosition.reset();
            if (head) head->EndMoveTo(false);
            FixAnchors(true);
            currentRemain = board ? board->SecondFlipWaitDuration() : 0.0f;
            break;
        default:
            engine::Log::Error(std::string("No case statement for state ") + StateName(state));
            break;
    }
}

void CardMatchBehavior::UpdateCurrentState() {
    CardMatchItem* board = currentBoard.get();
    AmoebaMaker* self = amoebaMaker();
    if (board && board->HasMissingPlayer() && PartnerStillComing()) return;
    invitedPartner = {};
    if (!board || !self || board->HasMissingPlayer()) {
        EndBehavior();
        return;
    }
    AmoebaSphere* head = headSphere();
    const float dt = engine::Time::deltaTime();
    if (danceRemain > 0) {
        danceRemain -= dt;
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
            } else if (board->IsCurrentTurn(*self) && board->HasCurrentTurn()) {
                if (head) head->EndAllLocalMovements();
                StartState(State::MoveTowardMark);
            } else if (board->IsUsersTurn()) {
                const engine::DateTime now = engine::DateTime::Now();
                const double limit = maxNoUserInteractionDuration;
                if ((now - board->LastUserInteraction).TotalSeconds() > limit &&
                    (now - waitForTurnStart).TotalSeconds() > limit)
                    EndBehavior();
            }
            break;
        case State::MoveTowardMark: {
            if (!board->HasCurrentTurn()) {
                StartState(State::BackupAfterTurn);
                break;
            }
            const Vector2 target = board->PositionForCurrentTurn();
            MoveHeadTowards(target);
            if (closeTo(target)) StartState(State::MakeMark);
            break;
        }
        case State::MakeMark:
            StepMakeMark();
            break;
        case State::BackupAfterTurn:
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
            currentRemain -= dt;
            if (currentRemain <= 0) {
                if (endBehaviorWhenReady) {
                    EndBehavior();
                } else if (restartGameWhenReady) {
                    restartGameWhenReady = false;
                    board->RestartGame();
                    StartState(State::WaitForTurn);
                }
            }
            break;
        case State::WaitForUserRestart:
            currentRemain -= dt;
            if (currentRemain <= 0) {
                if (board->currentState == BoardState::None ||
                    board->currentState == BoardState::GameFinished)
                    EndBehavior();
                else
                    StartState(State::Approach);
            }
            break;
        case State::WaitForNextFlip:
            currentRemain -= dt;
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
    AmoebaController* controller = amoebaController();
    if (!board || !self || !head) return;
    if (currentRemain > 0) {
        currentRemain -= engine::Time::deltaTime();
        if (currentRemain <= 0) self->PlayShortEffortSound();
    }
    if (!board->HasCurrentTurn() && !madeMarkPosition) {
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
        if (currentRemain <= 0) {
            if (board->IsBeginningOfCurrentTurn(*self))
                StartState(State::WaitForTurn);
            else if (board->IsCurrentTurn(*self))
                StartState(State::WaitForNextFlip);
            else
                StartState(State::BackupAfterTurn);
        }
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

void CardMatchBehavior::GameFinished(CardMatchItem& board) {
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
