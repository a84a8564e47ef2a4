/*
 * Checks the local movements that an amoeba's head runs, and the force helpers beside them. The
 * first tests feed hand-worked numbers to formulas and need no amoeba. The fixture tests build
 * one, fetch a movement from the head by its enum value, start it, step the game and read the
 * state left on movement, controller and spheres. Where the behaviour manager could start
 * something else, it is emptied and disabled first. The dance tests add a music source whose
 * loudness is scripted. An automatic end must be set after the start, while a target position or
 * axis may be set before it.
 */
#include "world/amoeba/behaviour/amoeba_sphere_movement.h"

#include <gtest/gtest.h>

#include "world/amoeba/body/eye_script.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "behaviour_fixture.h"
#include "engine/core/time.h"
#include "world/amoeba/body/amoeba_anchor.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_sphere.h"

namespace behaviour_test {
namespace {

class SphereMovementTest : public BehaviourTest {};

TEST(InchWormTest, TheMovingRungWalksFromHeadToTailAndStartsAgain) {
    // The samples lie 0.08 s apart and the rung rises by one per sample, which fits a rung lasting
    // 0.08 s: 0.28 / 0.08 = 3.5 gives rung 3, and 0.36 / 0.08 = 4.5 gives 4, which wraps to 0.
    // Sampling mid-slot keeps float rounding at the borders out of the result.
    const std::pair<float, int> cases[] = {{0.04f, 0}, {0.12f, 1}, {0.2f, 2}, {0.28f, 3}, {0.36f, 0}};
    for (const auto& [t, rung] : cases) EXPECT_EQ(InchWormMovement::MovingRung(4, t), rung) << "t " << t;
    EXPECT_EQ(InchWormMovement::MovingRung(1, 0.5f), 0) << "two spheres: the head always moves";
}

TEST(InchWormTest, TuningPairsBlendBySizeAndGene) {
    InchWormMovement crawl;
    // Size 7 with gene 0.5 lies inside the tuning range, so both blends take part; the two checks
    // after it use the corners, size 4 with gene 0 and size 12 with gene 1.
    EXPECT_NEAR(
        crawl.Blend(crawl.headMovingForceMultiplierLumber0, crawl.headMovingForceMultiplierLumber1, 7, 0.5f),
        4.8f, 1e-5f);
    EXPECT_FLOAT_EQ(
        crawl.Blend(crawl.nonMovingMassMultiplierLumber0, crawl.nonMovingMassMultiplierLumber1, 4, 0), 3);
    EXPECT_FLOAT_EQ(
        crawl.Blend(crawl.nonMovingMassMultiplierLumber0, crawl.nonMovingMassMultiplierLumber1, 12, 1), 2);
}

TEST(InchWormTest, SharpTurnsSoftenNearTheFinalTarget) {
    // The softened values fit ((15 - distance) / 15) cubed: at 7.5 that is 0.5 cubed, or 0.125.
    EXPECT_FLOAT_EQ(InchWormMovement::SharpTurnSoftening(7.5f, true), 0.125f);
    EXPECT_FLOAT_EQ(InchWormMovement::SharpTurnSoftening(7.5f, false), 1.0f) << "a way-point, not the target";
    EXPECT_FLOAT_EQ(InchWormMovement::SharpTurnSoftening(15.0f, true), 1.0f);
    // Just inside the limit the factor is about 3e-7, while at 15 it is 1, so the factor jumps
    // there. The tolerance has to be far below 3e-7, or a plain zero would pass.
    EXPECT_NEAR(InchWormMovement::SharpTurnSoftening(14.9f, true), std::pow(0.1f / 15, 3.0f), 1e-9f);
}

TEST(HeadLookAtTest, TheTurnNeverOvershootsTheGoal) {
    EXPECT_FLOAT_EQ(HeadLookAtMovement::TurnToward(10, 13, 1.0f / 60), 13) << "3 degrees away lands on it";
    // The step is limited to 6 degrees in 1/60 s, which is 360 degrees per second: 10 goes to 16
    // on the way to 20, and to 4 on the way to -20.
    EXPECT_FLOAT_EQ(HeadLookAtMovement::TurnToward(10, 20, 1.0f / 60), 16);
    EXPECT_FLOAT_EQ(HeadLookAtMovement::TurnToward(10, -20, 1.0f / 60), 4);
}

TEST(MovementForcesTest, NothingThatIsNotFiniteReachesASphere) {
    // The engine must exist before the first game object is created and must outlive it, hence its
    // place at the top.
    engine_test::HeadlessEngine game;
    AmoebaSphere& sphere = engine::GameObject::Create("Sphere").AddComponent<AmoebaSphere>();
    AddMovementForce(sphere, engine::Vector3(1, 2, 0));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    AddMovementForce(sphere, engine::Vector3(nan, 0, 0));
    AddMovementForce(sphere, engine::Vector3(0, std::numeric_limits<float>::infinity(), 0));
    AddMovementTorque(sphere, 3);
    AddMovementTorque(sphere, nan);
    // The bad values were sent after the good ones, so unchanged numbers show that they were
    // dropped. A single NaN added to a running sum would stay there, since NaN plus anything is
    // NaN.
    EXPECT_FLOAT_EQ(sphere.localMovementForce.x, 1);
    EXPECT_FLOAT_EQ(sphere.localMovementForce.y, 2);
    EXPECT_FLOAT_EQ(sphere.localMovementTorque, 3);
    // Dividing a zero vector by its length would give NaN; callers get a zero vector back and can
    // go on calculating with it.
    const engine::Vector3 zero = SafeNormalized(engine::Vector3(0.0f));
    EXPECT_EQ(zero, engine::Vector3(0.0f));
}

TEST_F(SphereMovementTest, AnAxisOfLengthOneHalfNeverAligns) {
    AmoebaMaker& maker = MakeAmoebaWith(4);
    AmoebaController& controller = *maker.amoebaController();
    AmoebaSphere& head = *controller.head;
    auto* spin =
        static_cast<SpinToAlignMovement*>(head.GetLocalMovement(AmoebaSphere::LocalMovement::SpinToAlign));
    // A static_cast of a null pointer stays null, so the check can follow the cast. The cast
    // itself is unchecked and relies on the enum value naming this movement type.
    ASSERT_NE(spin, nullptr);
    const engine::Vector3 bodyAxis =
        SafeNormalized(head.transform().position() - controller.tail->transform().position());
    // The axis already points along the body, so its length is the only thing that can keep the
    // movement from finishing. The movement takes the axis as given, and callers must pass a unit
    // vector.
    spin->setAxis(engine::Vector3(bodyAxis.x, bodyAxis.y, 0) * 0.5f);
    head.StartLocalMovement(AmoebaSphere::LocalMovement::SpinToAlign);
    game.Step(10);
    EXPECT_FALSE(spin->reachedAxis());
    EXPECT_TRUE(spin->enabled());

    // The body may have turned during the ten steps, so its axis is measured again. The movement
    // is still running and takes the new axis without another start.
    const engine::Vector3 nowAxis =
        SafeNormalized(head.transform().position() - controller.tail->transform().position());
    spin->setAxis(engine::Vector3(nowAxis.x, nowAxis.y, 0));
    game.Step();
    EXPECT_TRUE(spin->reachedAxis()) << "a unit axis along the body aligns at once";
    EXPECT_FALSE(spin->enabled());
}

TEST_F(SphereMovementTest, ABrokenRingStopsTheWalk) {
    AmoebaMaker& maker = MakeAmoebaWith(4);
    AmoebaController& controller = *maker.amoebaController();
    AmoebaSphere* head = controller.head.get();
    int visited = 0;
    // The links form a ring from the head through the body and back, and the walk ends on meeting
    // the head again. The second argument is the upper limit on the number of visits.
    ForEachBodySphere(head, 4, [&](AmoebaSphere&) { ++visited; });
    EXPECT_EQ(visited, 4);
    AmoebaSphere* second = head->nextBodySphere.get();
    ASSERT_NE(second, nullptr);
    second->nextBodySphere = second;  // a loop that never comes back to the head
    visited = 0;
    // The visits are now the head once and the second sphere three times, so the limit of 4 ends
    // the walk and a callback may see the same sphere repeatedly.
    ForEachBodySphere(head, 4, [&](AmoebaSphere&) { ++visited; });
    EXPECT_EQ(visited, 4) << "stops after as many steps as the body has spheres";
    second->nextBodySphere.reset();
    visited = 0;
    ForEachBodySphere(head, 4, [&](AmoebaSphere&) { ++visited; });
    EXPECT_EQ(visited, 2) << "stops at the missing link";
}

TEST_F(SphereMovementTest, AnAutomaticEndSetBeforeTheStartIsLost) {
    AmoebaMaker& maker = MakeAmoebaWith(4);
    AmoebaSphere& head = *maker.amoebaController()->head;
    AmoebaSphereMovement* shift = head.GetLocalMovement(AmoebaSphere::LocalMovement::ShiftCenter);
    ASSERT_NE(shift, nullptr);
    // Starting a movement discards an automatic end that was set earlier. If it survived, a
    // duration of 0 would have ended the movement within the two steps below.
    shift->SetAutoEndDuration(0);
    head.StartLocalMovement(AmoebaSphere::LocalMovement::ShiftCenter);
    game.Step(2);
    EXPECT_TRUE(shift->enabled());
    shift->SetAutoEndDuration(0);
    game.Step();
    EXPECT_FALSE(shift->enabled()) << "ends in the next per-frame step";
}

}  // namespace
}  // namespace behaviour_test

namespace behaviour_test {
namespace {

TEST(ExpressiveMovementTest, BreathingMovesMidBodyCollidersMost) {
    // The natural radius is 0.5. Midway the scale applies in full, 0.5 * 1.2 = 0.6, and at the
    // head it does not apply, so the radius stays 0.5 in spite of the 1.2.
    EXPECT_FLOAT_EQ(BreatheMovement::ColliderRadius(1.2f, 2, 2, 2, 2), 0.6f) << "midway along the body";
    EXPECT_FLOAT_EQ(BreatheMovement::ColliderRadius(1.2f, 0, 4, 2, 2), 0.5f) << "at the head";
    EXPECT_FLOAT_EQ(BreatheMovement::ColliderRadius(1.0f, 1, 3, 2, 2), 0.5f)
        << "scale 1 is the natural radius";
}

TEST(ExpressiveMovementTest, TheSwipeIsATriangleWave) {
    // Equal angles on both sides of 0.25 and of 0.75 place the turns there. A straight line from 0
    // through 45 at 0.125 reaches 90 at 0.25, and the second half mirrors this below zero.
    const std::pair<float, float> cases[] = {
        {0.125f, 45}, {0.375f, 45}, {0.625f, -45}, {0.875f, -45}, {0, 0}};
    for (const auto& [q, angle] : cases) EXPECT_FLOAT_EQ(SniffAirMovement::SwipeAngle(q), angle) << "q " << q;
}

TEST(DanceTest, AnAmoebaOfRigidityZeroDancesAtHalfTorque) {
    EXPECT_FLOAT_EQ(DanceMovement::TwistTorque(0, 10, 40000, 1) * 2,
                    DanceMovement::TwistTorque(1, 10, 40000, 1));
    // The torque is 40000 * 26 / 260 = 4000, and the last argument gives it its sign.
    EXPECT_NEAR(DanceMovement::TwistTorque(1, 26, 40000, -1), -40000.0f * 26 / 260, 0.5f);
}

TEST_F(SphereMovementTest, PettingRestoresEyesAndAnchorsAfterThreeRestarts) {
    AmoebaMaker& maker = MakeAmoebaWith(4);
    AmoebaController& controller = *maker.amoebaController();
    AmoebaSphere& head = *controller.head;
    EyeScript* masterEye = nullptr;
    for (const auto& ref : maker.amoebaEyes)
        if (EyeScript* eye = ref.get(); eye && eye->IsMasterEye()) masterEye = eye;
    ASSERT_NE(masterEye, nullptr);
    // The eye is closed by force beforehand, so the end of the petting has a state to bring back
    // that differs from an ordinary open eye.
    masterEye->ForceClose(true);
    BehaviorManager& manager = Manager(maker);
    manager.EndActiveBehaviors();
    manager.setEnabled(false);  // the movement alone
    // The anchors start out free, so the fixing seen below is the work of the movement, and so is
    // their release at the end.
    controller.FixAnchors(false);
    auto* pet = static_cast<PetMovement*>(head.GetLocalMovement(AmoebaSphere::LocalMovement::Pet));
    ASSERT_NE(pet, nullptr);
    const float mood = maker.stateDynamics->GetStateValue("moo");
    // The movement is started again without being ended in between. The values to restore must
    // come from the first start: a restart that saved afresh would record a paused controller with
    // fixed anchors, and the end would then leave both that way.
    for (int restart = 0; restart < 3; ++restart) {
        head.StartLocalMovement(AmoebaSphere::LocalMovement::Pet);
        // Pause and fixed anchors are expected straight after the start, before any step has run.
        EXPECT_TRUE(controller.paused);
        EXPECT_TRUE(controller.IsAnchorsFixed());
        game.Step(20);
    }
    EXPECT_GT(maker.stateDynamics->GetStateValue("moo"), mood) << "petting lifts the mood";
    head.EndLocalMovement(AmoebaSphere::LocalMovement::Pet);
    EXPECT_FALSE(controller.paused);
    EXPECT_FALSE(controller.IsAnchorsFixed());
    EXPECT_TRUE(masterEye->IsForceClosed());
}

TEST_F(SphereMovementTest, WithoutMusicTheDanceBeatsEveryFewTenthsOfASecond) {
    AmoebaMaker& maker = MakeAmoebaWith(4);
    AmoebaSphere& head = *maker.amoebaController()->head;
    auto* dance = static_cast<DanceMovement*>(head.GetLocalMovement(AmoebaSphere::LocalMovement::Dance));
    ASSERT_NE(dance, nullptr);
    Manager(maker).EndActiveBehaviors();
    Manager(maker).setEnabled(false);  // the movement alone
    head.StartLocalMovement(AmoebaSphere::LocalMovement::Dance);
    // In 2 s, gaps of at most 0.4 s make at least 5 beats. Gaps of at least 0.15 s leave room for
    // 13, and one more if the first beat falls at the very start.
    game.Advance(2.0);
    EXPECT_GE(dance->beats, 5);   // at most 0.4 s apart
    EXPECT_LE(dance->beats, 14);  // at least 0.15 s apart
}

// Music whose loudness the test sets: a fixed level, or a signal of time that moves on between the
// physics steps and the frames as real music does.
class TestMusic : public engine::Component, public DanceMusicSource {
public:
    // Used only while no signal is set.
    float loudness = 0;
    // Zero stands for music without a threshold, which makes the dance look for turns of the
    // loudness instead.
    float threshold = 0;
    // Takes precedence over the fixed level as soon as it holds a function; assigning nullptr
    // hands control back to that level.
    std::function<float(double)> signal;
    float CurrentRMSVolume() const override {
        if (!signal) return loudness;
        // Physics steps and frames run on different clocks. Reading the one that belongs to the
        // caller lets the signal advance between them, where a single clock would show the same
        // loudness twice.
        return signal(engine::Time::inFixedTimeStep() ? engine::Time::fixedTime() : engine::Time::time());
    }
    bool IsAfterFinalEmphasis() const override { return false; }
    // Both ends are equal, so whatever value is picked from the range is the threshold itself and
    // the test can expect an exact number.
    Range::FloatRange VolumeForMovementRange() const override { return {threshold, threshold}; }
};

class DanceBeatTest : public SphereMovementTest {
protected:
    // Set the threshold before calling this, because the dance takes its volume limit when it
    // starts. The returned movement belongs to the head, and the music must outlive the dance,
    // which keeps a pointer to it.
    DanceMovement& StartDance(TestMusic& music) {
        AmoebaMaker& maker = MakeAmoebaWith(4);
        AmoebaSphere& head = *maker.amoebaController()->head;
        Manager(maker).EndActiveBehaviors();
        Manager(maker).setEnabled(false);  // the movement alone
        head.StartLocalMovement(AmoebaSphere::LocalMovement::Dance, &music);
        auto* dance = static_cast<DanceMovement*>(head.GetLocalMovement(AmoebaSphere::LocalMovement::Dance));
        // EXPECT is used because the ASSERT macros of gtest return without a value, which a method
        // returning a reference cannot do.
        EXPECT_NE(dance, nullptr);
        EXPECT_EQ(dance->musicItem, &music);
        return *dance;
    }
};

TEST_F(DanceBeatTest, WithAThresholdEachClimbOverItIsOneBeat) {
    auto& music = engine::GameObject::Create("Boombox").AddComponent<TestMusic>();
    music.threshold = 0.3f;
    DanceMovement& dance = StartDance(music);
    EXPECT_FLOAT_EQ(dance.volumeForMovement, 0.3f);
    // Loud, quiet, loud again: two climbs over the threshold, however long each lasts.
    const float loudnesses[] = {0.29f, 0.35f, 0.5f, 0.31f, 0.1f, 0.0f, 0.3f, 0.4f};
    // The first beat comes at 0.35. The levels 0.5 and 0.31 stay above the threshold and add
    // nothing, 0.1 and 0.0 arm it again, and 0.3 counts as the second climb because reaching the
    // threshold is enough.
    const int beatsAfter[] = {0, 1, 1, 1, 1, 1, 2, 2};
    for (size_t i = 0; i < std::size(loudnesses); ++i) {
        music.loudness = loudnesses[i];
        // Each level is held for several frames, so a beat counted per loud frame would show up at
        // once as too high a number.
        game.Advance(0.1);
        EXPECT_EQ(dance.beats, beatsAfter[i]) << "loudness " << loudnesses[i];
    }
}

TEST_F(DanceBeatTest, WithoutAThresholdTheTurnsOfTheLoudnessAreTheBeats) {
    auto& music = engine::GameObject::Create("Boombox").AddComponent<TestMusic>();
    music.threshold = 0;
    DanceMovement& dance = StartDance(music);
    // Taken after the dance has begun, so that the signal's own time starts at zero with the first
    // step that reads it.
    const double start = engine::Time::time();
    // Falling for 0.3 s, rising for 0.3 s, falling again; never as loud as 0.27.
    music.signal = [start](double t) {
        // The pieces join without a jump: the fall ends at 0.2 - 0.15 = 0.05, where the rise
        // starts, and the rise ends at 0.2, where the second fall starts. A jump could pass for a
        // turn of its own.
        const double u = t - start;
        if (u < 0.3) return float(0.2 - 0.5 * u);
        if (u < 0.6) return float(0.05 + 0.5 * (u - 0.3));
        return float(0.2 - 0.5 * (u - 0.6));
    };
    game.Advance(0.25);
    EXPECT_EQ(dance.beats, 0) << "falling from the start is no turn";
    // This ends 0.35 s into the signal, only 0.05 s after the lowest point. The next advance ends
    // at 0.5 s, with 0.2 s of rise behind it.
    game.Advance(0.1);
    EXPECT_EQ(dance.beats, 0) << "not yet 0.08 s of rise";
    game.Advance(0.15);
    EXPECT_EQ(dance.beats, 1) << "the rise after a fall";
    const float direction = dance.danceMusicTorqueDirection;
    // This ends at 0.75 s, which is 0.15 s into the second fall and long enough to count as a
    // turn.
    game.Advance(0.25);
    EXPECT_EQ(dance.beats, 2) << "the fall after the rise";
    EXPECT_EQ(dance.danceMusicTorqueDirection, -direction);
    // A loud moment with no turn is a beat once the loudness reaches 0.27.
    music.signal = nullptr;
    music.loudness = 0.27f;
    // Clearing the flag makes the next loud moment a new entry into the range. Clearing the slope
    // counts keeps the jump from about 0.125 to 0.27 from completing a turn, so the beat can come
    // only from the level.
    dance.volumeInMovementRange = false;
    dance.framesPositiveSlope = dance.framesNegativeSlope = 0;
    game.Step();
    EXPECT_EQ(dance.beats, 3);
}

}  // namespace
}  // namespace behaviour_test

namespace behaviour_test {
namespace {

TEST_F(SphereMovementTest, AligningWithOneAnchorHoldsItAtFourTimesItsMass) {
    AmoebaMaker& maker = MakeAmoebaWith(4);
    AmoebaController& controller = *maker.amoebaController();
    auto anchors = controller.LiveAnchors();
    ASSERT_GE(anchors.size(), 2u);
    // The loop starts at 1 to spare the first anchor. Destroyed objects go away during the next
    // step, so the live list is read again after it and the old vector is not used any more.
    for (size_t i = 1; i < anchors.size(); ++i) engine::Destroy(anchors[i]->gameObject());
    Manager(maker).EndActiveBehaviors();
    Manager(maker).setEnabled(false);
    game.Step();
    ASSERT_EQ(controller.LiveAnchors().size(), 1u);
    AmoebaSphere* anchorSphere = controller.LiveAnchors().front()->sphere();
    ASSERT_NE(anchorSphere, nullptr);
    AmoebaSphere& head = *controller.head;
    head.StartLocalMovement(AmoebaSphere::LocalMovement::AlignAxis);
    auto* align =
        static_cast<AlignAxisMovement*>(head.GetLocalMovement(AmoebaSphere::LocalMovement::AlignAxis));
    align->setTargetAxis(engine::Vector3(1, 0, 0));
    game.Step();
    EXPECT_FLOAT_EQ(anchorSphere->rb->mass(), anchorSphere->NaturalMass() * 4);
    // A lone anchor sits exactly at the centre of the anchors. Its offset from there is zero, and
    // a direction got from it by plain division would be NaN.
    EXPECT_TRUE(std::isfinite(anchorSphere->localMovementForce.x));
    EXPECT_FLOAT_EQ(anchorSphere->localMovementForce.x, 0.0f) << "not pushed";
    EXPECT_TRUE(std::isfinite(align->LastAngleToAxis()));
}

}  // namespace
}  // namespace behaviour_test

namespace behaviour_test {
namespace {

// An amoeba of five spheres backs up to a point 8 units behind its tail, its behaviours off.
TEST_F(SphereMovementTest, BackingUpEndsWithTheTailOnItsTarget) {
    AmoebaMaker& maker = MakeAmoebaWith(5);
    maker.behaviorManager()->EndActiveBehaviors();
    maker.behaviorManager()->setEnabled(false);
    AmoebaController& controller = *maker.amoebaController();
    AmoebaSphere& head = *controller.head;
    AmoebaSphere& tail = *controller.tail;
    const engine::Vector3 h = head.transform().position(), t = tail.transform().position();
    // Points from head to tail in the plane, so adding it to the tail's position leads straight
    // out behind the body.
    const engine::Vector3 back = SafeNormalized(engine::Vector3(t.x - h.x, t.y - h.y, 0));
    const engine::Vector3 target = t + back * 8.0f;
    auto* backup =
        static_cast<BackupMovement*>(head.GetLocalMovement(AmoebaSphere::LocalMovement::BackupMovement));
    ASSERT_NE(backup, nullptr);
    // Unlike an automatic end, the target outlives the start that follows.
    backup->setTargetPosition(target);
    head.StartLocalMovement(AmoebaSphere::LocalMovement::BackupMovement);
    // The frame count is only an upper limit for a movement that does not arrive; the check after
    // the loop tells the two outcomes apart.
    for (int frame = 0; frame < 1200 && !backup->targetReached(); ++frame) game.Step();
    ASSERT_TRUE(backup->targetReached());
    EXPECT_FALSE(backup->enabled()) << "the movement ends itself on arrival";
    // It arrives within 3 units, and in the physics step after the tail is put on the target.
    const engine::Vector3 at = tail.transform().position();
    EXPECT_NEAR(at.x, target.x, 0.05f);
    EXPECT_NEAR(at.y, target.y, 0.05f);
}

// Arrival counts from 3 units: a tail 2.9 units short of the target has arrived at its first
// step, one 3.1 units short has not.
TEST_F(SphereMovementTest, BackingUpArrivesWithinThreeUnitsOfTheTarget) {
    AmoebaMaker& maker = MakeAmoebaWith(5);
    maker.behaviorManager()->EndActiveBehaviors();
    maker.behaviorManager()->setEnabled(false);
    AmoebaController& controller = *maker.amoebaController();
    AmoebaSphere& head = *controller.head;
    auto* backup =
        static_cast<BackupMovement*>(head.GetLocalMovement(AmoebaSphere::LocalMovement::BackupMovement));
    ASSERT_NE(backup, nullptr);
    for (const auto& [distance, arrived] : {std::pair{2.9f, true}, std::pair{3.1f, false}}) {
        SCOPED_TRACE(distance);
        // The first round may have moved the body, so the positions are read anew and the distance
        // is again measured from where the tail is now.
        const engine::Vector3 h = head.transform().position(), t = controller.tail->transform().position();
        const engine::Vector3 back = SafeNormalized(engine::Vector3(t.x - h.x, t.y - h.y, 0));
        backup->setTargetPosition(t + back * distance);
        head.StartLocalMovement(AmoebaSphere::LocalMovement::BackupMovement);
        game.Step();
        // Arrival shows in either of two flags: it is noted first and carried out in a physics
        // step. A single frame may or may not contain that step, so both are accepted.
        EXPECT_EQ(backup->endInFixedUpdate || backup->targetReached(), arrived);
        head.EndLocalMovement(*backup);
        game.Step(30);
    }
}

// The spheres of the body other than the head that are being moved this frame.
int MovedSpheresBesidesTheHead(AmoebaController& controller) {
    // Spheres with any other growthDepth are left out, even if they are being moved, so the figure
    // covers one kind of sphere only.
    int moved = 0;
    for (AmoebaSphere* s : controller.LiveSpheres())
        if (s != controller.head.get() && s->growthDepth == 0 && s->HasMovementTargetMode()) ++moved;
    return moved;
}

struct TurnCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    float headingSign;  // +1: ahead along the body, -1: behind the head
    // The expected outcome, not an input to the movement.
    bool sharp;
};

class SharpTurnInDirectionMode : public SphereMovementTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(SharpTurnInDirectionMode, PushesTheFarSideOnlyWhenTheDirectionLiesBehindTheHead) {
    const TurnCase& c = GetParam();
    AmoebaMaker& maker = MakeAmoebaWith(10);
    maker.behaviorManager()->EndActiveBehaviors();
    maker.behaviorManager()->setEnabled(false);
    AmoebaController& controller = *maker.amoebaController();
    AmoebaSphere& head = *controller.head;
    const engine::Vector3 h = head.transform().position(), t = controller.tail->transform().position();
    // Slightly off the body's axis, so that the turn has a side.
    const engine::Vector3 axis = SafeNormalized(engine::Vector3(h.x - t.x, h.y - t.y, 0));
    // The sideways part of 0.2 turns the direction by about 11 degrees from the axis, ahead or
    // behind. Exactly on the axis, left and right would be equal and there would be no far side to
    // push.
    const engine::Vector3 direction = axis * c.headingSign + engine::Vector3(-axis.y, axis.x, 0) * 0.2f;
    head.MoveToTargetDirection(direction, AmoebaSphere::LocomotionStyle::InchWorm);
    ASSERT_EQ(head.movementTargetMode, AmoebaSphere::MovementTargetMode::TargetDirection);
    // Two frames are too short for the crawling wave to pass on from the head, which keeps its
    // pushes out of the count.
    game.Step(2);
    // The wave starts at the head: no other sphere has its turn yet, so only a sharp turn's
    // sideways pushes move the spheres on the far side of the body.
    if (c.sharp)
        EXPECT_GE(MovedSpheresBesidesTheHead(controller), 3);
    else
        EXPECT_EQ(MovedSpheresBesidesTheHead(controller), 0);
}

INSTANTIATE_TEST_SUITE_P(Headings, SharpTurnInDirectionMode,
                         ::testing::Values(TurnCase{"Ahead", 1, false}, TurnCase{"Behind", -1, true}),
                         [](const ::testing::TestParamInfo<TurnCase>& turn) {
                             return std::string(turn.param.name);
                         });

}  // namespace
}  // namespace behaviour_test
