/*
 * Runs an amoeba's session at a 2048 board as a state machine. BeginBehavior chooses and reserves
 * a board, Update runs the session's timers and passes the frame to StepState, and EndBehavior
 * gives the board back. A plain round goes from Approach through PlayPosition, WaitForTurn,
 * PrepareSwipe, OppositeSwipe and Swipe back to WaitForTurn, until the play time or a wait runs
 * out. StartState does the work of entering a state and may redirect to another at once, while
 * StepState does the work of each frame. The timed states share currentRemain, so each sets it on
 * entry.
 */
#include "activities/toys/boardgames/two048_behavior.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/care/care_behavior_helpers.h"

using engine::Vector2;
using engine::Vector3;
using State = Two048Behavior::GameState;
using Direction = Two048Item::SlideDirection;
using Locomotion = AmoebaSphere::LocomotionStyle;

// The table is static because the constructor hands out its address, which must stay valid for as
// long as a behaviour lives.
const Two048Behavior::SelectionWeights& Two048Behavior::selectionWeightsTable() {
    // int, cur, phy, fri, cre, moo, hun, str, bor
    static const SelectionWeights table = CareBehavior::LinearWeights({1, 0, 0, 1, 0, 1, 0, 0, 1});
    return table;
}

// Per second, moo gains one unit while str and bor lose one. Awarding starts when the amoeba
// reaches the board, not when the session begins.
const Two048Behavior::StateUnits& Two048Behavior::awardUnitsPerSecondTable() {
    static const StateUnits table{{"moo", 1.0f}, {"str", -1.0f}, {"bor", -1.0f}};
    return table;
}

Two048Behavior::Two048Behavior(BehaviorManager& manager) : BaseBehavior(manager) {
    SetBehaviorName("2048");
    escapeIfMinimalMovementExceeds = -1;
    SetSelectionWeights(&selectionWeightsTable());
    SetAwardUnitsPerSecond(&awardUnitsPerSecondTable());
    Enclosure* home = enclosure();
    if (!home) return;
    home->AddChangeListener<Two048Item>(*this, Enclosure::ChangeListenerType::ItemAdded);
    home->AddChangeListener<Two048Item>(*this, Enclosure::ChangeListenerType::ItemRemoved);
    // Remembers that the listeners were registered, so that Shutdown removes them once and skips
    // the step when there was no enclosure.
    listening = true;
    // Boards that are already in the enclosure are collected here, and the listeners handle those
    // that come and go later.
    for (Two048Item* board : home->GetItemsInEnclosure<Two048Item>()) allBoards.emplace_back(board);
}

void Two048Behavior::Shutdown() {
    BaseBehavior::Shutdown();
    if (listening)
        if (Enclosure* home = enclosure()) home->RemoveChangeListener(*this);
    listening = false;
}

void Two048Behavior::EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) {
    auto* board = dynamic_cast<Two048Item*>(item);
    if (!board) return;
    // Dropping the board first serves both events: a removal is then complete, and an addition
    // cannot enter the same board twice. References to boards that are gone are cleared out on the
    // way.
    std::erase_if(allBoards, [board](const engine::Ref<Two048Item>& known) {
        return !known.get() || known.get() == board;
    });
    if (type == Enclosure::ChangeListenerType::ItemAdded) allBoards.emplace_back(board);
}

// Without a living board the weight is 0, whatever the amoeba's needs are.
float Two048Behavior::GetSelectionWeight() {
    std::erase_if(allBoards, [](const engine::Ref<Two048Item>& board) { return !board.get(); });
    if (allBoards.empty()) return 0;
    return BaseBehavior::GetSelectionWeight();
}

// ---- A session

void Two048Behavior::BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) {
    BaseBehavior::BeginBehavior(std::move(sessionInfo));
    currentBoard.reset();
    BehaviorSessionInfo* session = currentSessionInfo();
    // A board named by the session has priority. If there is none, or the item is not a 2048
    // board, a random known one is used.
    if (session) currentBoard = dynamic_cast<Two048Item*>(session->parameters.playgroundItemParam.get());
    std::erase_if(allBoards, [](const engine::Ref<Two048Item>& board) { return !board.get(); });
    if (!currentBoard.get() && !allBoards.empty())
        currentBoard = allBoards[size_t(engine::Random::Range(0, int(allBoards.size())))];
    Two048Item* board = currentBoard.get();
    AmoebaMaker* amoeba = amoebaMaker();
    if (!board || !amoeba || !board->CanUse(*amoeba)) {
        EndBehavior();
        return;
    }
    board->AddInUse(*amoeba);
    // Asks the board whether the reservation took hold, since AddInUse's outcome is not returned
    // here. Without it the session must not go on.
    if (!board->IsInUseByAmoeba(*amoeba)) {
        engine::Log::Error("Could not add in use");
        EndBehavior();
        return;
    }
    if (session && session->parameters.userInitiated) UseDefaultPlayerInteractionMultipliers();
    playRemain = maxPlayDuration.RandomValueInRange();
    // A finished game offers no moves, so it is restarted before the amoeba arrives.
    if (board->GameEnded()) board->RestartGame();
    celebrateRemain = -1;
    StartState(State::Approach);
}

void Two048Behavior::EndBehavior() {
    BaseBehavior::EndBehavior();
    // If the base class has kept the behaviour running, the board stays reserved and the session
    // goes on. Otherwise the reservation is released before currentBoard is reset, as the board
    // could not be reached afterwards.
    if (IsRunning()) return;
    if (Two048Item* board = currentBoard.get())
        if (AmoebaMaker* amoeba = amoebaMaker()) board->RemoveInUse(*amoeba);
    currentBoard.reset();
    if (AmoebaSphere* head = headSphere()) head->EndAllLocalMovements();
}

void Two048Behavior::Update() {
    BaseBehavior::Update();
    const float dt = engine::Time::deltaTime();
    // A negative value means that no celebration is running. The crossing below zero happens once
    // per celebration, and that is where its movements end.
    if (celebrateRemain >= 0) {
        celebrateRemain -= dt;
        if (celebrateRemain < 0)
            if (AmoebaSphere* head = headSphere()) {
                // The movements are ended by name rather than all together, so a BackupMovement in
                // progress carries on.
                for (LocalMovement movement : {LocalMovement::Dance, LocalMovement::HeadBob,
                                               LocalMovement::CuriousHead, LocalMovement::LookAt})
                    head->EndLocalMovement(movement);
                head->headLookObject.reset();
            }
    }
    // Play time runs in every state, the approach included.
    playRemain -= dt;
    if (playRemain <= 0) {
        EndBehavior();
        return;
    }
    Two048Item* board = currentBoard.get();
    AmoebaMaker* amoeba = amoebaMaker();
    if (!board || !amoeba) {
        EndBehavior();
        return;
    }
    StepState(*board, *amoeba);
}

// ---- States

float Two048Behavior::MovementForce() const {
    AmoebaController* controller = amoebaController();
    return controller ? controller->defaultMovementToTargetForce() : 0.0f;
}

// The default also covers None, but the two swipe states are not entered with None, so no push is
// made from it.
Vector2 Two048Behavior::SlideVector() const {
    switch (slideDirection) {
        case Direction::Left:
            return Vector2(-1, 0);
        case Direction::Right:
            return Vector2(1, 0);
        case Direction::Up:
            return Vector2(0, 1);
        default:
            return Vector2(0, -1);
    }
}

void Two048Behavior::MoveHeadTowards(const Vector3& target) {
    if (AmoebaSphere* head = headSphere())
        head->MoveToTargetPosition(target, true, -1, Locomotion::InchWorm, true);
}

bool Two048Behavior::Reached(const Vector3& target) const {
    // Compares squared distances, which saves a square root each frame.
    return SqrMagnitudeToPosition(target) < sqrDistanceForTarget;
}

// Replaces the head's local movements with one random celebration, if the list has any, and
// optionally a look at the board. Update ends it when celebrateRemain runs out.
void Two048Behavior::StartCelebration(const FloatRange& duration, bool lookAtBoard) {
    AmoebaSphere* head = headSphere();
    if (!head) return;
    head->EndAllLocalMovements();
    if (!celebrationMovements.empty())
        head->StartLocalMovement(
            celebrationMovements[size_t(engine::Random::Range(0, int(celebrationMovements.size())))]);
    if (Two048Item* board = currentBoard.get(); board && lookAtBoard) {
        head->headLookObject = &board->gameObject();
        head->StartLocalMovement(LocalMovement::LookAt, nullptr, &board->gameObject());
    }
    celebrateRemain = duration.RandomValueInRange();
}

void Two048Behavior::StartBackup(Two048Item& board, AmoebaMaker& amoeba) {
    AmoebaSphere* head = headSphere();
    if (!head) return;
    auto* movement = dynamic_cast<BackupMovement*>(head->StartLocalMovement(LocalMovement::BackupMovement));
    backupMovement = movement;
    // The target lies 100 units behind the approach position, so it serves as a direction rather
    // than a place to arrive at. StepState ends the state by the amoeba's distance from the board
    // instead.
    if (movement)
        movement->setTargetPosition(board.GetApproachPosition(amoeba) - board.AxisDirection(amoeba) * 100.0f);
}

// A case may call StartState again to redirect. The inner call then sets currentState, its timer
// and the anchors, so the outer one must do nothing more than break. If the board, amoeba or head
// is missing, the old state is kept.
void Two048Behavior::StartState(GameState state) {
    Two048Item* board = currentBoard.get();
    AmoebaMaker* amoeba = amoebaMaker();
    AmoebaSphere* head = headSphere();
    if (!board || !amoeba || !head) return;
    currentState = state;
    // Approach starts the auto-end and minimal-movement checks, and the other states switch them
    // off, because an amoeba waiting at the board hardly moves. Leftover movements are ended so
    // that they don't pull against the new state.
    if (state != State::Approach) {
        IgnoreAutoEndBehavior();
        IgnoreEscapeIfMinimalMovementExceeds();
        head->EndAllLocalMovements();
        head->EndMoveTo(false);
    }
    switch (state) {
        case State::Approach:
            FixAnchors(false);
            StartAutoEndBehavior(-1);
            StartEscapeIfMinimalMovementExceeds(-1);
            head->EndAllLocalMovements();
            head->EndMoveTo(false);
            break;
        case State::PlayPosition:
            FixAnchors(false);
            break;
        case State::WaitForTurn:
            currentRemain = maxWaitForTurnDuration;
            FixAnchors(true);
            // When no slide is possible yet, the wait is filled with a celebration facing the
            // board.
            if (!board->CanAmoebaSlide()) StartCelebration(celebrateWaitForTurnDuration, true);
            break;
        case State::BackupToGoodPosition:
            FixAnchors(false);
            StartBackup(*board, *amoeba);
            break;
        case State::PrepareSwipe:
            FixAnchors(true);
            currentRemain = prepareSwipeDuration.RandomValueInRange();
            // The position is checked before each swipe. A body turned too far to either side
            // needs a new approach, while one that is merely too close backs up.
            if (board->MustReapproach(*amoeba) ||
                std::abs(amoeba->BodyAxisAngle(board->AxisDirection(*amoeba))) > allowableBodyAxisDeviation) {
                StartState(State::Approach);
            } else if (board->MustBackup(*amoeba)) {
                StartState(State::BackupToGoodPosition);
            } else {
                head->MoveToTargetPosition(board->PlayAreaCenterPosition(), false, -1, Locomotion::InchWorm,
                                           true);
                // Tells StepPrepareSwipe to stop this move once the head is inside the small play
                // area.
                isMovingToSmallArea = true;
            }
            break;
        case State::OppositeSwipe:
            if (!board->IsWithinPlayArea(*amoeba)) {
                StartState(State::Approach);
                break;
            }
            // The direction is chosen once, here, and Swipe uses the same one, so the wind-up and
            // the stroke match.
            slideDirection = board->CalculateBestMove();
            if (slideDirection != Direction::None && board->CanAmoebaSlide()) {
                FixAnchors(true);
                currentRemain = slideDuration.RandomValueInRange();
            } else {
                StartState(State::WaitForTurn);
            }
            break;
        case State::Swipe:
            // Tested again because the board may have changed during the wind-up.
            if (slideDirection != Direction::None && board->CanAmoebaSlide()) {
                amoeba->PlayShortEffortSound();
                FixAnchors(true);
                currentRemain = slideDuration.RandomValueInRange();
            } else {
                StartState(State::WaitForTurn);
            }
            break;
    }
}

void Two048Behavior::StepState(Two048Item& board, AmoebaMaker& amoeba) {
    const float dt = engine::Time::deltaTime();
    AmoebaSphere* head = headSphere();
    if (!head) return;
    switch (currentState) {
        case State::Approach: {
            const Vector3 target = board.GetApproachPosition(amoeba);
            MoveHeadTowards(target);
            if (Reached(target)) {
                StartAwardingStateUnits();
                StartState(State::PlayPosition);
            }
            break;
        }
        case State::PlayPosition: {
            const Vector3 target = board.GetPlayPosition(amoeba);
            MoveHeadTowards(target);
            if (Reached(target)) StartState(State::WaitForTurn);
            break;
        }
        case State::WaitForTurn:
            currentRemain -= dt;
            // The timeout is tested first, so a wait that has run out ends the session even if a
            // slide is possible in that frame.
            if (currentRemain <= 0)
                EndBehavior();
            else if (board.CanAmoebaSlide())
                StartState(State::PrepareSwipe);
            break;
        case State::BackupToGoodPosition:
            // Going through WaitForTurn leads to PrepareSwipe again, which repeats its position
            // checks from the new place.
            if (!board.IsWithinDistance(amoeba, 0.75f)) StartState(State::WaitForTurn);
            break;
        case State::PrepareSwipe:
            StepPrepareSwipe(board, amoeba);
            break;
        case State::OppositeSwipe:
            // Winds up against the slide before the stroke. For Left and a movement force F, the
            // head is pushed by (F, 0) here and by (-2F, 0) in Swipe.
            head->AddLocalMovementForce(SlideVector() * MovementForce() * -1.0f);
            currentRemain -= dt;
            if (currentRemain <= 0) StartState(State::Swipe);
            break;
        case State::Swipe:
            head->AddLocalMovementForce(SlideVector() * MovementForce() * 2.0f);
            currentRemain -= dt;
            if (currentRemain <= 0) {
                // The tiles move at the end of the stroke. The slide begins before the state
                // changes, because entering WaitForTurn asks the board whether another slide is
                // possible.
                board.BeginSlide(slideDirection);
                StartState(State::WaitForTurn);
            }
            break;
    }
}

void Two048Behavior::StepPrepareSwipe(Two048Item& board, AmoebaMaker& amoeba) {
    currentRemain -= engine::Time::deltaTime();
    AmoebaSphere* head = headSphere();
    if (!head) return;
    const bool small = board.IsWithinSmallPlayArea(amoeba);
    if (BackupMovement* backup = backupMovement.get(); backup && backup->isActiveAndEnabled() && !small)
        head->EndLocalMovement(LocalMovement::BackupMovement);
    // Stops the head's move on arrival and fixes the anchors again, so the swipe starts from a
    // steady body.
    if (isMovingToSmallArea && small && head->HasMovementTargetMode()) {
        isMovingToSmallArea = false;
        head->EndMoveTo(false);
        FixAnchors(true);
    }
    MoveHeadToAxis(board, amoeba);
    // The timer decides even if the head has not arrived. OppositeSwipe then sends an amoeba
    // outside the play area back to Approach.
    if (currentRemain <= 0) StartState(State::OppositeSwipe);
}

// Nudges the head onto the line through the tail along the board's axis, so the body lines up with
// the board. A single sphere has no body direction to correct.
void Two048Behavior::MoveHeadToAxis(Two048Item& board, AmoebaMaker& amoeba) {
    if (amoeba.numberOfSpheres() <= 1) return;
    AmoebaController* controller = amoebaController();
    AmoebaSphere* head = controller ? controller->head.get() : nullptr;
    AmoebaSphere* tail = controller ? controller->tail.get() : nullptr;
    if (!head || !tail) return;
    const Vector3 a3 = board.AxisDirection(amoeba);
    const Vector2 axis(a3.x, a3.y);
    const Vector2 t(tail->transform().position().x, tail->transform().position().y);
    const Vector2 h(head->transform().position().x, head->transform().position().y);
    // Projects the head onto that line, which needs an axis of length 1. With the tail at (0, 0),
    // axis (1, 0), head at (2, 1) and radius 0.5, the projection is (2, 0) and the target (2.5,
    // 0).
    const Vector2 projected = t + axis * glm::dot(h - t, axis);
    const Vector2 target = projected + axis * head->Radius();
    // The push grows with the distance, here (0.5, -1) times a tenth of the movement force, and
    // fades as the head nears its target.
    head->AddLocalMovementForce((target - h) * MovementForce() * 0.1f);
}
