// The amoeba's side of the spinning ride: a whole ride from the tap to the way out, the seat
// movements, replacement before entering and refusal after, and the time-outs that let every
// rider out: a seat that does not come free, and a body wedged on its way out.

#include <gtest/gtest.h>

#include <vector>

#include "ride_fixture.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_maker.h"

namespace {

using Ride = SpinningRideItem::RideState;
using State = SpinningRideBehavior::RideState;
using Movement = SpinningRideBehavior::RideMovement;
using engine::Vector3;

class RideBehaviorTest : public ride_test::RideTest {};

TEST_F(RideBehaviorTest, ATappedRideTakesTheAmoebaRoundAndLetsItOut) {
    SpinningRideItem& ride = MakeRide({0, 0, 0});
    AmoebaMaker& amoeba = MakeAmoebaAt({-45, 0, 0});
    TouchHandler::TouchInfo tap(0, {0, 0}, engine::TouchPhase::Began, &ride.gameObject(),
                                TouchHandler::TouchType::PlaygroundItem, nullptr);
    ride.HandleSingleTap(tap);
    game.Step(2);
    SpinningRideBehavior& b = Get<SpinningRideBehavior>(amoeba);
    ASSERT_TRUE(b.IsRunning());
    EXPECT_EQ(b.currentItem.get(), &ride);
    EXPECT_EQ(Seat(ride, 0).amoeba(), &amoeba) << "the left seat is nearer";
    ASSERT_TRUE(StepUntil([&] { return ride.IsTurning(); }, 30)) << int(b.currentState);
    EXPECT_EQ(b.currentState, State::Riding);
    EXPECT_TRUE(b.IsSelfEndedBehavior());
    ASSERT_TRUE(StepUntil([&] { return !b.IsRunning(); }, 60))
        << int(b.currentState) << " " << int(ride.currentState);
    EXPECT_EQ(ride.currentState, Ride::Stationary);
    EXPECT_EQ(Seat(ride, 0).amoeba(), nullptr);
}

}  // namespace
