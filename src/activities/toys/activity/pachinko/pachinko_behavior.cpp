/*
 * Runs an amoeba's play at a pachinko board as a small state machine: it approaches, then sits and
 * watches, waits at the ball's exit or chases the ball, and rests after catching it. BeginBehavior
 * picks and reserves a board, Update checks the board and the time left before it steps the
 * current state, and EndBehavior gives the reservation back. StartState does the work of entering
 * a state and UpdateCurrentState the work of each frame, so a change of state has to go through
 * StartState. The list of boards is kept up to date by the enclosure's change events.
 */
#include "activities/toys/activity/pachinko/pachinko_behavior.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/glm.hpp>

#include "activities/toys/activity/pachinko/pachinko_ball_item.h"
#include "activities/toys/activity/pachinko/pachinko_item.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/life/scene/amoeba_sounds.h"
#include "world/care/care_behavior_helpers.h"

using engine::Vector2;
using engine::Vector3;
using State = PachinkoBehavior::State;
using Movement = AmoebaSphere::LocalMovement;
using Style = AmoebaSphere::LocomotionStyle;

// The values follow the order of names listed below, so hunger, with 5, weighs most and the first
// three have no influence.
const PachinkoBehavior::SelectionWeights& PachinkoBehavior::selectionWeightsTable() {
    // "int", "cur", "phy", "fri", "cre", "moo", "hun", "str", "bor"
    static const SelectionWeights table = CareBehavior::LinearWeights({0, 0, 0, 2, 1, 1, 5, 1, 1});
    return table;
}

const PachinkoBehavior::StateUnits& PachinkoBehavior::awardUnitsPerSecondTable() {
    static const StateUnits table{
        {"phy", 1.0f}, {"fri", 1.0f}, {"moo", 1.0f}, {"str", -1.5f}, {"bor", -1.5f}};
    return table;
}

PachinkoBehavior::PachinkoBehavior(BehaviorManager& manager) : BaseBehavior(manager) {
    SetBehaviorName("Pachinko");
    escapeIfMinimalMovementExceeds = -1;
    SetSelectionWeights(&selectionWeightsTable());
    SetAwardUnitsPerSecond(&awardUnitsPerSecondTable());
    if (Enclosure* home = enclosure()) {
        home->AddChangeListener<PachinkoItem>(*this, Enclosure::ChangeListenerType::ItemAdded);
        home->AddChangeListener<PachinkoItem>(*this, Enclosure::ChangeListenerType::ItemRemoved);
        // Boards placed before this behaviour existed raise no event for it, so they are collected
        // here once.
        for (PachinkoItem* board : home->GetItemsInEnclosure<PachinkoItem>())
            allPachinkoItems.emplace_back(board);
    }
}

void PachinkoBehavior::EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) {
    // The exact type is compared, so a class derived from PachinkoItem would not be listed.
    if (!item || typeid(*item) != typeid(PachinkoItem)) return;
    auto* board = static_cast<PachinkoItem*>(item);
    // Erasing comes first for both kinds of event: a removed board is gone, and one that is
    // reported as added twice still appears once. Dead references are dropped along the way.
    std::erase_if(allPachinkoItems, [&](const auto& r) { return !r.get() || r.get() == board; });
    if (type == Enclosure::ChangeListenerType::ItemAdded) allPachinkoItems.emplace_back(board);
}

void PachinkoBehavior::Shutdown() {
    BaseBehavior::Shutdown();
    // The enclosure must not keep a listener that has been shut down.
    if (Enclosure* home = enclosure()) home->RemoveChangeListener(*this);
}

float PachinkoBehavior::GetSelectionWeight() {
    std::erase_if(allPachinkoItems, [](const auto& r) { return !r.get(); });
    // With no board left the weight is 0, whatever the amoeba's needs.
    if (allPachinkoItems.empty()) return 0;
    return BaseBehavior::GetSelectionWeight();
}

// A generator set in randomValue takes precedence, which makes the choices repeatable.
float PachinkoBehavior::Draw() {
    return randomValue ? randomValue() : engine::Random::value();
}

void PachinkoBehavior::BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) {
    BaseBehavior::BeginBehavior(std::move(sessionInfo));
    pachinkoItem = {};
    hasArrived = false;
    AmoebaMaker* self = amoebaMaker();
    BehaviorSessionInfo* session = currentSessionInfo();
    // A board named by the session is taken as it is; if the parameter is another kind of item the
    // cast gives null and the search below runs.
    if (session) pachinkoItem = dynamic_cast<PachinkoItem*>(session->parameters.playgroundItemParam.get());
    std::erase_if(allPachinkoItems, [](const auto& r) { return !r.get(); });
    if (!pachinkoItem.get() && self && !allPachinkoItems.empty()) {
        const size_t n = allPachinkoItems.size();
        // The min covers a draw of exactly 1: with three boards 0.5 gives index 1, while 1.0 would
        // give 3 and is held at 2.
        const size_t start = std::min(size_t(Draw() * float(n)), n - 1);
        for (size_t k = 0; k < n; ++k) {
            // The search goes once round the list from a random start, so start 1 of 3 tries 1, 2,
            // 0 and the first usable board wins.
            PachinkoItem* board = allPachinkoItems[(start + k) % n].get();
            if (board && board->CanUse(*self)) {
                pachinkoItem = board;
                break;
            }
        }
    }
    PachinkoItem* board = pachinkoItem.get();
    if (!board || !self) {
        // The reference is cleared before ending, because EndBehavior would otherwise release a
        // board that was never reserved.
        pachinkoItem = {};
        EndBehavior();
        return;
    }
    hasMovement = false;
    currentMovementRemain = -1;
    // A negative value means that the time of play has not begun; it is drawn on arrival.
    useRemain = -1;
    StartState(State::Approach);
    board->AddInUse(*self);
    StartAutoEndBehavior(-1);
    FixAnchors(false);
}

void PachinkoBehavior::EndBehavior() {
    BaseBehavior::EndBehavior();
    // The board must be released before the reference is cleared, or its place would stay taken.
    if (PachinkoItem* board = pachinkoItem.get())
        if (AmoebaMaker* self = amoebaMaker()) board->RemoveInUse(*self);
    pachinkoItem = {};
    if (AmoebaSphere* head = headSphere()) head->EndAllLocalMovements();
}

void PachinkoBehavior::HandleSphereCollision(AmoebaSphere& sphere, const engine::Collision2D& collision, bool,
                                             bool) {
    PachinkoItem* board = pachinkoItem.get();
    if (!IsRunning() || !board) return;
    AmoebaController* controller = amoebaController();
    if (!controller || &sphere != controller->head.get()) return;
    PachinkoBallItem* ball = board->ball.get();
    engine::Collider2D* other = collision.otherCollider();
    // Game objects are compared rather than colliders, so a hit on whichever collider the ball
    // carries counts.
    if (!ball || !other || &other->gameObject() != &ball->gameObject()) return;
    // True means that the ball still has lifetime, so nothing is awarded yet. Only the contact
    // that uses it up brings the sound, the award and the rest.
    if (ball->ReduceLifetime(engine::Time::deltaTime())) return;
    AmoebaMaker* self = amoebaMaker();
    if (self) self->PlayShortEffortSound();
    if (AmoebaStateDynamics* states = stateDynamics())
        states->AddStateUnits(PachinkoBallItem::awardUnitsPerItem(), 1, 1);
    StartState(State::WaitMotionless);
}

// ---- Choosing

State PachinkoBehavior::ChoiceForDraw(float u) {
    // The scaling splits the draw into equal thirds: 0.2 gives 0.15 and Sit, 0.5 gives 0.375 and
    // AttackBall, 0.9 gives 0.675 and TrackExit. Approach is left for a draw of exactly 1.
    const float x = u * 0.75f;
    if (x < 0.25f) return State::Sit;
    if (x < 0.5f) return State::AttackBall;
    if (x < 0.75f) return State::TrackExit;
    return State::Approach;
}

void PachinkoBehavior::RandomTrackBallState() {
    const State next = ChoiceForDraw(Draw());
    if (next != State::Approach)
        if (AmoebaMaker* self = amoebaMaker())
            self->StartAmoebaSoundWithAutoFadeOut(AmoebaSounds::Sounds::Excited,
                                                  playExcitedDuration.RandomValueInRange());
    StartState(next);
}

void PachinkoBehavior::AdvanceState() {
    // Awards begin on arrival, not on the way. The test has to precede the random choice, which
    // overwrites currentState.
    if (currentState == State::Approach) StartAwardingStateUnits();
    RandomTrackBallState();
}

// ---- Each frame

void PachinkoBehavior::Update() {
    BaseBehavior::Update();
    if (!IsRunning()) return;
    PachinkoItem* board = pachinkoItem.get();
    if (!board) {
        EndBehavior();
        return;
    }
    // Recent play by the user raises or lowers the awards through the multipliers; they are reset
    // as soon as the last touch is too long ago.
    if (board->TimeSinceLastUserInteraction() < applyMultiplierIfLastInteractionBelow)
        UseDefaultPlayerInteractionMultipliers();
    else
        ResetAwardUnitsPerSecondMultipliers();
    if (!board->IsOn()) {
        EndBehavior();
        return;
    }
    // Once the time is up, the amoeba stays as long as the ball is in view. The value is held at
    // 0, which still passes this test, so the next frame looks again and play ends when the ball
    // is hidden.
    if (useRemain >= 0) {
        useRemain -= engine::Time::deltaTime();
        if (useRemain <= 0) {
            if (!board->IsBallShown()) {
                useRemain = -1;
                EndBehavior();
                return;
            }
            useRemain = 0;
        }
    }
    UpdateCurrentState();
}

void PachinkoBehavior::LookAtBall() {
    AmoebaSphere* head = headSphere();
    PachinkoItem* board = pachinkoItem.get();
    PachinkoBallItem* ball = board ? board->ball.get() : nullptr;
    if (!head || !ball) return;
    head->headLookObject = &ball->gameObject();
    // The check avoids restarting the look in each frame in which this is called.
    if (!head->IsLocalMovementRunning(Movement::LookAt)) head->StartLocalMovement(Movement::LookAt, ball);
}

void PachinkoBehavior::StartState(State state) {
    PachinkoItem* board = pachinkoItem.get();
    AmoebaSphere* head = headSphere();
    // The state is set before its entry work, and the state being left has no exit step; each case
    // therefore clears whatever movement or anchoring the previous one may have left behind.
    currentState = state;
    switch (state) {
        case State::Approach:
            if (head) head->EndAllLocalMovements();
            break;
        case State::Sit:
            FixAnchors(true);
            if (head) {
                head->EndMoveTo(false);
                head->EndAllLocalMovements();
            }
            // Zero time with no movement running makes UpdateSit start its first movement at once
            // if the ball is inside.
            currentMovementRemain = 0;
            hasMovement = false;
            break;
        case State::TrackExit:
            FixAnchors(false);
            if (head) head->EndAllLocalMovements();
            break;
        case State::AttackBall:
            if (head) head->EndAllLocalMovements();
            FixAnchors(false);
            waitForReactivate = false;
            // If the ball is missing now, UpdateAttackBall sets the target later, once the ball is
            // shown.
            if (head && board && board->ball.get())
                head->MoveToTargetObject(&board->ball.get()->gameObject(), Vector3(0.0f), true, -1.0f,
                                         Style::InchWorm, true);
            break;
        case State::WaitMotionless:
            if (head) {
                head->EndAllLocalMovements();
                head->EndMoveTo(false);
            }
            FixAnchors(true);
            waitMotionlessRemain = waitMotionlessDurationRange.RandomValueInRange();
            break;
    }
}

void PachinkoBehavior::UpdateCurrentState() {
    PachinkoItem* board = pachinkoItem.get();
    AmoebaMaker* self = amoebaMaker();
    AmoebaSphere* head = headSphere();
    if (!board || !self) {
        EndBehavior();
        return;
    }
    PachinkoBallItem* ball = board->ball.get();
    switch (currentState) {
        case State::Approach: {
            // The target is asked for in each frame, so the amoeba follows a board that is moved
            // during the approach.
            const Vector3 target = board->ApproachPosition(*self);
            if (head) head->MoveToTargetPosition(target, true, -1.0f, Style::InchWorm, true);
            if (SqrMagnitudeToPosition(target) < maxSqrDistanceForTarget) {
                // The state can be entered again later, when a chase is given up; the flag keeps
                // that second arrival from drawing a fresh time of play.
                if (!hasArrived) {
                    hasArrived = true;
                    useRemain = useDurationRange.RandomValueInRange();
                    IgnoreAutoEndBehavior();
                }
                if (head) head->EndMoveTo(false);
                AdvanceState();
            }
            break;
        }
        case State::Sit:
            UpdateSit();
            break;
        case State::TrackExit:
            // The amoeba waits at the exit while the ball is inside; a ball that has left, or is
            // missing, turns the wait into a chase.
            if (ball && ball->BallIsInside()) {
                const Vector3 exit = board->BallExitPosition();
                if (SqrMagnitudeToPosition(exit) > maxSqrDistanceForTarget) {
                    if (head) head->MoveToTargetPosition(exit, true, -1.0f, Style::InchWorm, true);
                } else if (head) {
                    // Close enough to the exit, it stops but stays in this state until the ball
                    // comes out.
                    head->EndMoveTo(false);
                }
            } else {
                StartState(State::AttackBall);
            }
            break;
        case State::AttackBall:
            UpdateAttackBall();
            break;
        case State::WaitMotionless:
            waitMotionlessRemain -= engine::Time::deltaTime();
            // After the rest a new activity is drawn; awards are not started again, as the state
            // is not Approach.
            if (waitMotionlessRemain <= 0) AdvanceState();
            break;
    }
}

void PachinkoBehavior::UpdateSit() {
    PachinkoItem* board = pachinkoItem.get();
    PachinkoBallItem* ball = board ? board->ball.get() : nullptr;
    AmoebaSphere* head = headSphere();
    const bool shown = board && board->IsBallShown();
    if (shown && ball && !ball->BallIsInside()) {
        StartState(State::AttackBall);
        return;
    }
    if (shown) LookAtBall();
    // The movement timer stands still while the ball is outside, so movements resume where they
    // left off.
    if (!ball || !ball->BallIsInside()) return;
    currentMovementRemain -= engine::Time::deltaTime();
    if (currentMovementRemain > 0 || !head) return;
    head->EndAllLocalMovements();
    // Movements and pauses alternate: when a movement's time is over a pause is drawn, and when
    // the pause ends a new movement starts.
    if (hasMovement) {
        hasMovement = false;
        currentMovementRemain = nextMovementDurationRange.RandomValueInRange();
        return;
    }
    hasMovement = true;
    currentMovementRemain = movementDurationRange.RandomValueInRange();
    const float r = Draw();
    // One draw picks among three equal parts: 0.2 bobs the head, 0.5 wags the tail, 0.9 sniffs the
    // air. The first two also turn the look back to the ball, since all movements were ended
    // above.
    if (r <= 1.0f / 3.0f) {
        head->StartLocalMovement(Movement::HeadBob);
        LookAtBall();
    } else if (r <= 2.0f / 3.0f) {
        head->StartLocalMovement(Movement::WagTail);
        LookAtBall();
    } else {
        head->StartLocalMovement(Movement::SniffAir, ball);
    }
}

void PachinkoBehavior::UpdateAttackBall() {
    PachinkoItem* board = pachinkoItem.get();
    PachinkoBallItem* ball = board ? board->ball.get() : nullptr;
    AmoebaSphere* head = headSphere();
    const bool shown = board && board->IsBallShown();
    if (!waitForReactivate && !shown) {
        if (head) head->EndMoveTo(false);
        // The draw is made once for each disappearance: 0.2 sends the amoeba back to the approach,
        // while 0.7 sets the flag and it waits here until the ball is shown again.
        if (Draw() < 0.3f) {
            StartState(State::Approach);
            return;
        }
        waitForReactivate = true;
    } else if (waitForReactivate && shown) {
        // The ball is back, so the amoeba chooses afresh and need not go on chasing.
        RandomTrackBallState();
        return;
    } else if (shown && ball && head && head->targetObject.get() != &ball->gameObject()) {
        // Issued only if the head has another target, so that a running move is not restarted in
        // each frame.
        head->MoveToTargetObject(&ball->gameObject(), Vector3(0.0f), true, -1.0f, Style::InchWorm, true);
    }
    Lunge();
}

bool PachinkoBehavior::Lunge() {
    PachinkoItem* board = pachinkoItem.get();
    PachinkoBallItem* ball = board ? board->ball.get() : nullptr;
    AmoebaSphere* head = headSphere();
    AmoebaController* controller = amoebaController();
    // A ball can only have come from a board, so the board needs no check of its own here.
    if (!ball || !head || !controller || !board->IsBallShown()) return false;
    const Vector3 ballAt =
        ball->rb.get() ? ball->rb.get()->transform().position() : ball->transform().position();
    Vector3 d = ballAt - head->transform().position();
    d.z = 0;
    // Despite its name the value is an upper limit: the lunge happens only when the squared
    // distance is below it.
    if (glm::dot(d, d) >= lungeMinDistanceSqr) return false;
    const float length = glm::length(d);
    // A head exactly on the ball has no direction to push in, and the division below would fail.
    if (length <= 0) return false;
    d /= length;
    // The dot product is compared, not an angle: 1 is straight ahead and 0 is sideways, so a
    // larger lungeMaxAngle means a narrower cone.
    if (glm::dot(d, controller->HeadUnitForward()) <= lungeMaxAngle) return false;
    // The push scales with the controller's own movement force and is added in each frame in which
    // the conditions hold.
    head->AddLocalMovementForce(Vector2(d.x, d.y) *
                                (controller->movementToTargetForce() * lungeForceMultiplier));
    return true;
}
