// The spinning ride: waiting for every rider, the spin's length with and without music, the rest
// near 0° or 180°, doors open before anyone is let out, the chasing lights, the tap's choice of
// amoeba, edit mode and a rider that is gone.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "ride_fixture.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_maker.h"

namespace {

using Ride = SpinningRideItem::RideState;
using engine::Vector3;

// Makes a mono clip of zeros at 22050 samples a second, so its length is the only thing a test
// gets from it: 20 seconds give 441000 samples.
std::shared_ptr<engine::AudioClip> Silence(float seconds) {
    return engine::AudioClip::FromSamples("silence", std::vector<float>(size_t(seconds * 22050), 0.0f), 1,
                                          22050);
}

class RideItemTest : public ride_test::RideTest {
protected:
    // The touch is built by hand and passed straight to HandleSingleTap, so no hit test runs on
    // its {0, 0} screen position; the ride's game object is what it names as touched.
    TouchHandler::TouchInfo Tap(SpinningRideItem& ride) {
        return TouchHandler::TouchInfo(0, {0, 0}, engine::TouchPhase::Began, &ride.gameObject(),
                                       TouchHandler::TouchType::PlaygroundItem, nullptr);
    }
    // Both riders registered and seated, as their behaviours leave them.
    void Seated(SpinningRideItem& ride, AmoebaMaker& a, AmoebaMaker* b) {
        // Registration has to come first: AmoebaReadyToRide for an amoeba without a seat only logs
        // and leaves the ride Stationary. A failed ASSERT returns from this helper alone, and the
        // calling test goes on.
        ASSERT_TRUE(ride.RegisterAmoebaForRiding(a));
        ride.AmoebaReadyToRide(a);
        // A null b leaves the second seat empty, which the ride must not wait for.
        if (b) {
            ASSERT_TRUE(ride.RegisterAmoebaForRiding(*b));
            ride.AmoebaReadyToRide(*b);
        }
    }
    // Call this before SpinAccelerate begins, because the spin's length is taken from the clip
    // when that state starts.
    static void WithMusic(SpinningRideItem& ride, float seconds) {
        ride.gameObject().GetComponent<engine::AudioSource>()->setClip(Silence(seconds));
    }
};

TEST_F(RideItemTest, TheRideWaitsForEveryRiderAndStartsOneSecondAfterTheLast) {
    SpinningRideItem& ride = MakeRide();
    AmoebaMaker& a = MakeAmoebaAt({-40, 0, 0});
    AmoebaMaker& b = MakeAmoebaAt({40, 0, 0});
    ASSERT_TRUE(ride.RegisterAmoebaForRiding(a));
    ASSERT_TRUE(ride.RegisterAmoebaForRiding(b));
    EXPECT_EQ(Seat(ride, 0).amoeba(), &a);
    EXPECT_EQ(Seat(ride, 1).amoeba(), &b);
    EXPECT_FALSE(ride.CanRegisterAmoebaForRiding(nullptr)) << "both seats taken";
    ride.AmoebaReadyToRide(a);
    // Two seconds is twice the wait before the spin, so a ride that started on its first ready
    // rider would have left Stationary by now.
    game.Advance(2.0);
    EXPECT_EQ(ride.currentState, Ride::Stationary) << "the second rider is still on its way in";
    ride.AmoebaReadyToRide(b);
    game.Step();
    EXPECT_EQ(ride.currentState, Ride::WaitBeforeAccelerate);
    EXPECT_FALSE(ride.CanRegisterAmoebaForRiding(&a)) << "no registering once it has left Stationary";
    // The two advances bracket the one-second wait: at about 0.9 s it must still be waiting, at
    // about 1.05 s it must be spinning up.
    game.Advance(0.9);
    EXPECT_EQ(ride.currentState, Ride::WaitBeforeAccelerate);
    game.Advance(0.15);
    EXPECT_EQ(ride.currentState, Ride::SpinAccelerate);
}

TEST_F(RideItemTest, ARiderThatGivesUpFreesItsSeatAndTheOtherRideStarts) {
    SpinningRideItem& ride = MakeRide();
    AmoebaMaker& a = MakeAmoebaAt({-40, 0, 0});
    AmoebaMaker& b = MakeAmoebaAt({40, 0, 0});
    ASSERT_TRUE(ride.RegisterAmoebaForRiding(a));
    ASSERT_TRUE(ride.RegisterAmoebaForRiding(b));
    ride.AmoebaReadyToRide(a);
    game.Step(5);
    EXPECT_EQ(ride.currentState, Ride::Stationary);
    // The first rider said it was ready long ago and says nothing more. Giving up the other seat
    // must be enough for the next step to see that nobody is still awaited.
    ride.UnregisterAmoeba(b);
    game.Step();
    EXPECT_EQ(ride.currentState, Ride::WaitBeforeAccelerate);
}

TEST_F(RideItemTest, TheSpinLastsTheMusicLessFiveAndAHalfSecondsOrFifteenWithout) {
    struct Case {
        float music;  // seconds; 0: no clip
        float spin;
    };
    // The spin is the clip's length less 5.5: 20 gives 14.5 and 8 gives 2.5. The case with 0
    // removes the clip altogether and expects the fixed 15.
    for (const Case& c : {Case{20, 14.5f}, Case{8, 2.5f}, Case{0, 15}}) {
        SpinningRideItem& ride = MakeRide();
        if (c.music > 0)
            WithMusic(ride, c.music);
        else
            ride.audioSource.get()->setClip(nullptr);
        // The values are read with no step in between, so they are the ones the state starts with.
        ride.StartState(Ride::SpinAccelerate);
        EXPECT_FLOAT_EQ(ride.currentRemain, c.spin) << c.music;
        EXPECT_EQ(ride.rotateSpeed, 0.0f);
        // Destroying the container removes the whole ride, so the next case has the playground to
        // itself.
        engine::DestroyImmediate(ride.container.get()->gameObject());
    }
}

TEST_F(RideItemTest, TheSpinSlowsWhenTheMusicStopsAndRestsNearZeroOrHalfATurn) {
    SpinningRideItem& ride = MakeRide();
    WithMusic(ride, 20);
    AmoebaMaker& a = MakeAmoebaAt({-40, 0, 0});
    Seated(ride, a, nullptr);
    ASSERT_TRUE(StepUntil([&] { return ride.currentState == Ride::SpinAccelerate; }, 2));
    game.Advance(3.0);
    ASSERT_EQ(ride.currentState, Ride::SpinAccelerate);
    // Three seconds into a 14.5-second spin the speed, which began at 0, must lie strictly between
    // the bounds. This fails both for a ride that hardly gathers speed and for one that jumps to
    // 300.
    EXPECT_GT(ride.rotateSpeed, 100.0f);
    EXPECT_LT(ride.rotateSpeed, 300.0f);
    // More than ten seconds of the spin are left, so only the silence can explain the slowing in
    // the next step.
    ride.audioSource.get()->Stop();
    game.Step();
    EXPECT_EQ(ride.currentState, Ride::SpinDecelerate) << "in the frame the music stopped";
    ASSERT_TRUE(StepUntil([&] { return ride.currentState == Ride::DecelerateEnded; }, 20));
    // The comparison is exact: the speed must have been held at 60 when the spin ended, not merely
    // have come near it.
    EXPECT_EQ(ride.rotateSpeed, 60.0f);
    const float angle =
        PlaygroundItem::FixEulerAngle(ride.spinningSection.get()->transform().localEulerAngles().z);
    // Takes the smaller of the distances to 0 and to half a turn. An angle of 178.5 gives 1.5 and
    // passes, -2 gives 2 and passes, 90 gives 90 and fails.
    EXPECT_LT(std::min(std::abs(angle), 180 - std::abs(angle)), 2.5f) << angle;
    // The section stands still from here.
    game.Advance(1.0);
    // The angle is measured again after a second because rotateSpeed still read 60 when the spin
    // ended; the speed alone does not tell that the section rests.
    const float later =
        PlaygroundItem::FixEulerAngle(ride.spinningSection.get()->transform().localEulerAngles().z);
    EXPECT_NEAR(later, angle, 0.01f);
}

TEST_F(RideItemTest, EveryOccupiedDoorIsFullyOpenBeforeAnyoneIsLetOutAndAnEmptyRideStopsAtOnce) {
    SpinningRideItem& ride = MakeRide();
    AmoebaMaker& a = MakeAmoebaAt({-40, 0, 0});
    AmoebaMaker& b = MakeAmoebaAt({40, 0, 0});
    Seated(ride, a, &b);
    // Enters the opening state directly, without a spin. Both seats must be marked as exiting
    // within this call, before a frame has run.
    ride.StartState(Ride::OpeningWhenEnded);
    EXPECT_TRUE(Seat(ride, 0).exitingRide);
    EXPECT_TRUE(Seat(ride, 1).exitingRide);
    int frames = 0;
    // The cap of 120 frames turns a door that never opens into a failed check instead of an
    // endless loop.
    while (ride.currentState == Ride::OpeningWhenEnded && frames < 120) {
        // One open door is allowed here, two are not. The loop has just seen the ride still in
        // OpeningWhenEnded, and the frame that opens the last door must also move it on to
        // ExitRide.
        EXPECT_FALSE(Seat(ride, 0).doorOpen && Seat(ride, 1).doorOpen) << frames;
        game.Step();
        ++frames;
    }
    EXPECT_EQ(ride.currentState, Ride::ExitRide);
    EXPECT_TRUE(Seat(ride, 0).doorOpen);
    EXPECT_TRUE(Seat(ride, 1).doorOpen);
    EXPECT_GT(frames, 5) << "the doors take their time";
    // The open and the closed seat are separate objects, so both are checked: exactly one of them
    // may be active.
    EXPECT_TRUE(Seat(ride, 0).seatOpen.get()->activeSelf());
    EXPECT_FALSE(Seat(ride, 0).seatClosed.get()->activeSelf());

    // The riders stand far outside: both seats clear and the ride is ready again.
    game.Step(2);
    EXPECT_EQ(ride.currentState, Ride::Stationary);

    // Without riders it passes straight through.
    SpinningRideItem& empty = MakeRide({0, 200, 0});
    // With no occupied seat there is no door to wait for, so two steps take it through both
    // opening and exit.
    empty.StartState(Ride::OpeningWhenEnded);
    game.Step(2);
    EXPECT_EQ(empty.currentState, Ride::Stationary);
}

TEST_F(RideItemTest, ARiderInsideTheRideKeepsItsSeatThroughTheExitUntilItsBodyIsOut) {
    SpinningRideItem& ride = MakeRide();
    // At 12.5 units from the middle the rider is still within the ride, unlike the riders at 40 in
    // the other tests, whose seats clear at once.
    AmoebaMaker& a = MakeAmoebaAt({-12.5f, 0, 0});
    Seated(ride, a, nullptr);
    ride.StartState(Ride::OpeningWhenEnded);
    ASSERT_TRUE(StepUntil([&] { return ride.currentState == Ride::ExitRide; }, 3));
    // Two steps are enough to clear the seats of riders standing outside, so thirty show that the
    // body's position holds this one.
    game.Step(30);
    EXPECT_EQ(Seat(ride, 0).amoeba(), &a) << "still inside the ride's circle";
    EXPECT_EQ(ride.currentState, Ride::ExitRide);
}

TEST_F(RideItemTest, LightsAreDarkAtRestAndChaseAtAQuarterToOneCycleASecond) {
    SpinningRideItem& ride = MakeRide();
    ASSERT_EQ(ride.lights.size(), 12u);
    game.Step(10);
    for (const auto& light : ride.lights) EXPECT_EQ(light.renderer.get()->color, light.unlitColor);

    // Without music the ride spins its fifteen seconds.
    ride.audioSource.get()->setClip(nullptr);
    struct Case {
        float speed;
        int flashes;  // of one light in 6 s
    };
    // At speed 0 the lights run a quarter cycle a second, 1.5 cycles in the 6 seconds, in which
    // light 3 comes on twice. At 300 they run a full cycle a second, which makes 6.
    for (const Case& c : {Case{0, 2}, Case{300, 6}}) {
        ride.StartState(Ride::SpinAccelerate);
        // Starts the count from a dark light; one left lit by the previous case would count as a
        // flash in the first frame.
        ride.lights[3].TurnOff();
        int flashes = 0;
        bool wasLit = false;
        for (int frame = 0; frame < 6 * 60; ++frame) {
            // Speed and remaining time are written again before each step, since the ride changes
            // them itself while it accelerates and the rate would drift during the count.
            ride.rotateSpeed = c.speed;
            ride.currentRemain = 100;
            game.Step();
            const bool lit = ride.lights[3].renderer.get()->color != ride.lights[3].unlitColor;
            // Counts only the change from dark to lit, so a light that stays on for several frames
            // is one flash.
            if (lit && !wasLit) ++flashes;
            wasLit = lit;
        }
        EXPECT_EQ(flashes, c.flashes) << c.speed;
    }
    ride.StartState(Ride::Stationary);
    game.Step();
    for (const auto& light : ride.lights) EXPECT_EQ(light.renderer.get()->color, light.unlitColor);
}

TEST_F(RideItemTest, TheTapSendsTheNearestAmoebaNotRidingAndDoesNothingWhileTurningOrFull) {
    SpinningRideItem& ride = MakeRide();
    AmoebaMaker& near = MakeAmoebaAt({-35, 0, 0});
    AmoebaMaker& far = MakeAmoebaAt({0, -50, 0});
    auto tap = Tap(ride);

    // Turning: nobody is sent.
    ride.StartState(Ride::SpinAccelerate);
    // Both amoebas are free and both seats empty here, so the turning ride is the only reason to
    // send nobody.
    ride.HandleSingleTap(tap);
    game.Step(2);
    EXPECT_FALSE(Get<SpinningRideBehavior>(near).IsRunning());
    EXPECT_FALSE(Get<SpinningRideBehavior>(far).IsRunning());
    ride.StartState(Ride::Stationary);

    // Full: nobody either.
    ASSERT_TRUE(ride.RegisterAmoebaForRiding(near));
    // Registering takes the seats without starting any behaviour, so a running behaviour after the
    // tap could only come from the tap.
    ASSERT_TRUE(ride.RegisterAmoebaForRiding(far));
    ride.HandleSingleTap(tap);
    game.Step(2);
    EXPECT_FALSE(Get<SpinningRideBehavior>(near).IsRunning());
    EXPECT_FALSE(Get<SpinningRideBehavior>(far).IsRunning());
    ride.UnregisterAmoeba(near);
    ride.UnregisterAmoeba(far);

    // A free seat: the nearest amoeba, then the next one for the other seat.
    ride.HandleSingleTap(tap);
    game.Step(2);
    EXPECT_TRUE(Get<SpinningRideBehavior>(near).IsRunning());
    EXPECT_FALSE(Get<SpinningRideBehavior>(far).IsRunning());
    // The nearer amoeba is still the closest, but its behaviour is running, so the choice must
    // skip it and fall on the farther one.
    ride.HandleSingleTap(tap);
    game.Step(2);
    EXPECT_TRUE(Get<SpinningRideBehavior>(far).IsRunning()) << "the nearest one rides already";
}

TEST_F(RideItemTest, AmoebasAtEqualDistancesKeepTheirOrder) {
    AmoebaMaker& a = MakeAmoebaAt({-30, 0, 0});
    AmoebaMaker& b = MakeAmoebaAt({30, 0, 0});
    AmoebaMaker& c = MakeAmoebaAt({0, 45, 0});
    // The midpoint is taken from the real bounds, not from the positions asked for, because a body
    // need not be centred exactly on its spot and the test needs a true tie.
    const Vector3 midway = (a.GetAmoebaBounds().center + b.GetAmoebaBounds().center) * 0.5f;
    for (const std::vector<AmoebaMaker*>& given :
         {std::vector<AmoebaMaker*>{&a, &b, &c}, std::vector<AmoebaMaker*>{&b, &a, &c},
          std::vector<AmoebaMaker*>{&c, &b, &a}}) {
        std::vector<AmoebaMaker*> sorted = given;
        SpinningRideItem::SortByDistance(sorted, Vector3(midway.x, midway.y, 0));
        std::vector<AmoebaMaker*> expected;
        // Builds the stable result: the tied pair in the order given, then the farther one. For
        // {c, b, a} that is {b, a, c}.
        for (AmoebaMaker* m : given)
            if (m != &c) expected.push_back(m);
        expected.push_back(&c);
        EXPECT_EQ(sorted, expected);
    }
}

TEST_F(RideItemTest, ASeatWhoseRiderIsGoneClearsAtOnce) {
    SpinningRideItem& ride = MakeRide();
    AmoebaMaker& a = MakeAmoebaAt({-40, 0, 0});
    Seated(ride, a, nullptr);
    // The rider vanishes without UnregisterAmoeba being called, so the seat has to notice the loss
    // by itself in the next step.
    engine::DestroyImmediate(a.gameObject());
    game.Step();
    EXPECT_FALSE(Seat(ride, 0).HoldsAmoeba());
    EXPECT_EQ(ride.currentState, Ride::Stationary) << "nobody left to ride";
    // Ninety steps are 1.5 seconds, longer than the wait before the spin, so a start already under
    // way would show by now.
    game.Step(90);
    EXPECT_FALSE(ride.IsTurning());
}

TEST_F(RideItemTest, EditModeEmptiesTheSeatsShutsTheDoorsAndResetsTheSection) {
    SpinningRideItem& ride = MakeRide();
    AmoebaMaker& a = MakeAmoebaAt({-40, 0, 0});
    ASSERT_TRUE(ride.RegisterAmoebaForRiding(a));
    // Reaching the approach position is what opens the door; the sixty steps give it time to swing
    // fully open, so that there is something to shut.
    ride.AmoebaReachedApproachPosition(a);
    game.Step(60);
    ASSERT_TRUE(Seat(ride, 0).doorOpen);
    // Turned by hand to 40 degrees, so that the reset has something to undo on a ride that never
    // spun.
    ride.spinningSection.get()->transform().setLocalEulerAngles({0, 0, 40});
    // Everything below is checked without a step: the seat, the door and the section must be reset
    // within this call, with no door animation.
    ride.SetupForPlacement();
    EXPECT_EQ(ride.currentState, Ride::Stationary);
    EXPECT_FALSE(Seat(ride, 0).HoldsAmoeba());
    EXPECT_TRUE(Seat(ride, 0).doorClosed);
    EXPECT_FLOAT_EQ(Seat(ride, 0).door.get()->localEulerAngles().z, 0.0f);
    EXPECT_FLOAT_EQ(ride.spinningSection.get()->transform().localEulerAngles().z, 0.0f);
}

TEST_F(RideItemTest, QueriesForAnAmoebaWithoutASeatAreLoggedAndAnswerSafely) {
    SpinningRideItem& ride = MakeRide();
    AmoebaMaker& a = MakeAmoebaAt({-40, 0, 0});
    engine::LogCapture log;
    EXPECT_EQ(ride.GetApproachPosition(a), Vector3(0.0f));
    EXPECT_TRUE(log.Contains(
        "Amoeba in GetApproachPosition was not properly registered with RegisterAmoebaForRiding"));
    // Without a seat the directions fall back to a fixed opposite pair, inward along +x and
    // outward along -x, so a caller still gets a usable unit vector.
    EXPECT_EQ(ride.GetInwardDirection(a), Vector3(1, 0, 0));
    EXPECT_EQ(ride.GetExitDirection(a), Vector3(-1, 0, 0));
    ride.AmoebaReadyToRide(a);
    EXPECT_TRUE(
        log.Contains("Amoeba in AmoebaReadyToRide was not properly registered with RegisterAmoebaForRiding"));
    EXPECT_EQ(ride.currentState, Ride::Stationary);
    // All three answer yes, so an amoeba without a seat is not kept waiting by these queries for a
    // seat it does not hold.
    EXPECT_TRUE(ride.ReadyToExit(a));
    EXPECT_TRUE(ride.NoSeatOverlapWithOtherAmoebas(a));
    EXPECT_TRUE(ride.HasAmoebaExited(a));
}

}  // namespace
