/*
 * Drives one amoeba through a visit to a ride, from choosing a seat to being out again.
 * BeginBehavior registers the amoeba with a ride through TryRide, and from then on a set
 * currentItem means that a seat was granted, which EndBehavior gives back. StartState does what is
 * due once on entering a state, while UpdateCurrentState does the work of each frame and picks the
 * next state. The two sides talk through the ride's seat calls: the behaviour reports arrival,
 * readiness and giving up, and the ride tells it when it turns, when to leave and when the amoeba
 * is out.
 */
#include "activities/toys/aquarium/ride/spinning_ride_behavior.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/behaviour/path_finder.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/life/scene/amoeba_sounds.h"
#include "world/care/care_behavior_helpers.h"

using engine::Vector3;
using State = SpinningRideBehavior::RideState;
using Movement = SpinningRideBehavior::RideMovement;
using Locomotion = AmoebaSphere::LocomotionStyle;

// This table and the next are static locals because the constructor hands on their addresses,
// which have to stay valid for as long as the behaviour exists.
const SpinningRideBehavior::SelectionWeights& SpinningRideBehavior::selectionWeightsTable() {
    // "int", "cur", "phy", "fri", "cre", "moo", "hun", "str", "bor"
    static const SelectionWeights table = CareBehavior::LinearWeights({0, 1, 0, 2, 0, 1, 0, -1, 1});
    return table;
}

const SpinningRideBehavior::StateUnits& SpinningRideBehavior::awardUnitsPerSecondTable() {
    static const StateUnits table{{"moo", 2.0f}, {"str", -2.0f}, {"bor", -2.0f}};
    return table;
}

SpinningRideBehavior::SpinningRideBehavior(BehaviorManager& manager) : BaseBehavior(manager) {
    SetBehaviorName("Spinning Ride");
    SetSelectionWeights(&selectionWeightsTable());
    SetAwardUnitsPerSecond(&awardUnitsPerSecondTable());
    // Listens before collecting. EnclosureChanged drops an older entry before it adds one, so a
    // ride that is collected here and also reported as added is still listed once.
    if (Enclosure* home = enclosure()) {
        home->AddChangeListener<SpinningRideItem>(*this, Enclosure::ChangeListenerType::ItemAdded);
        home->AddChangeListener<SpinningRideItem>(*this, Enclosure::ChangeListenerType::ItemRemoved);
        for (SpinningRideItem* ride : home->GetItemsInEnclosure<SpinningRideItem>())
            allRides.emplace_back(ride);
    }
}

void SpinningRideBehavior::Shutdown() {
    BaseBehavior::Shutdown();
    if (Enclosure* home = enclosure()) home->RemoveChangeListener(*this);
}

// Drops dead references and any entry for this ride first, whatever the change was, and then lists
// the ride again if it was added. The ride in use is left alone here; Update checks currentItem by
// itself.
void SpinningRideBehavior::EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) {
    auto* ride = dynamic_cast<SpinningRideItem*>(item);
    if (!ride) return;
    std::erase_if(allRides, [&](const auto& r) { return !r.get() || r.get() == ride; });
    if (type == Enclosure::ChangeListenerType::ItemAdded) allRides.emplace_back(ride);
}

// Asks only whether a live ride exists, not whether a seat is free. With all seats taken the
// behaviour can still be picked, and then ends itself in BeginBehavior.
float SpinningRideBehavior::GetSelectionWeight() {
    std::erase_if(allRides, [](const auto& r) { return !r.get(); });
    if (allRides.empty()) return 0;
    return BaseBehavior::GetSelectionWeight();
}

float SpinningRideBehavior::Unit() {
    return drawUnit ? drawUnit() : engine::Random::value();
}

Movement SpinningRideBehavior::MovementAtDraw(float r) {
    if (r <= 0.25f) return Movement::HeadBob;
    if (r <= 0.5f) return Movement::CenterOfSeat;
    if (r <= 0.75f) return Movement::Nothing;
    return Movement::Dance;
}

// Sets currentItem only after the ride has granted a seat, since EndBehavior unregisters from
// whatever currentItem refers to. Null counts as refused, so BeginBehavior can pass on the result
// of a failed cast.
bool SpinningRideBehavior::TryRide(SpinningRideItem* ride) {
    AmoebaMaker* self = amoebaMaker();
    if (!ride || !self || !ride->CanRegisterAmoebaForRiding(self) || !ride->RegisterAmoebaForRiding(*self))
        return false;
    currentItem = ride;
    return true;
}

void SpinningRideBehavior::BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) {
    BaseBehavior::BeginBehavior(std::move(sessionInfo));
    currentItem = {};
    AmoebaMaker* self = amoebaMaker();
    // The ride named by the session goes first. If it has no seat to give, the search below tries
    // the other rides instead of giving up.
    if (BehaviorSessionInfo* session = currentSessionInfo())
        TryRide(dynamic_cast<SpinningRideItem*>(session->parameters.playgroundItemParam.get()));
    if (!currentItem.get() && self) {
        // The loop below dereferences every entry without a check, so dead references have to go
        // first.
        std::erase_if(allRides, [](const auto& r) { return !r.get(); });
        // Nearest first; rides at equal distances keep the order in which the enclosure has them.
        const Vector3 c = self->GetAmoebaBounds().center;
        std::vector<std::pair<float, SpinningRideItem*>> keyed;
        for (const auto& ride : allRides) {
            const Vector3 p = ride.get()->transform().position();
            // Squared distance is enough for ordering: offsets of (3, 4) and (0, 6) give 25 and
            // 36, so the first ride is tried first.
            keyed.emplace_back((p.x - c.x) * (p.x - c.x) + (p.y - c.y) * (p.y - c.y), ride.get());
        }
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [distance, ride] : keyed)
            if (TryRide(ride)) break;
    }
    // No ride gave a seat. currentItem is empty here, so EndBehavior has nothing to unregister.
    if (!currentItem.get()) {
        EndBehavior();
        return;
    }
    StartState(State::Approach);
}

// Gives the seat back in whatever state the ride was broken off. currentItem is cleared last
// because both the path finder call and the unregistering need it.
void SpinningRideBehavior::EndBehavior() {
    BaseBehavior::EndBehavior();
    if (SpinningRideItem* ride = currentItem.get()) {
        IgnoreRideInPathFinder(false);
        if (AmoebaMaker* self = amoebaMaker()) ride->UnregisterAmoeba(*self);
    }
    currentItem = {};
}

// Treats the ride's object and its spinning section as two separate roots. It has to run while
// currentItem is still set, otherwise it returns without changing anything.
void SpinningRideBehavior::IgnoreRideInPathFinder(bool ignore) {
    SpinningRideItem* ride = currentItem.get();
    AmoebaMaker* self = amoebaMaker();
    PathFinder* finder = self ? self->pathFinder() : nullptr;
    if (!ride || !finder) return;
    engine::GameObject* section =
        ride->spinningSection.get() ? &ride->spinningSection.get()->gameObject() : nullptr;
    for (engine::GameObject* object : {&ride->gameObject(), section}) {
        if (!object) continue;
        if (ignore)
            finder->AddIgnoreChildrenOf(object);
        else
            finder->RemoveIgnoreChildrenOf(object);
    }
}

// Called again each frame by the states that have a target, because the point follows the seat
// marker and the head's current radius.
void SpinningRideBehavior::SteerTo(Vector3 point) {
    if (AmoebaSphere* head = headSphere())
        head->MoveToTargetPosition(point, true, -1.0f, Locomotion::InchWorm, true);
}

void SpinningRideBehavior::PushAlong(Vector3 direction) {
    if (AmoebaSphere* head = headSphere())
        head->MoveToTargetDirection(direction, true, -1.0f, Locomotion::InchWorm, true);
}

// Compares squares, so the limit of 25 means closer than 5 units: an offset of (3, 4) gives
// exactly 25 and does not count as reached.
bool SpinningRideBehavior::Reached(Vector3 point) const {
    return SqrMagnitudeToPosition(point) < minSqrDistanceForTarget;
}

void SpinningRideBehavior::StartState(RideState state) {
    currentState = state;
    SpinningRideItem* ride = currentItem.get();
    AmoebaMaker* self = amoebaMaker();
    AmoebaSphere* head = headSphere();
    switch (state) {
        case State::Approach:
            FixAnchors(false);
            currentRemain = maxDurationToReachRide;
            break;
        case State::Enter:
            MarkAsSelfEndedBehavior(true);
            IgnoreRideInPathFinder(true);
            if (ride && self) ride->AmoebaReachedApproachPosition(*self);
            // One budget for all states from here to WaitToCloseDoor. It is not refilled between
            // them, so 6 s spent in Enter leave 4 s for the rest.
            settleRemain = maxDurationToReachRide;
            break;
        case State::PositionInside:
            break;
        case State::SquishInside:
            currentRemain = squishInsideDuration;
            // A single push in a direction, not a target, so there is nothing to reach. The state
            // ends by time, and WaitToCloseDoor then ends the move.
            if (ride && self) PushAlong(ride->GetInwardDirection(*self));
            break;
        case State::WaitToCloseDoor:
            if (head) head->EndMoveTo(true);
            break;
        case State::WaitToStart:
            if (head) head->EndMoveTo(true);
            // The ride may start as soon as all its riders have reported this, so it comes only
            // after the seat was found clear of other amoebas.
            if (ride && self) ride->AmoebaReadyToRide(*self);
            rideMovementRemain = initialRideMovementToCenterDuration.RandomValueInRange();
            currentRideMovement = Movement::CenterOfSeat;
            if (self && Unit() < excitedSoundProbability)
                self->StartAmoebaSoundWithAutoFadeOut(AmoebaSounds::Sounds::Excited,
                                                      excitedSoundDuration.RandomValueInRange());
            break;
        case State::Riding: {
            StartAwardingStateUnits();
            BehaviorSessionInfo* session = currentSessionInfo();
            if (session && session->parameters.userInitiated)
                UseDefaultPlayerInteractionMultipliers();
            else
                ResetAwardUnitsPerSecondMultipliers();
            // Counts as run out, so UpdateSeatMovements draws a new movement in the same frame
            // instead of finishing the old one.
            rideMovementRemain = -1;
            break;
        }
        case State::Exit:
            if (head) {
                // The seat movement has to end before PushAlong; in the other order EndMoveTo
                // would act on the push itself.
                head->EndMoveTo(false);
                head->EndAllLocalMovements();
            }
            FixAnchors(false);
            if (ride && self) PushAlong(ride->GetExitDirection(*self));
            exitRemain = maxDurationToReachRide;
            break;
    }
}

void SpinningRideBehavior::Update() {
    BaseBehavior::Update();
    // The base update may have ended the behaviour, and the ride or the amoeba may have gone since
    // the last frame. UpdateCurrentState dereferences both unchecked, so these tests come first.
    if (!IsRunning()) return;
    if (!currentItem.get() || !amoebaMaker()) {
        EndSelfEndedBehavior();
        return;
    }
    UpdateCurrentState();
}

// HeadBob and Dance are started once per draw and left running until the next one, while
// CenterOfSeat is steered again each frame because the seat may have moved. WaitToStart uses this
// as well as Riding, so an amoeba may already dance before the ride turns.
void SpinningRideBehavior::UpdateSeatMovements() {
    SpinningRideItem* ride = currentItem.get();
    AmoebaMaker* self = amoebaMaker();
    AmoebaSphere* head = headSphere();
    rideMovementRemain -= engine::Time::deltaTime();
    if (rideMovementRemain <= 0) {
        const float r = Unit();
        if (head) {
            head->EndMoveTo(false);
            head->EndAllLocalMovements();
        }
        rideMovementRemain = rideMovementDuration.RandomValueInRange();
        currentRideMovement = MovementAtDraw(r);
        if (head && currentRideMovement == Movement::HeadBob)
            head->StartLocalMovement(AmoebaSphere::LocalMovement::HeadBob);
        if (head && currentRideMovement == Movement::Dance)
            head->StartLocalMovement(AmoebaSphere::LocalMovement::Dance);
    }
    if (currentRideMovement == Movement::CenterOfSeat && ride && self)
        SteerTo(ride->GetCenterOfSeatPosition(*self));
}

void SpinningRideBehavior::UpdateCurrentState() {
    SpinningRideItem& ride = *currentItem.get();
    AmoebaMaker& self = *amoebaMaker();
    const float dt = engine::Time::deltaTime();
    // Inside, short of the seat: an amoeba that does not settle in time leaves through its door.
    if (currentState == State::Enter || currentState == State::PositionInside ||
        currentState == State::SquishInside || currentState == State::WaitToCloseDoor) {
        settleRemain -= dt;
        if (settleRemain <= 0) {
            // Marks the seat as being left, so that the ride frees it once the body is out. Exit
            // waits for exactly that.
            ride.AmoebaLeavingRide(self);
            StartState(State::Exit);
            return;
        }
    }
    switch (currentState) {
        case State::Approach: {
            currentRemain -= dt;
            if (currentRemain <= 0) {
                EndSelfEndedBehavior();
                return;
            }
            const Vector3 target = ride.GetApproachPosition(self);
            SteerTo(target);
            if (Reached(target)) StartState(State::Enter);
            break;
        }
        case State::Enter: {
            const Vector3 target = ride.GetEnterPosition(self);
            SteerTo(target);
            if (Reached(target)) StartState(State::PositionInside);
            break;
        }
        case State::PositionInside: {
            const Vector3 target = ride.GetPrepareToRidePosition(self);
            SteerTo(target);
            if (Reached(target)) StartState(State::SquishInside);
            break;
        }
        case State::SquishInside:
            currentRemain -= dt;
            if (currentRemain < 0) StartState(State::WaitToCloseDoor);
            break;
        case State::WaitToCloseDoor:
            // Another amoeba in the seat holds this state up, at most until settleRemain runs out.
            if (ride.NoSeatOverlapWithOtherAmoebas(self)) StartState(State::WaitToStart);
            break;
        case State::WaitToStart:
            if (ride.IsTurning()) StartState(State::Riding);
            UpdateSeatMovements();
            break;
        case State::Riding:
            // Also true when the amoeba no longer has a seat. Exit then ends on its first update,
            // because HasAmoebaExited already holds.
            if (ride.ReadyToExit(self)) {
                StartState(State::Exit);
                break;
            }
            UpdateSeatMovements();
            break;
        case State::Exit:
            // Tested before the time limit, so an amoeba that gets out in the last frame is not
            // treated as wedged.
            if (ride.HasAmoebaExited(self)) {
                EndSelfEndedBehavior();
                return;
            }
            exitRemain -= dt;
            // Wedged on the way out: the ride lets the body go and ignores it until it is out.
            if (exitRemain <= 0) {
                ride.ReleaseWedgedAmoeba(self);
                EndSelfEndedBehavior();
                return;
            }
            break;
    }
}
