/*
 * Takes an amoeba through rounds of whack-a-mole at a board: it approaches, moves into place,
 * waits, pokes at a mole, pulls back and finally backs away. BeginBehavior chooses a board and
 * claims a place on it, and EndBehavior gives the place back. In between, Update runs the tail
 * timer and UpdateCurrentState, which decides when to leave a state, while StartState does the
 * set-up for the next one. The board supplies positions, moles and the state of the game, and is
 * asked afresh as the amoeba moves. The timed states share currentRemain, which each of them sets
 * on entry.
 */
#include "activities/toys/activity/whackamole/whack_a_mole_behavior.h"

#include <cmath>
#include <string>

#include <glm/glm.hpp>

#include "activities/toys/activity/whackamole/whack_a_mole_item.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "world/amoeba/behaviour/amoeba_sphere_movement.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/care/care_behavior_helpers.h"

using engine::Vector3;
using State = WhackAMoleBehavior::WhackAMoleState;
using Movement = AmoebaSphere::LocalMovement;

namespace {

const char* StateName(State state) {
    static const char* names[] = {"Approach",    "PlayPosition", "WaitForMole",
                                  "PokeForward", "PullBackward", "BackupAndEnd"};
    // The enum's number is the index, so the names must stay in the order of the values 0 to 5.
    const int index = int(state);
    return index >= 0 && index < 6 ? names[index] : "Unknown";
}

}  // namespace

// The table is built on the first call and lives until the program ends, so the pointer the
// constructor hands over stays valid. In the order of the names below, "cur", "fri", "moo", "str"
// and "bor" get 1 and the rest 0.
const WhackAMoleBehavior::SelectionWeights& WhackAMoleBehavior::selectionWeightsTable() {
    // "int", "cur", "phy", "fri", "cre", "moo", "hun", "str", "bor"
    static const SelectionWeights table = CareBehavior::LinearWeights({0, 1, 0, 1, 0, 1, 0, 1, 1});
    return table;
}

const WhackAMoleBehavior::StateUnits& WhackAMoleBehavior::awardUnitsPerSecondTable() {
    static const StateUnits table{{"moo", 1.0f}, {"str", -1.0f}, {"bor", -1.0f}};
    return table;
}

WhackAMoleBehavior::WhackAMoleBehavior(BehaviorManager& manager) : BaseBehavior(manager) {
    SetBehaviorName("Whack-A-Mole");
    escapeIfMinimalMovementExceeds = -1;
    SetSelectionWeights(&selectionWeightsTable());
    SetAwardUnitsPerSecond(&awardUnitsPerSecondTable());
    if (Enclosure* home = enclosure()) {
        home->AddChangeListener<WhackAMoleItem>(*this, Enclosure::ChangeListenerType::ItemAdded);
        home->AddChangeListener<WhackAMoleItem>(*this, Enclosure::ChangeListenerType::ItemRemoved);
        // The notices report only later changes, so boards already standing in the enclosure are
        // collected here.
        for (WhackAMoleItem* board : home->GetItemsInEnclosure<WhackAMoleItem>())
            allBoards.emplace_back(board);
    }
}

void WhackAMoleBehavior::EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) {
    auto* board = dynamic_cast<WhackAMoleItem*>(item);
    if (!board) return;
    // The board is taken out for either kind of notice and put back only when it was added, so a
    // repeated notice cannot list it twice. Dead references go in the same pass.
    std::erase_if(allBoards, [&](const auto& r) { return !r.get() || r.get() == board; });
    if (type == Enclosure::ChangeListenerType::ItemAdded) allBoards.emplace_back(board);
}

void WhackAMoleBehavior::Shutdown() {
    BaseBehavior::Shutdown();
    // The enclosure was given this object as a listener, so it has to let go of it before the
    // behaviour goes away.
    if (Enclosure* home = enclosure()) home->RemoveChangeListener(*this);
}

float WhackAMoleBehavior::GetSelectionWeight() {
    std::erase_if(allBoards, [](const auto& r) { return !r.get(); });
    // With no live board there is nothing to play with, and the weight of 0 says so whatever the
    // amoeba's needs are.
    if (allBoards.empty()) return 0;
    return BaseBehavior::GetSelectionWeight();
}

void WhackAMoleBehavior::BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) {
    BaseBehavior::BeginBehavior(std::move(sessionInfo));
    currentBoard = {};
    wagTailRemain = 0;
    BehaviorSessionInfo* session = currentSessionInfo();
    // A board named by the session comes first. An item of another type casts to null and leads to
    // the random choice below.
    if (session && session->parameters.playgroundItemParam.get())
        currentBoard = dynamic_cast<WhackAMoleItem*>(session->parameters.playgroundItemParam.get());
    std::erase_if(allBoards, [](const auto& r) { return !r.get(); });
    // The index relies on the upper bound being exclusive: three boards give 0, 1 or 2.
    if (!currentBoard.get() && !allBoards.empty())
        currentBoard = allBoards[size_t(engine::Random::Range(0, int(allBoards.size())))].get();
    WhackAMoleItem* board = currentBoard.get();
    AmoebaMaker* self = amoebaMaker();
    if (board && self) {
        board->AddInUse(*self);
        // AddInUse gives no answer here, so the board is asked whether the amoeba really got a
        // place; if not, the behaviour ends below.
        if (board->IsInUseByAmoeba(*self)) {
            if (session && session->parameters.userInitiated) UseDefaultPlayerInteractionMultipliers();
            isFirstGame = true;
            board->RequestNewGame();
            StartState(State::Approach);
            return;
        }
    }
    // Cleared before EndBehavior, which would otherwise try to give back a place that was never
    // obtained.
    currentBoard = {};
    EndBehavior();
}

void WhackAMoleBehavior::EndBehavior() {
    BaseBehavior::EndBehavior();
    if (WhackAMoleItem* board = currentBoard.get())
        if (AmoebaMaker* self = amoebaMaker()) board->RemoveInUse(*self);
    // The reference is dropped only after RemoveInUse, which still needs it.
    currentBoard = {};
    if (AmoebaSphere* head = headSphere()) head->EndAllLocalMovements();
    backupMovement = {};
    axisMovement = {};
    wagTailRemain = 0;
}

void WhackAMoleBehavior::Update() {
    BaseBehavior::Update();
    // If the run is over after the base update, no state may act any more.
    if (!IsRunning()) return;
    if (wagTailRemain > 0) {
        wagTailRemain -= engine::Time::deltaTime();
        if (wagTailRemain <= 0) EndWagTail();
    }
    UpdateCurrentState();
}

// A randomValue function, when set, replaces the engine's generator and so decides both the tail
// wagging and the wish for a new game.
float WhackAMoleBehavior::Draw() {
    return randomValue ? randomValue() : engine::Random::value();
}

// ---- Head movements

void WhackAMoleBehavior::LookAtBoard() {
    AmoebaSphere* head = headSphere();
    WhackAMoleItem* board = currentBoard.get();
    if (!head || !board) return;
    head->headLookObject = &board->gameObject();
    head->StartLocalMovement(Movement::LookAt, board);
}

void WhackAMoleBehavior::StartWagTail() {
    wagTailRemain = wagTailDuration.RandomValueInRange();
    if (AmoebaSphere* head = headSphere()) head->StartLocalMovement(Movement::WagTail);
}

void WhackAMoleBehavior::EndWagTail() {
    wagTailRemain = 0;
    if (AmoebaSphere* head = headSphere()) head->EndLocalMovement(Movement::WagTail);
}

void WhackAMoleBehavior::StartAlignAxis() {
    AmoebaSphere* head = headSphere();
    WhackAMoleItem* board = currentBoard.get();
    AmoebaMaker* self = amoebaMaker();
    if (!head || !board || !self) return;
    auto* align = dynamic_cast<AlignAxisMovement*>(head->StartLocalMovement(Movement::AlignAxis));
    // If the movement could not be started as an AlignAxisMovement the reference stays empty, and
    // EndAlignAxisIfRequired then reports that there is nothing to wait for.
    axisMovement = align;
    if (align) align->setTargetAxis(board->AxisDirection(*self));
}

// True means that no alignment stands in the way: there is none, it is disabled, or the last angle
// is within alignedAngle on either side. In that last case the movement is also ended, so a call
// is more than a question.
bool WhackAMoleBehavior::EndAlignAxisIfRequired() {
    AlignAxisMovement* align = axisMovement.get();
    if (!align || !align->enabled()) return true;
    if (std::abs(align->LastAngleToAxis()) < alignedAngle) {
        if (AmoebaSphere* head = headSphere()) head->EndLocalMovement(Movement::AlignAxis);
        return true;
    }
    return false;
}

void WhackAMoleBehavior::StartBackup() {
    AmoebaSphere* head = headSphere();
    if (!head) return;
    backupMovement = dynamic_cast<BackupMovement*>(head->StartLocalMovement(Movement::BackupMovement));
    RefreshBackupTarget();
}

void WhackAMoleBehavior::StopBackup() {
    if (AmoebaSphere* head = headSphere()) head->EndLocalMovement(Movement::BackupMovement);
    backupMovement = {};
}

// Called on starting the backup and on each update of the two states that back away, so the target
// follows a board that moves.
void WhackAMoleBehavior::RefreshBackupTarget() {
    BackupMovement* backup = backupMovement.get();
    WhackAMoleItem* board = currentBoard.get();
    AmoebaMaker* self = amoebaMaker();
    if (backup && board && self) backup->setTargetPosition(board->GetBackupPosition(*self));
}

// ---- States

void WhackAMoleBehavior::StartState(WhackAMoleState state) {
    WhackAMoleItem* board = currentBoard.get();
    AmoebaMaker* self = amoebaMaker();
    if (!board || !self) {
        EndBehavior();
        return;
    }
    if (gameNumber != board->GamesPlayed) isFirstGame = false;
    currentState = state;
    // Reset on each entry, which allows one draw for a new game per stay in a state.
    newGameDrawMade = false;
    AmoebaSphere* head = headSphere();
    switch (state) {
        case State::Approach:
            gameNumber = board->GamesPlayed;
            if (head) head->EndAllLocalMovements();
            // Only the approach starts the automatic end. The next four states call it off, so
            // that waiting or poking does not trigger it.
            StartAutoEndBehavior(-1);
            FixAnchors(false);
            break;
        case State::PlayPosition:
            // Collisions are switched off before the last stretch, because the playing place may
            // overlap the board. BackupAndEnd later watches for that overlap to clear.
            board->IgnoreCollisionsWithAmoeba(*self, true);
            StopBackup();
            IgnoreAutoEndBehavior();
            FixAnchors(false);
            break;
        case State::WaitForMole:
            StartAwardingStateUnits();
            currentRemain = isFirstGame ? waitForMoleFirstGameDuration : waitForMoleDuration;
            StopBackup();
            IgnoreAutoEndBehavior();
            // This is the only state that fixes the anchors. The others free them on entry because
            // the amoeba has to move.
            FixAnchors(true);
            LookAtBoard();
            // The else branch also stops a wag left over from an earlier state.
            if (Draw() < waigTailProbability)
                StartWagTail();
            else
                EndWagTail();
            StartAlignAxis();
            break;
        case State::PokeForward:
            // The choice can fail, since the mole may be gone by now. The nested call has then set
            // up PullBackward completely, and returning keeps the poke's own set-up from
            // overwriting it.
            if (!board->SelectMoleToHit(*self)) {
                StartState(State::PullBackward);
                return;
            }
            if (head) head->EndAllLocalMovements();
            IgnoreAutoEndBehavior();
            FixAnchors(false);
            // Limits the poke, so a point that cannot be reached does not hold the amoeba in this
            // state.
            currentRemain = maxPokeForwardDuration;
            if (WhackAMoleMole* mole = board->SelectedMole(*self); mole && head) {
                head->headLookObject = &mole->gameObject();
                head->StartLocalMovement(Movement::LookAt, mole);
            }
            break;
        case State::PullBackward:
            StopBackup();
            IgnoreAutoEndBehavior();
            FixAnchors(false);
            StartAlignAxis();
            StartBackup();
            // The shortest time before the next poke; UpdateCurrentState allows none until it has
            // run out.
            currentRemain = minPullBackwardForPoking.RandomValueInRange();
            LookAtBoard();
            break;
        case State::BackupAndEnd:
            FixAnchors(false);
            if (head) {
                // Looking, aligning and any move under way are stopped first, so the backup starts
                // with nothing pulling against it.
                head->EndAllLocalMovements();
                head->EndMoveTo(false);
            }
            StartBackup();
            currentRemain = backupAndEndDuration;
            break;
        default:
            engine::Log::Error(std::string("No case statement for state ") + StateName(state));
            break;
    }
}

void WhackAMoleBehavior::UpdateCurrentState() {
    WhackAMoleItem* board = currentBoard.get();
    AmoebaMaker* self = amoebaMaker();
    AmoebaSphere* head = headSphere();
    if (!board || !self) {
        EndBehavior();
        return;
    }
    const float dt = engine::Time::deltaTime();
    switch (currentState) {
        case State::Approach:
        case State::PlayPosition: {
            const Vector3 target = currentState == State::Approach ? board->GetApproachPosition(*self)
                                                                   : board->GetPlayPosition(*self);
            if (head)
                head->MoveToTargetPosition(target, true, -1.0f, AmoebaSphere::LocomotionStyle::InchWorm,
                                           true);
            // Both sides are squares, so a limit of 4 would mean a distance of 2 units.
            if (SqrMagnitudeToPosition(target) < sqrDistanceForTarget) {
                if (head) head->EndMoveTo(false);
                StartState(currentState == State::Approach ? State::PlayPosition : State::WaitForMole);
            }
            break;
        }
        case State::WaitForMole:
            currentRemain -= dt;
            UpdateWaitForMole();
            break;
        case State::PokeForward: {
            const Vector3 p = board->GetPokePosition(*self);
            if (head) {
                // The offset is flattened and made one long, so the push does not depend on the
                // distance. An offset of (3, 4) has length 5 and direction (0.6, 0.8), which gives
                // (2.4, 3.2) times the default force.
                Vector3 d = p - head->transform().position();
                d.z = 0;
                const float length = glm::length(d);
                AmoebaController* controller = amoebaController();
                const float force = controller ? controller->defaultMovementToTargetForce() : 0.0f;
                if (length > 0) head->AddLocalMovementForce(engine::Vector2(d / length) * (4 * force));
            }
            // Reaching the point counts as the hit. If the time runs out first, the amoeba pulls
            // back without one.
            if (SqrMagnitudeToPosition(p) < sqrDistanceForTarget) {
                self->PlayShortEffortSound();
                board->TriggerHit(*self);
                StartState(State::PullBackward);
            } else {
                currentRemain -= dt;
                if (currentRemain <= 0) StartState(State::PullBackward);
            }
            break;
        }
        case State::PullBackward:
            RefreshBackupTarget();
            if (board->IsPastBackupPosition(*self)) {
                StartState(State::WaitForMole);
            } else {
                currentRemain -= dt;
                // The order matters: the alignment is looked at, and perhaps ended, only once the
                // time is up, and the board is asked about a mole only when the amoeba is lined
                // up.
                if (currentRemain <= 0 && EndAlignAxisIfRequired() && board->CanHitMole(*self))
                    StartState(State::PokeForward);
            }
            break;
        case State::BackupAndEnd:
            RefreshBackupTarget();
            currentRemain -= dt;
            // Ends as soon as the amoeba is clear of the board, or when the time is up if it stays
            // stuck on it.
            if (currentRemain <= 0 || !board->HasAmoebaOverlap(*self)) EndBehavior();
            break;
    }
}

// Relies on UpdateCurrentState having checked the board and the amoeba. The tests run from the
// most general to the most particular, and the first that applies decides the frame.
void WhackAMoleBehavior::UpdateWaitForMole() {
    WhackAMoleItem* board = currentBoard.get();
    AmoebaMaker* self = amoebaMaker();
    if (currentRemain <= 0) {
        StartState(State::BackupAndEnd);
        return;
    }
    if (board->GameEnded) {
        if (board->refractoryRemain > 0) return;
        // Without this the chance would be drawn anew each frame while the ended game lingers: at
        // 0.5, only about one amoeba in a thousand would still be there after ten frames.
        if (newGameDrawMade) return;
        newGameDrawMade = true;
        if (Draw() < startNewGameProb)
            board->RequestNewGame();
        else
            StartState(State::BackupAndEnd);
        return;
    }
    if (!board->HasBegan) {
        // The request is repeated on each frame until the board reports that a game has begun, but
        // not during its rest period.
        if (board->refractoryRemain <= 0) board->RequestNewGame();
        return;
    }
    // The board has moved on to another game since the approach. Going back to Approach records
    // the new number, so this test does not fire again for the same game.
    if (!board->IsPlaying() && gameNumber != board->GamesPlayed) {
        StartState(State::Approach);
        return;
    }
    // Turned too far to either side, the amoeba lines up again by a fresh approach instead of
    // twisting on fixed anchors.
    if (std::abs(self->BodyAxisAngle(board->AxisDirection(*self))) > offAxisAngle) {
        StartState(State::Approach);
        return;
    }
    if (EndAlignAxisIfRequired() && board->CanHitMole(*self)) {
        StartState(State::PokeForward);
        return;
    }
    // With no game running there is nothing to aim at, so the alignment is stopped while the
    // amoeba goes on waiting.
    if (!board->IsPlaying())
        if (AmoebaSphere* head = headSphere()) head->EndLocalMovement(Movement::AlignAxis);
}
