/*
 * Drives single behaviours through probes on a real amoeba and checks the rules they share: paying
 * awards over time, caching selection weights, default timers, the escape watchdog, circling and
 * the ways of ending. Most tests make an amoeba, fetch its probe and, where the behaviour must be
 * running, start it alone through the manager. Time passes only where a test steps the game, so
 * values can be compared between exact frames.
 */
#include <gtest/gtest.h>

#include "behaviour_fixture.h"
#include "engine/core/date_time.h"
#include "world/amoeba/behaviour/base_behavior.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_sphere.h"

namespace behaviour_test {
namespace {

using Entry = AmoebaStateDynamics::SelectionWeightEntry;
using Graph = AmoebaStateDynamics::GraphType;

class BaseBehaviorTest : public BehaviourTest {};

// Runs the same nine frames twice, because only the ending differs: one run ends normally and pays
// what is pending, the other first stops the awards without reward.
TEST_F(BaseBehaviorTest, AwardsArePaidInStepsOfAtLeastOneSecondAndThePendingTimeAtTheEnd) {
    for (bool stopWithoutReward : {false, true}) {
        SCOPED_TRACE(stopWithoutReward ? "stopped without reward" : "ended normally");
        AmoebaMaker& maker = MakeAmoebaWith(1, {{"moo", 0.5f}});
        BehaviorManager& manager = Manager(maker);
        auto& probe = Get<PlayProbe>(maker);
        const BaseBehavior::StateUnits award{{"moo", 10.0f}};
        probe.SetAwards(&award);
        RunAlone(manager, probe);
        probe.StartAwardingStateUnits();
        float mood = maker.stateDynamics->GetStateValue("moo");
        // Four frames of 0.25 s make one second, so payment falls on frames 4 and 8, and frame 9
        // leaves 0.25 s pending. Quarters add up exactly in binary, so the threshold is met on the
        // frame itself and not one later.
        for (int frame = 1; frame <= 9; ++frame) {
            game.Step(1, 0.25f);
            const float now = maker.stateDynamics->GetStateValue("moo");
            if (frame == 4 || frame == 8) {
                EXPECT_GT(now, mood) << "paid at frame " << frame;
                EXPECT_FLOAT_EQ(probe.timeSinceLastAwardUnits, 0.0f);
            } else {
                EXPECT_FLOAT_EQ(now, mood) << "nothing paid at frame " << frame;
            }
            mood = now;
        }
        EXPECT_FLOAT_EQ(probe.timeSinceLastAwardUnits, 0.25f);
        if (stopWithoutReward) {
            probe.StopAwardingStateUnits(false);
            probe.EndBehavior();
            EXPECT_FLOAT_EQ(maker.stateDynamics->GetStateValue("moo"), mood) << "the pending time is dropped";
        } else {
            probe.EndBehavior();
            EXPECT_GT(maker.stateDynamics->GetStateValue("moo"), mood) << "the pending 0.25 s is paid";
        }
        // Both endings leave -1 here, which differs from the 0 seen just after a payment while
        // awards are still running.
        EXPECT_FLOAT_EQ(probe.timeSinceLastAwardUnits, -1.0f);
    }
}

// The "hun" row has weight 0 and is dropped, so one of two rows remains. The other gives the mood
// itself, 0.2; raising the mood to 0.9 shows only after a step starts a new frame.
TEST_F(BaseBehaviorTest, TheSelectionWeightIsComputedOncePerFrameAndZeroRowsAreDropped) {
    AmoebaMaker& maker = MakeAmoebaWith(1, {{"moo", 0.2f}});
    auto& probe = Get<PlayProbe>(maker);
    const BaseBehavior::SelectionWeights table{{"moo", Entry(1, Graph::Linear, 1)},
                                               {"hun", Entry(0, Graph::Linear, 1)}};
    probe.SetWeights(&table);
    ASSERT_TRUE(probe.selectionWeights.has_value());
    EXPECT_EQ(probe.selectionWeights->size(), 1u);
    EXPECT_FLOAT_EQ(probe.CalculateCurrentSelectionWeight(), 0.2f);
    maker.stateDynamics->SetStateValue("moo", 0.9f);
    EXPECT_FLOAT_EQ(probe.CalculateCurrentSelectionWeight(), 0.2f) << "the first value of the frame holds";
    game.Step();
    EXPECT_FLOAT_EQ(probe.CalculateCurrentSelectionWeight(), 0.9f);

    // A table made up only of zero rows still counts as set: the optional holds an empty table.
    const BaseBehavior::SelectionWeights zeros{{"moo", Entry(0, Graph::Linear, 1)}};
    probe.SetWeights(&zeros);
    ASSERT_TRUE(probe.selectionWeights.has_value());
    EXPECT_TRUE(probe.selectionWeights->empty());
}

// A negative duration asks for the default: -1 gives 15 s until the automatic end and 2 s for the
// watchdog.
TEST_F(BaseBehaviorTest, TimersTakeTheirDefaultsForNegativeDurations) {
    AmoebaMaker& maker = MakeAmoebaWith(1);
    auto& probe = Get<PlayProbe>(maker);
    probe.StartAutoEndBehavior(-1);
    EXPECT_FLOAT_EQ(probe.autoEndBehaviorRemain, 15.0f);
    probe.StartEscapeIfMinimalMovementExceeds(-1);
    EXPECT_FLOAT_EQ(probe.escapeIfMinimalMovementExceeds, 2.0f);
    probe.UseDefaultPlayerInteractionMultipliers();
    EXPECT_FLOAT_EQ(probe.awardUnitsPerSecondGoodMultiplier, 2.5f);
    EXPECT_FLOAT_EQ(probe.awardUnitsPerSecondBadMultiplier, 1.0f);
}

// Each later case changes one condition of the first, so a failure points at that condition. The
// threshold is inclusive: 2.0 s escapes and 1.99 s does not.
TEST_F(BaseBehaviorTest, TheWatchdogNeedsAHeadMoveAndBothTimesAtTheThreshold) {
    struct Case {
        const char* name;
        bool moving;
        float minimalMovement, sinceSuccess;
        bool escapes;
    };
    const Case cases[] = {
        {"both at 2 s while moving", true, 2.0f, 2.0f, true},
        {"not moving to a target", false, 2.0f, 2.0f, false},
        {"barely moved for 1.99 s", true, 1.99f, 2.0f, false},
        {"progress 1.99 s ago", true, 2.0f, 1.99f, false},
    };
    AmoebaMaker& maker = MakeAmoebaWith(1);
    BehaviorManager& manager = Manager(maker);
    auto& probe = Get<PlayProbe>(maker);
    // The escape needs a weight to be chosen; its place in the queue is how the test sees that the
    // watchdog fired.
    Get<EscapeProbe>(maker).weight = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        while (!manager.behaviorQueue().empty()) game.Step();
        RunAlone(manager, probe);
        probe.StartEscapeIfMinimalMovementExceeds(-1);
        AmoebaSphere* head = maker.amoebaController()->head.get();
        ASSERT_NE(head, nullptr);
        // Ends any move left from the case before, so the head moves only where the case asks for
        // it.
        head->EndMoveTo(false);
        if (c.moving)
            head->MoveToTargetPosition(engine::Vector3(30, 0, 0), AmoebaSphere::LocomotionStyle::Direct);
        // The times are written after the move has begun and just before PreUpdate is called
        // directly, so the check sees exactly these values without waiting two seconds of game
        // time.
        head->minimalMovementDuration = c.minimalMovement;
        probe.timeSinceLastSuccessful = c.sinceSuccess;
        probe.PreUpdate();
        EXPECT_EQ(manager.behaviorQueue().size(), c.escapes ? 1u : 0u);
        EXPECT_EQ(probe.IsRunning(), !c.escapes);
    }
}

// The last argument sets the phase: at 0 and 0.5 the radial part points away from the target, at
// 0.8 towards it. The tangential part keeps size 1 and changes sign with the turning direction.
TEST_F(BaseBehaviorTest, CirclingGoesAroundAndOutThenAroundAndIn) {
    const engine::Vector3 target(5, 5, 0);
    // Head on the target: u is +x; clockwise the tangent is +y.
    const engine::Vector3 early = BaseBehavior::CircleDirection(target, target, true, 0);
    EXPECT_FLOAT_EQ(early.x, -0.75f);
    EXPECT_FLOAT_EQ(early.y, 1.0f);
    const engine::Vector3 late = BaseBehavior::CircleDirection(target, target, true, 0.8f);
    EXPECT_FLOAT_EQ(late.x, 2.0f);
    EXPECT_FLOAT_EQ(late.y, 1.0f);
    // The head is left of the target, so towards it is +x. At 0.5 the outward part is 0.75 - 0.35
    // * 0.5 = 0.575, hence x is -0.575.
    const engine::Vector3 counter =
        BaseBehavior::CircleDirection(engine::Vector3(0, 5, 0), target, false, 0.5f);
    EXPECT_FLOAT_EQ(counter.x, -(0.75f - 0.35f * 0.5f));
    EXPECT_FLOAT_EQ(counter.y, -1.0f);
}

// EndBehavior has no effect while the mark is set; EndSelfEndedBehavior ends the behaviour and
// clears the mark.
TEST_F(BaseBehaviorTest, ASelfEndedBehaviourRefusesEndBehaviorAndEndsItself) {
    AmoebaMaker& maker = MakeAmoebaWith(1);
    BehaviorManager& manager = Manager(maker);
    auto& probe = Get<PlayProbe>(maker);
    RunAlone(manager, probe);
    probe.MarkAsSelfEndedBehavior(true);
    probe.EndBehavior();
    EXPECT_TRUE(probe.IsRunning());
    EXPECT_TRUE(manager.IsActiveBehaviorOfType<PlayProbe>());
    probe.EndSelfEndedBehavior();
    EXPECT_FALSE(probe.IsRunning());
    EXPECT_FALSE(manager.IsActiveBehaviorOfType<PlayProbe>());
    EXPECT_FALSE(probe.IsSelfEndedBehavior());
    // The second call checks that shutting down again does no harm.
    probe.Shutdown();
    probe.Shutdown();
}

// 2.0019 s is 2001.9 ms, and the fraction is cut off rather than rounded to 2002. The exact
// comparison also needs both readings of the clock to give the same moment.
TEST_F(BaseBehaviorTest, EndTimesCarryWholeMilliseconds) {
    const engine::DateTime before = engine::DateTime::Now();
    const engine::DateTime end = BaseBehavior::CalculateEndTimeFromNow(2.0019f);
    EXPECT_DOUBLE_EQ((end - before).TotalMilliseconds(), 2001.0);
}

}  // namespace
}  // namespace behaviour_test
