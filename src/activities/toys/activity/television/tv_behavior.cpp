/*
 * Lets an amoeba watch television: it walks to a set, faces it, switches it on if needed and
 * watches for a random time. BeginBehavior picks a set from tvItems, which the enclosure's change
 * events keep up to date, and marks it in use; EndBehavior gives it back. Update runs
 * UpdateCurrentState, which moves the head and calls AdvanceState when a step is done, and then
 * counts down the time limits. StartState sets up what each state needs, and a watcher pushed too
 * far from its place goes back to Approach.
 */
#include "activities/toys/activity/television/tv_behavior.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody2d.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/care/care_behavior_helpers.h"

using engine::Vector3;
using State = TVBehavior::TVState;
using Movement = AmoebaSphere::LocalMovement;

// The values follow the names in the comment below: "bor" at 3 draws the amoeba most, "phy" at -3
// puts it off. The constructor passes on the table's address, so the table is static and outlives
// the call.
const TVBehavior::SelectionWeights& TVBehavior::selectionWeightsTable() {
    // "int", "cur", "phy", "fri", "cre", "moo", "hun", "str", "bor"
    static const SelectionWeights table = CareBehavior::LinearWeights({0, 1, -3, 0, 0, 0, 0, 1, 3});
    return table;
}

// Rates per second, which begin to count when Watch calls StartAwardingStateUnits; the walk to the
// set earns none of them.
const TVBehavior::StateUnits& TVBehavior::awardUnitsPerSecondTable() {
    static const StateUnits table{{"phy", -1.0f}, {"moo", 1.0f}, {"str", -1.0f}, {"bor", -1.0f}};
    return table;
}

TVBehavior::TVBehavior(BehaviorManager& manager) : BaseBehavior(manager) {
    SetBehaviorName("Watch TV");
    SetSelectionWeights(&selectionWeightsTable());
    SetAwardUnitsPerSecond(&awardUnitsPerSecondTable());
    if (Enclosure* home = enclosure()) {
        home->AddChangeListener<TVItem>(*this, Enclosure::ChangeListenerType::ItemAdded);
        home->AddChangeListener<TVItem>(*this, Enclosure::ChangeListenerType::ItemRemoved);
        // Sets already standing in the enclosure are collected here; later ones arrive through
        // EnclosureChanged.
        for (TVItem* tv : home->GetItemsInEnclosure<TVItem>()) tvItems.emplace_back(tv);
    }
}

void TVBehavior::Shutdown() {
    BaseBehavior::Shutdown();
    // The enclosure must not go on calling a behaviour that has been shut down.
    if (Enclosure* home = enclosure()) home->RemoveChangeListener(*this);
}

void TVBehavior::EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) {
    auto* tv = dynamic_cast<TVItem*>(item);
    // The exact type is compared, so an item of a class derived from TVItem is ignored.
    if (!tv || typeid(*tv) != typeid(TVItem)) return;
    // The set is taken out for both kinds of event, together with entries whose item is gone. An
    // added set is then appended once, so a repeated event cannot list it twice and double its
    // chance in the random choice.
    std::erase_if(tvItems, [&](const auto& r) { return !r.get() || r.get() == tv; });
    if (type == Enclosure::ChangeListenerType::ItemAdded) tvItems.emplace_back(tv);
}

float TVBehavior::GetSelectionWeight() {
    std::erase_if(tvItems, [](const auto& r) { return !r.get(); });
    // With no set in the enclosure the behaviour weighs nothing, whatever the amoeba's state.
    if (tvItems.empty()) return 0;
    return BaseBehavior::GetSelectionWeight();
}

void TVBehavior::BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) {
    BaseBehavior::BeginBehavior(std::move(sessionInfo));
    FixAnchors(false);
    currentState = State::None;
    tvItem = {};
    // A session without an item, or with one that is no television, gives null here and leads to
    // the random choice below.
    if (BehaviorSessionInfo* session = currentSessionInfo())
        tvItem = dynamic_cast<TVItem*>(session->parameters.playgroundItemParam.get());
    AmoebaMaker* self = amoebaMaker();
    std::erase_if(tvItems, [](const auto& r) { return !r.get(); });
    TVItem* tv = tvItem.get();
    // The requested set comes first. If it is missing or cannot be used, one set is drawn at
    // random; if that one is no use either, the behaviour ends at once.
    if ((!tv || !self || !tv->CanUse(*self)) && !tvItems.empty()) {
        tvItem = tvItems[size_t(engine::Random::Range(0, int(tvItems.size())))].get();
        tv = tvItem.get();
    }
    if (!tv || !self || !tv->CanUse(*self)) {
        // Cleared before EndBehavior, which would otherwise call RemoveInUse for a set this amoeba
        // never joined.
        tvItem = {};
        EndBehavior();
        return;
    }
    // Remembers that this amoeba has a switched-off set to turn on; until that is settled, Update
    // accepts a dark screen.
    requiresTurnOn = !tv->IsPlaying();
    watchRemain = -1;
    waitToTurnOnRemain = -1;
    // The longest time allowed from here until watching starts, so an amoeba that cannot reach the
    // set gives up. For these timers, a value below 0 means not running.
    beginWatchRemain = beginWatchMaxDurationRange.RandomValueInRange();
    tv->AddInUse(*self);
    StartState(State::Approach);
}

void TVBehavior::EndBehavior() {
    // The set is released while tvItem still points to it; clearing the reference first would
    // leave the amoeba counted as a user.
    if (TVItem* tv = tvItem.get())
        if (AmoebaMaker* self = amoebaMaker()) tv->RemoveInUse(*self);
    tvItem = {};
    currentState = State::None;
    if (AmoebaSphere* head = headSphere()) {
        head->EndLocalMovement(Movement::WagTail);
        head->EndLocalMovement(Movement::CuriousHead);
    }
    isWaggingTail = false;
    isCuriousHead = false;
    BaseBehavior::EndBehavior();
}

void TVBehavior::StartState(TVState state) {
    currentState = state;
    AmoebaSphere* head = headSphere();
    switch (state) {
        case State::None:
            break;
        case State::Approach:
            StartEscapeIfMinimalMovementExceeds(-1);
            StartAutoEndBehavior(-1);
            FixAnchors(false);
            break;
        case State::FaceTV:
            IgnoreEscapeIfMinimalMovementExceeds();
            FixAnchors(false);
            break;
        case State::TurnOnTV:
            IgnoreEscapeIfMinimalMovementExceeds();
            FixAnchors(true);
            if (head) head->EndMoveTo(true);
            waitToTurnOnRemain = waitToTurnOnDurationRange.RandomValueInRange();
            break;
        case State::Watch: {
            BehaviorSessionInfo* session = currentSessionInfo();
            if (session && session->parameters.userInitiated)
                UseDefaultPlayerInteractionMultipliers();
            else
                ResetAwardUnitsPerSecondMultipliers();
            StartAwardingStateUnits();
            IgnoreEscapeIfMinimalMovementExceeds();
            IgnoreAutoEndBehavior();
            // Arrived, so the limit on getting here stops and Update goes on to count watchRemain.
            beginWatchRemain = -1;
            // A new time is drawn only if none is running. An amoeba pushed away with 20 seconds
            // left that needs 4 to return watches for the remaining 16, as the clock runs on
            // during the walk.
            if (watchRemain < 0) watchRemain = watchDurationRange.RandomValueInRange();
            StartWagTail();
            if (head) head->EndMoveTo(false);
            FixAnchors(true);
            break;
        }
    }
}

void TVBehavior::AdvanceState() {
    TVItem* tv = tvItem.get();
    switch (currentState) {
        case State::Approach:
            StartState(State::FaceTV);
            break;
        case State::FaceTV:
            // Somebody else may have switched the set on during the walk; the amoeba then skips
            // TurnOnTV and starts watching.
            if (requiresTurnOn && tv && !tv->IsPlaying()) {
                StartState(State::TurnOnTV);
            } else {
                requiresTurnOn = false;
                StartState(State::Watch);
            }
            break;
        case State::TurnOnTV:
            StartState(State::Watch);
            break;
        default:
            break;
    }
}

void TVBehavior::MoveHeadTo(Vector3 target) {
    if (AmoebaSphere* head = headSphere())
        head->MoveToTargetPosition(target, true, -1.0f, AmoebaSphere::LocomotionStyle::InchWorm, true);
}

// The base update and the state step can both end the behaviour, so IsRunning is asked again after
// each, and the set is fetched anew before its state is read.
void TVBehavior::Update() {
    BaseBehavior::Update();
    if (!IsRunning()) return;
    TVItem* tv = tvItem.get();
    if (!tv) {
        EndBehavior();
        return;
    }
    UpdateCurrentState();
    if (!IsRunning()) return;
    tv = tvItem.get();
    if (!tv) return;
    const float dt = engine::Time::deltaTime();
    if (requiresTurnOn || tv->IsPlaying()) {
        // One clock runs at a time: first the limit for getting to the set, then the watching
        // time.
        if (beginWatchRemain >= 0) {
            beginWatchRemain -= dt;
            if (beginWatchRemain < 0) EndBehavior();
        } else if (watchRemain >= 0) {
            watchRemain -= dt;
            if (watchRemain < 0) EndBehavior();
        }
    } else {
        // Switched off, and not this amoeba's to switch on.
        EndBehavior();
    }
}

void TVBehavior::UpdateCurrentState() {
    TVItem* tv = tvItem.get();
    AmoebaSphere* head = headSphere();
    AmoebaController* controller = amoebaController();
    const float dt = engine::Time::deltaTime();
    switch (currentState) {
        case State::None:
            break;
        case State::Approach:
        case State::FaceTV: {
            const Vector3 target = currentState == State::Approach ? ApproachPosition() : WatchPosition();
            // Both sides are squared distances, which saves a square root. Until the head is close
            // enough, the target is worked out and given again each frame, so the amoeba follows a
            // set that is moved.
            if (SqrMagnitudeToPosition(target) < maxSqrDistanceForTarget)
                AdvanceState();
            else
                MoveHeadTo(target);
            break;
        }
        case State::TurnOnTV:
            // Another amoeba or the player may switch the set on during the wait; the rest of the
            // wait is then dropped.
            if (tv && tv->IsPlaying()) {
                requiresTurnOn = false;
                AdvanceState();
            } else if (waitToTurnOnRemain >= 0) {
                waitToTurnOnRemain -= dt;
                if (waitToTurnOnRemain <= 0) {
                    waitToTurnOnRemain = -1;
                    // From here a dark screen ends the behaviour. Update tests IsPlaying later in
                    // this same frame, so PlayVideo(true) has to take effect at once.
                    requiresTurnOn = false;
                    if (tv) tv->PlayVideo(true);
                    AdvanceState();
                }
            }
            break;
        case State::Watch: {
            currentWagTailRemain -= dt;
            if (currentWagTailRemain < 0) ToggleWagTail();
            currentCuriousHeadRemain -= dt;
            if (currentCuriousHeadRemain < 0) ToggleCuriousHead();
            // Stops leftover motion each frame, before the turning force and torque below are
            // applied; called after them, it could undo their effect.
            ClearAllVelocities();
            // Watching has its own distance limit, separate from the one for arriving. Keep it the
            // larger of the two, or an amoeba that has just arrived could be sent straight back to
            // Approach.
            if (SqrMagnitudeToPosition(WatchPosition()) > maxSqrDistanceDuringWatching) {
                StartState(State::Approach);
                break;
            }
            const Vector3 direction = WatchDirection();
            if (head && controller) {
                head->MoveToTargetDirection(direction, true,
                                            controller->movementToTargetForce() * watchDirectionForceFactor,
                                            AmoebaSphere::LocomotionStyle::Direct, true);
                const Vector3 forward = controller->HeadUnitForward();
                // Rounding can bring the dot product of two unit vectors slightly above 1, for
                // which acos returns NaN; the torque would then be NaN too.
                const float dot = std::clamp(glm::dot(forward, direction), -1.0f, 1.0f);
                const float angle = std::acos(dot) * 180.0f / std::numbers::pi_v<float>;
                // Gives the turn its sign, since acos yields 0 to 180 only. Facing (1, 0, 0) with
                // the set toward (0, -1, 0), the cross product is (0, 0, -1), the test gives 1,
                // and the torque is -90 times the factor: clockwise. It shrinks to nothing as the
                // head comes into line.
                const bool negative = glm::dot(glm::cross(forward, direction), Vector3(0, 0, -1)) > 0;
                if (engine::Rigidbody2D* rb = head->rb.get())
                    rb->AddTorque((negative ? -angle : angle) * torqueForceFactor);
            }
            break;
        }
    }
}

// ---- Tail and head

void TVBehavior::StartWagTail() {
    if (AmoebaSphere* head = headSphere()) head->StartLocalMovement(Movement::WagTail);
    currentWagTailRemain = wagTailDurationRange.RandomValueInRange();
    isWaggingTail = true;
}

void TVBehavior::EndWagTail() {
    if (AmoebaSphere* head = headSphere()) head->EndLocalMovement(Movement::WagTail);
    currentWagTailRemain = waitWagDurationRange.RandomValueInRange();
    isWaggingTail = false;
}

void TVBehavior::ToggleWagTail() {
    if (isWaggingTail)
        EndWagTail();
    else
        StartWagTail();
}

// Works like the tail but on its own timer, so the two movements drift in and out of step.
void TVBehavior::StartCuriousHead() {
    if (AmoebaSphere* head = headSphere()) head->StartLocalMovement(Movement::CuriousHead);
    currentCuriousHeadRemain = curiousHeadDurationRange.RandomValueInRange();
    isCuriousHead = true;
}

void TVBehavior::EndCuriousHead() {
    if (AmoebaSphere* head = headSphere()) head->EndLocalMovement(Movement::CuriousHead);
    currentCuriousHeadRemain = waitCuriousHeadDurationRange.RandomValueInRange();
    isCuriousHead = false;
}

void TVBehavior::ToggleCuriousHead() {
    if (isCuriousHead)
        EndCuriousHead();
    else
        StartCuriousHead();
}

// ---- Places

Vector3 TVBehavior::ApproachPosition() {
    TVItem* tv = tvItem.get();
    AmoebaMaker* self = amoebaMaker();
    return tv && self ? tv->ApproachPosition(*self) : Vector3(0.0f);
}

Vector3 TVBehavior::WatchPosition() {
    TVItem* tv = tvItem.get();
    AmoebaMaker* self = amoebaMaker();
    return tv && self ? tv->WatchPosition(*self) : Vector3(0.0f);
}

Vector3 TVBehavior::WatchDirection() {
    TVItem* tv = tvItem.get();
    AmoebaMaker* self = amoebaMaker();
    return tv && self ? tv->WatchDirection(*self) : Vector3(0.0f);
}
