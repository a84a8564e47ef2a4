/*
 * Runs an amoeba's play with one snail as a state machine. BeginBehavior picks the snail and
 * starts the approach; Update then calls UpdateCurrentState each frame, which steers, counts
 * currentRemain down and moves on through StartState, where the entry actions live. Once the snail
 * is reached, states are drawn from the close-up or the distant list until the auto-end timer
 * stops the play. allSnails follows the enclosure's add and remove events and holds the selection
 * weight at 0 while it is empty. EndBehavior undoes what the states began: the sound, the snail's
 * gaze and the head movements.
 */
#include "activities/toys/aquarium/snail/snail_behavior.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/life/scene/amoeba_sounds.h"
#include "world/care/care_behavior_helpers.h"

using engine::Vector3;
using State = SnailBehavior::SnailState;
using Movement = AmoebaSphere::LocalMovement;
using Locomotion = AmoebaSphere::LocomotionStyle;

// The three 1s fall on cur, fri and moo in the column order noted inside; the order of the numbers
// is the only link to the names.
const SnailBehavior::SelectionWeights& SnailBehavior::selectionWeightsTable() {
    // "int", "cur", "phy", "fri", "cre", "moo", "hun", "str", "bor"
    static const SelectionWeights table = CareBehavior::LinearWeights({0, 1, 0, 1, 0, 1, 0, 0, 0});
    return table;
}

// Rates per second before any multiplier: ten seconds of play come to +10 moo, -5 str and -5 bor.
// They count only from StartAwardingStateUnits on, so the approach earns nothing.
const SnailBehavior::StateUnits& SnailBehavior::awardUnitsPerSecondTable() {
    static const StateUnits table{{"moo", 1.0f}, {"str", -0.5f}, {"bor", -0.5f}};
    return table;
}

SnailBehavior::SnailBehavior(BehaviorManager& manager) : BaseBehavior(manager) {
    SetBehaviorName("Snail");
    IgnoreEscapeIfMinimalMovementExceeds();
    SetSelectionWeights(&selectionWeightsTable());
    SetAwardUnitsPerSecond(&awardUnitsPerSecondTable());
    if (Enclosure* home = enclosure()) {
        home->AddChangeListener<SnailItem>(*this, Enclosure::ChangeListenerType::ItemAdded);
        home->AddChangeListener<SnailItem>(*this, Enclosure::ChangeListenerType::ItemRemoved);
        // The listeners report only later changes, so the snails already in the enclosure are
        // added by hand.
        for (SnailItem* snail : home->GetItemsInEnclosure<SnailItem>()) allSnails.emplace_back(snail);
    }
}

void SnailBehavior::Shutdown() {
    BaseBehavior::Shutdown();
    if (Enclosure* home = enclosure()) home->RemoveChangeListener(*this);
}

void SnailBehavior::EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) {
    auto* snail = dynamic_cast<SnailItem*>(item);
    if (!snail) return;
    // Erasing before adding keeps a snail from being listed twice; for a removal this line does
    // the whole job. Dead references go in the same pass.
    std::erase_if(allSnails, [&](const auto& r) { return !r.get() || r.get() == snail; });
    if (type == Enclosure::ChangeListenerType::ItemAdded) allSnails.emplace_back(snail);
}

float SnailBehavior::GetSelectionWeight() {
    std::erase_if(allSnails, [](const auto& r) { return !r.get(); });
    if (allSnails.empty()) return 0;
    return BaseBehavior::GetSelectionWeight();
}

// Feeds the coin flips and state draws. The random snail in BeginBehavior and the state durations
// draw on their own and do not follow drawUnit.
float SnailBehavior::Unit() {
    return drawUnit ? drawUnit() : engine::Random::value();
}

State SnailBehavior::StateAtDraw(const std::vector<SnailState>& states, float r) {
    const int n = int(states.size());
    if (n == 0) return State::MoveToSnail;
    // With the six default close-up states, r = 0.5 gives floor(3.0) = 3, BobAtSnail. r = 1 would
    // give 6, which the clamp brings back to 5. A state listed twice is twice as likely.
    return states[size_t(std::clamp(int(std::floor(r * float(n))), 0, n - 1))];
}

void SnailBehavior::BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) {
    BaseBehavior::BeginBehavior(std::move(sessionInfo));
    currentSnail = {};
    // A snail named by the session wins. The cast yields null for no item or another kind of item,
    // and then a random living snail is taken.
    if (BehaviorSessionInfo* session = currentSessionInfo())
        currentSnail = dynamic_cast<SnailItem*>(session->parameters.playgroundItemParam.get());
    std::erase_if(allSnails, [](const auto& r) { return !r.get(); });
    if (!currentSnail.get() && !allSnails.empty())
        currentSnail = allSnails[size_t(engine::Random::Range(0, int(allSnails.size())))].get();
    if (!currentSnail.get()) {
        EndBehavior();
        return;
    }
    // This timer only bounds the approach, 10 to 15 seconds; reaching the snail replaces it with
    // totalDuration.
    StartAutoEndBehavior(moveToSnailDuration.RandomValueInRange());
    // StartState flips this on entering CircleSnail, so the first round runs opposite to the value
    // drawn here.
    circleClockwise = Unit() < 0.5f;
    StartState(State::MoveToSnail);
}

void SnailBehavior::EndBehavior() {
    if (AmoebaMaker* self = amoebaMaker()) self->StopAmoebaSound(AmoebaSounds::Sounds::Effort);
    AmoebaSphere* head = headSphere();
    // The gaze must be released while currentSnail is still set. StopLookingAt ignores a head the
    // snail is not watching, so a gaze at another amoeba survives.
    if (SnailItem* snail = currentSnail.get())
        if (head) snail->StopLookingAt(&head->gameObject());
    currentSnail = {};
    if (head) head->EndAllLocalMovements();
    BaseBehavior::EndBehavior();
}

void SnailBehavior::SteerToObject(engine::GameObject* target) {
    if (AmoebaSphere* head = headSphere())
        head->MoveToTargetObject(target, Vector3(0.0f), true, -1.0f, Locomotion::InchWorm, true);
}

void SnailBehavior::SteerToPoint(Vector3 point, int locomotion) {
    if (AmoebaSphere* head = headSphere())
        head->MoveToTargetPosition(point, true, -1.0f, Locomotion(locomotion), true);
}

// Performs a state's entry actions after ending the previous state's local movements, so a bob or
// tail wag does not carry over. currentRemain is set only for states that end by time; MoveToSnail
// and MoveInFront end by distance. Entering the current state again is allowed and restarts it.
void SnailBehavior::StartState(SnailState state) {
    currentState = state;
    AmoebaSphere* head = headSphere();
    AmoebaMaker* self = amoebaMaker();
    SnailItem* snail = currentSnail.get();
    if (head) head->EndAllLocalMovements();
    if (self) {
        if (state == State::BobAtSnail)
            self->StartAmoebaSound(AmoebaSounds::Sounds::Effort);
        else
            self->StopAmoebaSound(AmoebaSounds::Sounds::Effort);
    }
    engine::Transform* snailHead = snail ? snail->GetHead() : nullptr;
    engine::GameObject* snailHeadObject = snailHead ? &snailHead->gameObject() : nullptr;
    switch (state) {
        case State::MoveToSnail:
            StartEscapeIfMinimalMovementExceeds(defaultEscapeIfMinimalMovementExceeds);
            FixAnchors(false);
            if (snail) SteerToObject(&snail->gameObject());
            break;
        case State::PushHead:
            StartEscapeIfMinimalMovementExceeds(defaultEscapeIfMinimalMovementExceeds);
            FixAnchors(false);
            SteerToObject(snailHeadObject);
            currentRemain = pushHeadDuration.RandomValueInRange();
            break;
        case State::CircleSnail:
            StartEscapeIfMinimalMovementExceeds(defaultEscapeIfMinimalMovementExceeds);
            // Flipping on each entry makes back-to-back rounds alternate their direction.
            circleClockwise = !circleClockwise;
            FixAnchors(false);
            currentRemain = circleSnailDuration.RandomValueInRange();
            break;
        case State::MoveInFront:
            StartEscapeIfMinimalMovementExceeds(defaultEscapeIfMinimalMovementExceeds);
            // No steering here: the goal moves with the snail's head, so UpdateCurrentState sets
            // it anew each frame. CircleSnail works the same way.
            FixAnchors(false);
            break;
        case State::MoveInFrontTowards:
            StartEscapeIfMinimalMovementExceeds(defaultEscapeIfMinimalMovementExceeds);
            FixAnchors(false);
            SteerToObject(snailHeadObject);
            currentRemain = moveInFrontTowardsDuration.RandomValueInRange();
            break;
        case State::LookAtSnail: {
            // Here and in BobAtSnail the anchors are fixed and the amoeba is meant to stay put, so
            // the minimal-movement check that the moving states switch on is ignored.
            IgnoreEscapeIfMinimalMovementExceeds();
            FixAnchors(true);
            if (head) {
                head->EndMoveTo(false);
                head->StartLocalMovement(Movement::CuriousHead);
                AmoebaController* controller = amoebaController();
                // A weaker pull than in the crawling states, 0.3 of the controller's default;
                // without a controller it passes the same -1 as the steering helpers.
                const float force = controller ? 0.3f * controller->defaultMovementToTargetForce() : -1.0f;
                head->MoveToTargetObject(snailHeadObject, Vector3(0.0f), true, force, Locomotion::Direct,
                                         true);
                if (Unit() < probWagTail) head->StartLocalMovement(Movement::WagTail);
            }
            currentRemain = lookAtSnailDuration.RandomValueInRange();
            break;
        }
        case State::BobAtSnail:
            IgnoreEscapeIfMinimalMovementExceeds();
            FixAnchors(true);
            if (head) {
                head->EndMoveTo(false);
                head->StartLocalMovement(Movement::HeadBob);
                head->StartLocalMovement(Movement::LookAt, nullptr, snailHeadObject);
                if (Unit() < probWagTail) head->StartLocalMovement(Movement::WagTail);
            }
            currentRemain = bobAtSnailDuration.RandomValueInRange();
            break;
        case State::PokeSnail:
        case State::PushSnail:
            break;
    }
}

// Draws the state first and the snail's gaze second, an order that matters to a scripted drawUnit.
// A failed gaze draw also ends a gaze left from the state before. While the snail looks back,
// SnailItem::FixedUpdate stops pushing it forward, so it waits for the amoeba.
void SnailBehavior::StartCloseupState() {
    StartState(StateAtDraw(closeupStates, Unit()));
    SnailItem* snail = currentSnail.get();
    AmoebaSphere* head = headSphere();
    if (!snail || !head) return;
    if (Unit() < snailLookAtCloseupProb)
        snail->StartLookingAt(&head->gameObject());
    else
        snail->StopLookingAt(&head->gameObject());
}

void SnailBehavior::StartDistantState() {
    StartState(StateAtDraw(distantStates, Unit()));
    SnailItem* snail = currentSnail.get();
    AmoebaSphere* head = headSphere();
    if (!snail || !head) return;
    if (Unit() < snailLookAtDistantProb)
        snail->StartLookingAt(&head->gameObject());
    else
        snail->StopLookingAt(&head->gameObject());
}

void SnailBehavior::Update() {
    BaseBehavior::Update();
    // The base update may have ended the behavior, so this is asked afterwards. The snail check
    // that follows is needed because UpdateCurrentState uses currentSnail without testing it.
    if (!IsRunning()) return;
    if (!currentSnail.get()) {
        EndBehavior();
        return;
    }
    UpdateCurrentState();
}

void SnailBehavior::FinishTimedState() {
    if (Unit() < probDistantStateWhenClose)
        StartDistantState();
    else
        StartCloseupState();
}

void SnailBehavior::UpdateCurrentState() {
    SnailItem* snail = currentSnail.get();
    AmoebaSphere* head = headSphere();
    const float dt = engine::Time::deltaTime();
    const Vector3 snailAt = snail->transform().position();
    switch (currentState) {
        case State::MoveToSnail:
            // Squared distances save a root: 100 means within 10 units.
            if (SqrMagnitudeToPosition(snailAt) < sqrDistanceToReachSnail) {
                StartAutoEndBehavior(totalDuration.RandomValueInRange());
                BehaviorSessionInfo* session = currentSessionInfo();
                if (session && session->parameters.userInitiated)
                    UseDefaultPlayerInteractionMultipliers();
                else
                    ResetAwardUnitsPerSecondMultipliers();
                StartAwardingStateUnits();
                if (Unit() < 0.5f)
                    StartCloseupState();
                else
                    StartDistantState();
            }
            break;
        case State::CircleSnail: {
            if (head) {
                // Aims at a point on the circle plus a step along the tangent, so the goal keeps
                // running ahead of the amoeba. With the snail at the origin, the head at (10, 0)
                // and clockwise turning, d = (1, 0), t = (0, -1) and the goal is (20, -10).
                Vector3 d = head->transform().position() - snailAt;
                d.z = 0;
                const float length = glm::length(d);
                // A head exactly over the snail has no direction; +x stands in and avoids dividing
                // by zero.
                d = length > 0 ? d / length : Vector3(1, 0, 0);
                const Vector3 t = glm::cross(d, Vector3(0, 0, circleClockwise ? 1.0f : -1.0f));
                SteerToPoint(snailAt + circleRadius * d + circleTangentDistance * t,
                             int(Locomotion::InchWorm));
            }
            currentRemain -= dt;
            if (currentRemain <= 0) {
                // Half the time another round follows; otherwise the distance decides, close-up
                // within 35 units (35 squared is 1225) and distant beyond.
                if (Unit() < continueCirclingProbability)
                    StartState(State::CircleSnail);
                else if (SqrMagnitudeToPosition(snailAt) < sqrDistanceToContinueCloseup)
                    StartCloseupState();
                else
                    StartDistantState();
            }
            break;
        }
        case State::MoveInFront: {
            engine::Transform* snailHead = snail->GetHead();
            // A snail without a head is approached from its own position. The state has no time
            // limit of its own: it lasts until the amoeba is within 5 units of the point or the
            // behavior ends.
            const Vector3 from = snailHead ? snailHead->position() : snailAt;
            const Vector3 p = from + moveInFrontDistance * snail->HeadForwardDirection();
            SteerToPoint(p, int(Locomotion::Direct));
            if (SqrMagnitudeToPosition(p) < sqrDistanceInFront) StartState(State::MoveInFrontTowards);
            break;
        }
        default:
            // The timed states share this branch. Distance is tested before time, so an amoeba
            // left more than 35 units behind switches to a distant state at once.
            if (SqrMagnitudeToPosition(snailAt) > sqrDistanceToContinueCloseup) {
                StartDistantState();
                break;
            }
            currentRemain -= dt;
            if (currentRemain <= 0) FinishTimedState();
            break;
    }
}
