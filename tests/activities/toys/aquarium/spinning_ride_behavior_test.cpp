// The amoeba's side of the spinning ride: a whole ride from the tap to the way out, the seat
// movements, replacement before entering and refusal after, and the time-outs that let every
// rider out: a seat that does not come free, and a body wedged on its way out.

#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "ride_fixture.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_maker.h"

namespace {

using Ride = SpinningRideItem::RideState;
using State = SpinningRideBehavior::RideState;
using Movement = SpinningRideBehavior::RideMovement;
using engine::Vector3;

// A short tune, so that a ride takes a few seconds.
void ShortMusic(SpinningRideItem& ride) {
    // The tune is silent, as only its length matters: 6.5 * 22050 = 143325 mono samples make 6.5
    // seconds. It is given to MakeRide as a hook that prepares the ride.
    ride.gameObject().GetComponent<engine::AudioSource>()->setClip(
        engine::AudioClip::FromSamples("tune", std::vector<float>(size_t(6.5f * 22050), 0.0f), 1, 22050));
}

class RideBehaviorTest : public ride_test::RideTest {};

// The ride is followed by its outer signs: seat taken, turning, behaviour ended, ride at rest with
// the seat empty. The waits are asserted so that a stuck ride stops the test there and prints the
// state it hung in.
TEST_F(RideBehaviorTest, ATappedRideTakesTheAmoebaRoundAndLetsItOut) {
    SpinningRideItem& ride = MakeRide({0, 0, 0}, &ShortMusic);
    // Starting far to the left makes seat 0 the nearer one, which the seat check below relies on.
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

class RideTimeOuts : public ride_test::RideTest {
protected:
    // Puts the amoeba on the ride through its behaviour manager instead of a tap, so a test with
    // several amoebas decides which one goes. Two frames pass before the behaviour is handed back,
    // so that it has begun.
    SpinningRideBehavior& SendToRide(AmoebaMaker& amoeba, SpinningRideItem& ride) {
        EXPECT_TRUE(Manager(amoeba).ReplaceActiveBehaviors<SpinningRideBehavior>(true, &ride, true));
        game.Step(2);
        SpinningRideBehavior& b = Get<SpinningRideBehavior>(amoeba);
        EXPECT_TRUE(b.IsRunning());
        return b;
    }
};

// Each upper border belongs to its own quarter: 0.25 is still HeadBob and 0.26 is already
// CenterOfSeat. That also puts a draw of exactly 1 in the last quarter, with no special case.
TEST(RideMovements, EachQuarterOfTheDrawIsOneSeatMovement) {
    struct Case {
        float draw;
        Movement movement;
    };
    for (const Case& c :
         {Case{0, Movement::HeadBob}, Case{0.25f, Movement::HeadBob}, Case{0.26f, Movement::CenterOfSeat},
          Case{0.5f, Movement::CenterOfSeat}, Case{0.51f, Movement::Nothing}, Case{0.75f, Movement::Nothing},
          Case{0.76f, Movement::Dance}, Case{1, Movement::Dance}})
        EXPECT_EQ(SpinningRideBehavior::MovementAtDraw(c.draw), c.movement) << c.draw;
}

// The same replacement is asked for twice. During the approach it is accepted and the reserved
// seat is freed; once the amoeba has entered, the behaviour counts as self-ended and the request
// is refused.
TEST_F(RideTimeOuts, BeforeEnteringAnotherToyMayTakeTheAmoebaAwayAfterwardsItRidesOn) {
    SpinningRideItem& ride = MakeRide();
    // The start is far enough away for the amoeba to be still approaching after the two frames of
    // SendToRide.
    AmoebaMaker& amoeba = MakeAmoebaAt({-48, 30, 0});
    SpinningRideBehavior& b = SendToRide(amoeba, ride);
    ASSERT_EQ(b.currentState, State::Approach);
    EXPECT_TRUE(Manager(amoeba).ReplaceActiveBehaviors<behaviour_test::PlayProbe>(
        false, static_cast<engine::GameObject*>(nullptr), true));
    game.Step(2);
    EXPECT_FALSE(b.IsRunning());
    EXPECT_FALSE(ride.ridingAmoebas[0].HoldsAmoeba()) << "its seat is free again";
    EXPECT_FALSE(ride.ridingAmoebas[1].HoldsAmoeba());

    SpinningRideBehavior& again = SendToRide(amoeba, ride);
    // The wait also stops when the behaviour ends, so a ride broken off early is reported by the
    // next check instead of using up the whole time.
    ASSERT_TRUE(StepUntil([&] { return again.currentState != State::Approach || !again.IsRunning(); }, 12));
    ASSERT_TRUE(again.IsRunning());
    ASSERT_TRUE(again.IsSelfEndedBehavior());
    EXPECT_FALSE(Manager(amoeba).ReplaceActiveBehaviors<behaviour_test::PlayProbe>(
        false, static_cast<engine::GameObject*>(nullptr), true));
    // A refusal must have no late effect either, so two more frames pass before the rider is
    // checked again.
    game.Step(2);
    EXPECT_TRUE(again.IsRunning());
    EXPECT_NE(ride.SeatOf(&amoeba), nullptr);
}

// One rider who cannot settle holds up the whole ride, so its time-out is what lets the other one
// ride. The test follows that chain: blocked seat, time-out, way out, seat free, ride starts.
TEST_F(RideTimeOuts, AnAmoebaThatCannotSettleLeavesThroughItsOpenDoorAndTheOtherRiderThenRides) {
    SpinningRideItem& ride = MakeRide({0, 0, 0}, &ShortMusic);
    // Someone sits in the left seat and does not move: the rider cannot close its door.
    AmoebaMaker& squatter = MakeAmoebaAt({-12.5f, 0, 0});
    // The long blank behaviour keeps the squatter from wandering off and clearing the seat before
    // the time-out.
    Manager(squatter).StartBlankBehavior(false, 1000);
    AmoebaMaker& rider = MakeAmoebaAt({-48, 0, 0});
    AmoebaMaker& other = MakeAmoebaAt({48, 0, 0});
    SpinningRideBehavior& b = SendToRide(rider, ride);
    SpinningRideBehavior& o = SendToRide(other, ride);
    // The rest of the test relies on this order, with the blocked rider in seat 0 and the other in
    // seat 1.
    ASSERT_EQ(ride.SeatOf(&rider), &ride.ridingAmoebas[0]);
    ASSERT_EQ(ride.SeatOf(&other), &ride.ridingAmoebas[1]);
    ASSERT_TRUE(StepUntil([&] { return b.currentState == State::Enter; }, 10)) << int(b.currentState);
    // The other one settles; the ride waits for the first, which waits for the squatter.
    ASSERT_TRUE(StepUntil([&] { return o.currentState == State::WaitToStart; }, 10)) << int(o.currentState);
    // Counting begins after the other rider has settled, some time after the first one entered.
    // The ten seconds therefore show up here as somewhat less, which is why the check below asks
    // for more than 8 and the loop gives up at 11.
    double entered = 0;
    while (b.currentState != State::Exit && entered < 11) {
        // Checked on each frame of the wait: with one rider unsettled the ride must not start,
        // even for a moment.
        EXPECT_EQ(ride.currentState, SpinningRideItem::RideState::Stationary);
        game.Step();
        entered += 1.0 / 60;
    }
    ASSERT_EQ(b.currentState, State::Exit) << "10 s after entering";
    EXPECT_GT(entered, 8.0);
    // On its way out its door stays open and the ride does not start.
    SpinningRideItem::RidingAmoeba& seat = ride.ridingAmoebas[0];
    ASSERT_TRUE(StepUntil([&] { return !b.IsRunning(); }, 12)) << int(b.currentState);
    EXPECT_FALSE(seat.HoldsAmoeba());
    // The seat may be given up only after the body has left the ride's collider, or the ride could
    // start with the amoeba still inside.
    EXPECT_FALSE(rider.HasAmoebaOverlap(*ride.mainCollider.get()))
        << "the seat cleared once the body was out";
    // With the seat free the other rider's ride starts.
    EXPECT_TRUE(StepUntil([&] { return ride.IsTurning(); }, 3));
}

// Unlike the blocked seat, this ride runs normally to its end and the trouble comes at the door.
// After ten seconds the behaviour must end and free the seat, even if the body is still stuck.
TEST_F(RideTimeOuts, ABodyWedgedOnItsWayOutIsLetGoAfterTenSeconds) {
    SpinningRideItem& ride = MakeRide({0, 0, 0}, &ShortMusic);
    AmoebaMaker& rider = MakeAmoebaAt({-48, 0, 0});
    SpinningRideBehavior& b = SendToRide(rider, ride);
    ASSERT_TRUE(StepUntil([&] { return b.currentState == State::Riding; }, 20)) << int(b.currentState);
    ASSERT_TRUE(
        StepUntil([&] { return ride.currentState == SpinningRideItem::RideState::OpeningWhenEnded; }, 20));
    // A block in front of the door, where the rider comes out.
    SpinningRideItem::RidingAmoeba& seat = *ride.SeatOf(&rider);
    // The way out runs against the marker's up direction; this point lies 9 units along it.
    const Vector3 out =
        seat.seatMarker.get()->transform().position() - seat.seatMarker.get()->transform().up() * 9.0f;
    MakeBox(out, {20, 20});
    // A second, wider block 15 units out closes the way behind the first. Both are in place before
    // the Exit state begins, so the rider cannot slip out first.
    MakeBox(seat.seatMarker.get()->transform().position() - seat.seatMarker.get()->transform().up() * 15.0f,
            {40, 4});
    ASSERT_TRUE(StepUntil([&] { return b.currentState == State::Exit; }, 5));
    double waited = 0;
    // Time is counted from the first frame found in Exit. The limit of 11 leaves a second beyond
    // the expected ten, so a rider who is never let go fails the check instead of hanging the
    // test.
    while (b.IsRunning() && waited < 11) {
        game.Step();
        waited += 1.0 / 60;
    }
    EXPECT_FALSE(b.IsRunning());
    EXPECT_GT(waited, 9.5) << "it tried for ten seconds";
    EXPECT_EQ(ride.SeatOf(&rider), nullptr);
    // Where the body ends up depends on the physics, so this applies only if it still overlaps the
    // ride. In that case their collisions must stay ignored until it is out, or the solver would
    // push the two apart.
    if (rider.HasAmoebaOverlap(*ride.mainCollider.get())) {
        EXPECT_TRUE(ride.IsIgnoringAmoebaCollisionsUntilExited(rider)) << "ignored until it is out";
    }
    // The ride gets one more frame to notice the empty seat before it must be at rest again.
    game.Step();
    EXPECT_EQ(ride.currentState, SpinningRideItem::RideState::Stationary) << "free for the next riders";
}

}  // namespace
