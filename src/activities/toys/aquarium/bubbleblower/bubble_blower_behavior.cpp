/*
 * Makes an amoeba hunt the bubbles of a bubble blower. It crawls after the closest bubble, backs
 * off once it is near and facing it, lunges, and asks the blower to pop the bubble when it gets
 * inside its radius. Then the round begins again, until the blower is off and no bubble is left;
 * after a pause the behaviour ends. The amoeba is entered as a user of the blower for the whole
 * run, so BeginBehavior and EndBehavior must stay a pair.
 */
#include "activities/toys/aquarium/bubbleblower/bubble_blower_behavior.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/care/care_behavior_helpers.h"

using engine::Vector3;
using State = BubbleBlowerBehavior::BlowerState;

// Built once and shared by all instances, so the pointer given to the base class in the
// constructor stays valid.
const BubbleBlowerBehavior::SelectionWeights& BubbleBlowerBehavior::selectionWeightsTable() {
    // "int", "cur", "phy", "fri", "cre", "moo", "hun", "str", "bor"
    static const SelectionWeights table = CareBehavior::LinearWeights({0, 1, 1, 1, 0, 1, 0, 0, 0});
    return table;
}

const BubbleBlowerBehavior::StateUnits& BubbleBlowerBehavior::awardUnitsPerSecondTable() {
    static const StateUnits table{{"moo", 1.0f}, {"str", -1.0f}, {"bor", -1.0f}};
    return table;
}

BubbleBlowerBehavior::BubbleBlowerBehavior(BehaviorManager& manager) : BaseBehavior(manager) {
    SetBehaviorName("Bubble Blower");
    escapeIfMinimalMovementExceeds = -1;
    SetSelectionWeights(&selectionWeightsTable());
    SetAwardUnitsPerSecond(&awardUnitsPerSecondTable());
    // Blowers already in the enclosure are collected once; later changes come through
    // EnclosureChanged.
    if (Enclosure* home = enclosure()) {
        home->AddChangeListener<BubbleBlowerItem>(*this, Enclosure::ChangeListenerType::ItemAdded);
        home->AddChangeListener<BubbleBlowerItem>(*this, Enclosure::ChangeListenerType::ItemRemoved);
        for (BubbleBlowerItem* blower : home->GetItemsInEnclosure<BubbleBlowerItem>())
            allBlowers.emplace_back(blower);
    }
}

void BubbleBlowerBehavior::Shutdown() {
    BaseBehavior::Shutdown();
    // The constructor registered this object by reference, so it must be taken off the enclosure's
    // listeners before it goes away.
    if (Enclosure* home = enclosure()) home->RemoveChangeListener(*this);
}

void BubbleBlowerBehavior::EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) {
    auto* blower = dynamic_cast<BubbleBlowerItem*>(item);
    if (!blower) return;
    // Removing the blower first keeps it from being listed twice, and the same pass clears dead
    // references.
    std::erase_if(allBlowers, [&](const auto& r) { return !r.get() || r.get() == blower; });
    if (type == Enclosure::ChangeListenerType::ItemAdded) allBlowers.emplace_back(blower);
}

float BubbleBlowerBehavior::GetSelectionWeight() {
    std::erase_if(allBlowers, [](const auto& r) { return !r.get(); });
    // With no blower left the weight is 0, whatever the amoeba's needs would give.
    if (allBlowers.empty()) return 0;
    return BaseBehavior::GetSelectionWeight();
}

void BubbleBlowerBehavior::BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) {
    BaseBehavior::BeginBehavior(std::move(sessionInfo));
    // The last run's blower is cleared first, so a session without an item can't fall back on it.
    currentBlower = {};
    wagTailRemain = 0;
    waitForWagTailRemain = 0;
    BehaviorSessionInfo* session = currentSessionInfo();
    if (session && session->parameters.playgroundItemParam.get())
        currentBlower = dynamic_cast<BubbleBlowerItem*>(session->parameters.playgroundItemParam.get());
    std::erase_if(allBlowers, [](const auto& r) { return !r.get(); });
    // A blower named by the session wins; only without one is a known blower drawn at random.
    if (!currentBlower.get() && !allBlowers.empty())
        currentBlower = allBlowers[size_t(engine::Random::Range(0, int(allBlowers.size())))].get();
    BubbleBlowerItem* blower = currentBlower.get();
    AmoebaMaker* self = amoebaMaker();
    if (!blower || !self) {
        EndBehavior();
        return;
    }
    blower->AddInUse(*self);
    // The entry is read back because AddInUse returns nothing that is checked here. Without it the
    // run ends before awards or movement begin.
    if (!blower->IsInUseByAmoeba(*self)) {
        engine::Log::Error("Could not add in use");
        EndBehavior();
        return;
    }
    if (session && session->parameters.userInitiated) UseDefaultPlayerInteractionMultipliers();
    StartAwardingStateUnits();
    StartState(State::ChaseBubble);
}

void BubbleBlowerBehavior::EndBehavior() {
    BaseBehavior::EndBehavior();
    AmoebaMaker* self = amoebaMaker();
    // currentBlower is cleared only after the amoeba has been taken off its users. A second call
    // then finds no blower and removes nothing twice.
    if (BubbleBlowerItem* blower = currentBlower.get(); blower && self) blower->RemoveInUse(*self);
    currentBlower = {};
    if (AmoebaSphere* head = headSphere()) head->EndAllLocalMovements();
}

// Stores the unit direction from the head to the closest bubble in the plane, so an offset of (3,
// 4) becomes (0.6, 0.8). It returns false and keeps the old direction when a part or bubble is
// missing or the head is exactly on the bubble.
bool BubbleBlowerBehavior::CalculateLungeDirection() {
    BubbleBlowerItem* blower = currentBlower.get();
    AmoebaMaker* self = amoebaMaker();
    AmoebaSphere* head = headSphere();
    if (!blower || !self || !head || !blower->HasClosestBubble(*self)) return false;
    Vector3 d = blower->GetClosestBubblePosition(*self) - head->transform().position();
    d.z = 0;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    if (length <= 0) return false;
    lungeDirection = d / length;
    return true;
}

void BubbleBlowerBehavior::StartState(BlowerState state) {
    currentState = state;
    AmoebaSphere* head = headSphere();
    switch (state) {
        case State::ChaseBubble:
            break;
        case State::PullBackFromBubble:
            if (head) head->EndMoveTo(false);
            if (!CalculateLungeDirection()) {
                // With no direction to take, the state falls back to the chase. Setting the field
                // is enough, since ChaseBubble has no setup of its own.
                currentState = State::ChaseBubble;
                break;
            }
            // lungeForce and currentRemain serve both the pull back and the lunge; each state
            // draws its own values on entry.
            lungeForce = pullBackForceRange.RandomValueInRange();
            currentRemain = pullBackDuration.RandomValueInRange();
            break;
        case State::LungeAtBubble: {
            if (AmoebaMaker* self = amoebaMaker()) self->PlayShortEffortSound();
            if (head) head->EndMoveTo(false);
            // Aimed again, because the bubble and the head have moved during the pull back. From
            // here the direction stays fixed until the lunge is over.
            if (!CalculateLungeDirection()) {
                currentState = State::ChaseBubble;
                break;
            }
            AmoebaMaker* self = amoebaMaker();
            // An amoeba of one sphere draws from its own force range, since UpdateCurrentState
            // moves it in another way. A missing maker counts as single.
            const bool single = !self || self->numberOfSpheres() < 2;
            lungeForce = (single ? tadpoleLungeForceRange : lungeForceRange).RandomValueInRange();
            currentRemain = lungeDuration.RandomValueInRange();
            break;
        }
        case State::StopChasingBubbles:
            if (head) head->EndMoveTo(false);
            currentRemain = stopChasingBubblesDuration.RandomValueInRange();
            break;
    }
}

void BubbleBlowerBehavior::Update() {
    BaseBehavior::Update();
    if (!IsRunning()) return;
    const float dt = engine::Time::deltaTime();
    // The tail-wag cycle counts down; no wag is started from it.
    if (wagTailRemain > 0) wagTailRemain -= dt;
    if (waitForWagTailRemain > 0) waitForWagTailRemain -= dt;
    UpdateCurrentState();
}

void BubbleBlowerBehavior::UpdateCurrentState() {
    BubbleBlowerItem* blower = currentBlower.get();
    AmoebaMaker* self = amoebaMaker();
    // The blower can disappear in the middle of a chase, so it is looked up anew each frame.
    if (!blower || !self) {
        EndBehavior();
        return;
    }
    AmoebaSphere* head = headSphere();
    AmoebaController* body = amoebaController();
    const float dt = engine::Time::deltaTime();
    const bool hasBubble = blower->HasClosestBubble(*self);
    // The hunt is over only when both hold: a blower that is off may still have bubbles in the
    // water, and one that is on may have none for a moment.
    const bool done = !blower->IsOn() && !hasBubble;
    // Without a controller the force is 0, so the pushes below have no effect.
    const float force = body ? body->defaultMovementToTargetForce() : 0.0f;
    switch (currentState) {
        case State::ChaseBubble: {
            if (done) {
                StartState(State::StopChasingBubbles);
                break;
            }
            if (!hasBubble) {
                // The blower is on but has no bubble yet, so the head stops and the state waits
                // for the next one.
                if (head) head->EndMoveTo(false);
                break;
            }
            const Vector3 p = blower->GetClosestBubblePosition(*self);
            const float r = blower->GetClosestBubbleRadius(*self);
            bool lunge = false;
            // Near means within lungeDistance of the bubble's edge, not its centre, so large
            // bubbles set off a lunge from farther away. Squares are compared to avoid a root.
            if (head && body && SqrMagnitudeToPosition(p) < (r + lungeDistance) * (r + lungeDistance)) {
                Vector3 to = p - head->transform().position();
                const Vector3 forward = body->HeadUnitForward();
                const float len = std::sqrt(to.x * to.x + to.y * to.y);
                const float flen = std::sqrt(forward.x * forward.x + forward.y * forward.y);
                if (len > 0 && flen > 0) {
                    // Rounding can push the cosine slightly past 1, where acos gives no number,
                    // hence the clamp. The factor turns radians into degrees: forward (1, 0) and
                    // an offset of (1, 1) give 0.707 and 45 degrees.
                    const float c =
                        std::clamp((to.x * forward.x + to.y * forward.y) / (len * flen), -1.0f, 1.0f);
                    lunge = std::acos(c) * 57.29578f < maxAngleForLunge;
                }
            }
            if (lunge)
                StartState(State::PullBackFromBubble);
            else if (head)
                head->MoveToTargetPosition(p, true, -1.0f, AmoebaSphere::LocomotionStyle::InchWorm, true);
            break;
        }
        case State::PullBackFromBubble:
            currentRemain -= dt;
            // Time is tested before done. If the last bubble vanishes as the time runs out, the
            // lunge finds no direction, falls back to ChaseBubble, and the next update goes on to
            // StopChasingBubbles.
            if (currentRemain <= 0)
                StartState(State::LungeAtBubble);
            else if (done)
                StartState(State::StopChasingBubbles);
            else if (head) {
                // The same direction as the lunge with the sign turned round, so the amoeba draws
                // back along the line it will attack on.
                const Vector3 push = -lungeDirection * force * lungeForce;
                head->AddLocalMovementForce(engine::Vector2(push.x, push.y));
            }
            break;
        case State::LungeAtBubble:
            currentRemain -= dt;
            if (currentRemain <= 0) {
                StartState(State::ChaseBubble);
            } else if (done) {
                StartState(State::StopChasingBubbles);
            } else if (head) {
                // An amoeba with two or more spheres gets its head pushed, while a single sphere
                // is moved as a whole. Both use the product of the body's force and the drawn
                // factor.
                if (self->numberOfSpheres() >= 2) {
                    const Vector3 push = lungeDirection * force * lungeForce;
                    head->AddLocalMovementForce(engine::Vector2(push.x, push.y));
                } else {
                    head->MoveToTargetDirection(lungeDirection, true, lungeForce * force,
                                                AmoebaSphere::LocomotionStyle::Direct, true);
                }
                const float r = blower->GetClosestBubbleRadius(*self);
                // hasBubble is tested first, so position and radius count only when there is a
                // bubble. The lunge isn't cut short by a hit; it runs until its time is up.
                if (hasBubble && SqrMagnitudeToPosition(blower->GetClosestBubblePosition(*self)) < r * r)
                    blower->PopNextFrame(*self);
            }
            break;
        case State::StopChasingBubbles:
            // A blower switched on again during the pause resumes the chase without a new session;
            // otherwise the behaviour ends when the time is up.
            if (blower->IsOn()) {
                StartState(State::ChaseBubble);
                break;
            }
            currentRemain -= dt;
            if (currentRemain <= 0) EndBehavior();
            break;
    }
}
