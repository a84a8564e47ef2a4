#pragma once
// "Spinning Ride": an amoeba picks a ride and a seat, walks its head to the seat's door, in and
// across the seat, squeezes in, waits until no other amoeba is in its seat, reports ready, rides
// while the section turns with small dances and head bobs, and walks out through the door when
// the ride has ended. From the moment it enters it cannot be broken off: it ends itself once the
// amoeba is out. It never keeps an amoeba in for good: an amoeba that cannot settle within 10 s
// leaves through its door, and one that cannot get out within 10 s is let go by the ride.

#include <functional>
#include <memory>
#include <vector>

#include "activities/toys/aquarium/ride/spinning_ride_item.h"
#include "base/geometry/float_range.h"
#include "engine/core/object.h"
#include "world/amoeba/behaviour/base_behavior.h"
#include "world/enclosure/enclosure.h"

class SpinningRideBehavior : public BaseBehavior, public Enclosure::ChangeListener {
public:
    using FloatRange = Range::FloatRange;
    enum class RideState : int {
        Approach = 0,
        Enter = 1,
        PositionInside = 2,
        SquishInside = 3,
        WaitToCloseDoor = 4,
        WaitToStart = 5,
        Riding = 6,
        Exit = 7
    };
    enum class RideMovement : int { CenterOfSeat = 0, HeadBob = 1, Dance = 2, Nothing = 3 };

    static constexpr float squishInsideDuration = 0.5f;
    static constexpr float maxDurationToReachRide = 10;
    static constexpr float excitedSoundProbability = 0.8f;
    static constexpr float minSqrDistanceForTarget = 25;

    explicit SpinningRideBehavior(BehaviorManager& manager);

    std::vector<engine::Ref<SpinningRideItem>> allRides;
    engine::Ref<SpinningRideItem> currentItem;
    RideState currentState = RideState::Approach;
    RideMovement currentRideMovement = RideMovement::Nothing;
    FloatRange rideMovementDuration{1, 2};
    float rideMovementRemain = 0;
    FloatRange initialRideMovementToCenterDuration{0.5f, 1};
    float currentRemain = 0;
    FloatRange excitedSoundDuration{1, 5};
    // From entering the ride to settling in the seat (limited to 10 s), and from starting to
    // leave to being out (limited to 10 s).
    float settleRemain = 0;
    float exitRemain = 0;

    // The uniform draws in 0..1 behind the seat movements and the excited sound; the engine's by
    // default.
    std::function<float()> drawUnit;

    static const SelectionWeights& selectionWeightsTable();
    static const StateUnits& awardUnitsPerSecondTable();
    // The seat movement of draw `r`.
    static RideMovement MovementAtDraw(float r);

    void BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) override;
    void EndBehavior() override;
    void Update() override;
    float GetSelectionWeight() override;
    void Shutdown() override;
    void EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) override;

    void StartState(RideState state);

private:
    float Unit();
    bool TryRide(SpinningRideItem* ride);
    void UpdateCurrentState();
    void SteerTo(engine::Vector3 point);
    void PushAlong(engine::Vector3 direction);
    bool Reached(engine::Vector3 point) const;
    void UpdateSeatMovements();
    void IgnoreRideInPathFinder(bool ignore);
};
