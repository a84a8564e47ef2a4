/*
 * Checks when an amoeba gains spheres and what comes with the gain. The first tests ask the maker
 * directly for waiting times and dates. Later ones move the device clock past a due time, run a
 * frame, and look at counts, coins, events, hunger and anchors. Another group saves an amoeba,
 * destroys it, advances the clock and loads it by its guid, because growth caught up on loading
 * differs from growth on screen. The clock-driven tests rely on a start time stored right after
 * the amoeba is made.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/shell/screens/on_screen_notifications.h"
#include "body_test_fixture.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/behaviour/behavior_type_selectors.h"
#include "world/amoeba/body/amoeba_anchor.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/life/amoeba_family.h"
#include "world/amoeba/life/amoeba_genetics.h"
#include "world/amoeba/life/amoeba_state_dynamics.h"
#include "world/amoeba/life/amoeba_traits.h"
#include "world/playground/amoeba_playground.h"

namespace body_test {
namespace {

constexpr double hour = 3600;

struct TimetableCase {
    const char* name;
    float rate;
    // Adds one parent guid to the family, which is enough to switch to the longer child timetable.
    bool parents;
    // Takes precedence over the rate: the jump from 1 to 4 and the single steps after it then last
    // one second each.
    bool fast;
    std::vector<double> steps;  // 1 to 4, then one sphere at a time up to 10
};

class GrowthTimetable : public BodyTest, public ::testing::WithParamInterface<TimetableCase> {};

// Index 0 holds the jump from 1 to 4, so the step from n to n + 1 is steps[n - 3]: n = 4 reads
// steps[1] and n = 9 reads steps[6]. The size is asserted first because the loop indexes up to 6.
TEST_P(GrowthTimetable, SecondsOfEachStep) {
    const TimetableCase c = GetParam();
    GeneticsValues genes = FixedGenes();
    genes.naturalGrowthRate = c.rate;
    AmoebaMaker& maker = MakeAmoebaWithGenes(genes);
    if (c.parents) maker.family->familyRawValues.parentGUIDs.push_back(engine::Guid::NewGuid());
    maker.temporaryFastGrower = c.fast;
    ASSERT_EQ(c.steps.size(), 7u);
    EXPECT_NEAR(maker.SecondsToTargetNumberOfSpheres(1, 4), c.steps[0], 1e-6);
    for (int n = 4; n < 10; ++n)
        EXPECT_NEAR(maker.SecondsToTargetNumberOfSpheres(n, n + 1), c.steps[size_t(n - 3)], 1e-6) << n;
}

// A parent delays the early steps. At rate 0 the first four spheres take 78 hours instead of 120
// seconds, 5 to 6 takes 28 hours instead of 12, and 6 to 7 takes 50 instead of 28. The step from 4
// to 5 and those from 7 upwards are unchanged.
INSTANTIATE_TEST_SUITE_P(
    Tables, GrowthTimetable,
    ::testing::Values(
        TimetableCase{"slow",
                      0,
                      false,
                      false,
                      {120, 5.40000021, 12 * hour, 28 * hour, 50 * hour, 50 * hour, 78 * hour}},
        TimetableCase{"quick",
                      1,
                      false,
                      false,
                      {60, 4.49999988, 10 * hour, 24 * hour, 42 * hour, 42 * hour, 66 * hour}},
        TimetableCase{"slowChild",
                      0,
                      true,
                      false,
                      {78 * hour, 5.40000021, 28 * hour, 50 * hour, 50 * hour, 50 * hour, 78 * hour}},
        TimetableCase{"quickChild",
                      1,
                      true,
                      false,
                      {66 * hour, 4.49999988, 24 * hour, 42 * hour, 42 * hour, 42 * hour, 66 * hour}},
        TimetableCase{"fastGrower", 0, false, true, {1, 1, 1, 1, 1, 1, 1}}),
    [](const auto& test) { return std::string(test.param.name); });

// A range sums its single steps: from 5 to 10 that is 12 + 28 + 50 + 50 + 78 = 218 hours, and 10 +
// 24 + 42 + 42 + 66 = 184 at rate 1. The rate is changed on the living amoeba, so the result must
// follow the current genes and not a stored schedule.
TEST_F(BodyTest, WholeScheduleTotals) {
    GeneticsValues genes = FixedGenes();
    AmoebaMaker& maker = MakeAmoebaWithGenes(genes);
    EXPECT_NEAR(maker.SecondsToTargetNumberOfSpheres(5, 10), 218 * hour, 1e-6);
    maker.genetics->geneticsRawValues.naturalGrowthRate = 1;
    EXPECT_NEAR(maker.SecondsToTargetNumberOfSpheres(5, 10), 184 * hour, 1e-6);
    // A target of 2 or 3 counts as 4; a negative rate grows one second per step.
    EXPECT_EQ(maker.SecondsToTargetNumberOfSpheres(1, 2), maker.SecondsToTargetNumberOfSpheres(1, 4));
    maker.genetics->geneticsRawValues.naturalGrowthRate = -1;
    EXPECT_NEAR(maker.SecondsToTargetNumberOfSpheres(4, 5), 1, 1e-9);
}

// MaxValue means that no date exists for the step. A date comes back for one step from the current
// count, where 1 to 3 is treated as the jump to 4. Skipping ahead (1 to 5, 4 to 6), starting from
// 3 when the count is 4, or going past ten gives MaxValue.
TEST_F(BodyTest, CreationDateRules) {
    AmoebaMaker& maker = MakeAmoeba();
    const engine::DateTime d = engine::DateTime::Now();
    EXPECT_EQ(maker.GetCreationDate(1, 3, d), d + engine::TimeSpan::FromSeconds(120));
    EXPECT_EQ(maker.GetCreationDate(1, 5, d), engine::DateTime::MaxValue());
    maker.setNumberOfSpheres(4);
    EXPECT_EQ(maker.GetCreationDate(4, 6, d), engine::DateTime::MaxValue());
    EXPECT_EQ(maker.GetCreationDate(4, 5, d), d + engine::TimeSpan::FromSeconds(5));
    EXPECT_EQ(maker.GetCreationDate(3, 4, d), engine::DateTime::MaxValue());
    maker.setNumberOfSpheres(10);
    EXPECT_EQ(maker.GetCreationDate(10, 11, d), engine::DateTime::MaxValue());
}

// A stored date five hours ahead is pulled back to the current time, not to the earlier date
// passed in. Once the stored date is no longer ahead, a later argument is taken exactly, even one
// second in the future.
TEST_F(BodyTest, LastCreationDateNeverRunsAhead) {
    AmoebaMaker& maker = MakeAmoeba();
    const engine::DateTime now = engine::DateTime::Now();
    maker.lastCreationDate = now + engine::TimeSpan::FromHours(5);
    maker.UpdateLastCreationDate(now - engine::TimeSpan::FromHours(1));
    EXPECT_LE(maker.lastCreationDate, engine::DateTime::Now());
    EXPECT_GE(maker.lastCreationDate, now);
    const engine::DateTime later = engine::DateTime::Now() + engine::TimeSpan::FromSeconds(1);
    maker.UpdateLastCreationDate(later);
    EXPECT_EQ(maker.lastCreationDate, later);
}

class GrowthRun : public BodyTest {
protected:
    void SetUp() override {
        BodyTest::SetUp();
        GiveEnclosureWallsAndInventory();
    }
    // Moves the device clock so that it reads `seconds` after the amoeba's first sphere, then runs
    // one frame.
    void FrameAt(double seconds) {
        // The argument counts from `born`, not from the previous call, so the distance to move is
        // worked out afresh from what the clock reads now.
        const engine::DateTime target = born + engine::TimeSpan::FromSeconds(seconds);
        game.AdvanceDeviceClock(target - engine::DateTime::Now());
        game.Step();
    }
    // Must be set from the amoeba's lastCreationDate before the first FrameAt, which measures from
    // it.
    engine::DateTime born;
};

TEST_F(GrowthRun, ANewAmoebaGrowsOnTheDeviceClock) {
    AmoebaMaker& maker = MakeAmoeba();
    born = maker.lastCreationDate;
    FrameAt(119);
    EXPECT_EQ(maker.numberOfSpheres(), 1);
    EXPECT_EQ(CountEvents("AmoebaGrowthEvent"), 0);

    FrameAt(120.05);
    EXPECT_EQ(maker.numberOfSpheres(), 4);
    EXPECT_EQ(maker.numberOfAnchors(), 2);
    EXPECT_EQ(maker.anchorSpheres.size(), 2u);
    EXPECT_EQ(CoinCount(), 4u);
    ASSERT_EQ(CountEvents("AmoebaGrowthEvent"), 1);
    EXPECT_EQ(events.back().quantity, 4);
    // Growing replaces what the amoeba was doing with a blank behaviour whose parameter is 1.0,
    // started by the program and not by the user.
    BehaviorManager* behaviors = maker.behaviorManager();
    ASSERT_TRUE(behaviors->IsActiveBehaviorOfType<BlankBehavior>());
    BehaviorSessionInfo* pause = behaviors->activeBehaviors().front().get();
    EXPECT_DOUBLE_EQ(pause->parameters.doubleParam, 1.0);
    EXPECT_FALSE(pause->parameters.userInitiated);

    // The wait for the next sphere counts from the date stored at the last growth, so that date is
    // read again after each step. Using the nominal 120 seconds would lose the time by which the
    // frame came late.
    const double four = (maker.lastCreationDate - born).TotalSeconds();
    FrameAt(four + 4.9);
    EXPECT_EQ(maker.numberOfSpheres(), 4);
    FrameAt(four + 5.05);
    EXPECT_EQ(maker.numberOfSpheres(), 5);
    EXPECT_EQ(CoinCount(), 8u);
    EXPECT_EQ(maker.numberOfAnchors(), 2);

    const double five = (maker.lastCreationDate - born).TotalSeconds();
    FrameAt(five + 12 * hour - 1);
    EXPECT_EQ(maker.numberOfSpheres(), 5);
    FrameAt(five + 12 * hour + 1);
    EXPECT_EQ(maker.numberOfSpheres(), 6);

    for (double step : {28 * hour, 50 * hour, 50 * hour, 78 * hour}) {
        const double last = (maker.lastCreationDate - born).TotalSeconds();
        FrameAt(last + step + 1);
    }
    EXPECT_EQ(maker.numberOfSpheres(), 10);
    EXPECT_EQ(maker.bodySpheres.size(), 10u);
    // One event for the jump from 1 to 4 and six for spheres five to ten make seven. The 1000
    // hours that follow must add neither a sphere nor an event.
    EXPECT_EQ(CountEvents("AmoebaGrowthEvent"), 7);
    FrameAt((maker.lastCreationDate - born).TotalSeconds() + 1000 * hour);
    EXPECT_EQ(maker.numberOfSpheres(), 10);
    EXPECT_EQ(CountEvents("AmoebaGrowthEvent"), 7);
    EXPECT_EQ(maker.numberOfAnchors(), 2);
}

// The award is compared with what AddStateUnits makes of the earlier value, so the test needs no
// conversion from units to state value of its own.
TEST_F(GrowthRun, EachGrowthStepAwardsSeventyUnitsOfHunger) {
    AmoebaMaker& maker = MakeAmoeba();
    born = maker.lastCreationDate;
    AmoebaStateDynamics& states = *maker.stateDynamics;
    // What 70 units of hunger make of the value the amoeba had before the step.
    auto withSeventyUnits = [&](float before) {
        // The probe overwrites the live state, so the grown value is kept here and put back before
        // returning; otherwise the following frames would start from the probe's result.
        const float grown = states.GetStateValue("hun", false);
        states.SetStateValue("hun", before);
        states.AddStateUnits("hun", 70.0f);
        const float expected = states.GetStateValue("hun", false);
        states.SetStateValue("hun", grown);
        return expected;
    };
    states.SetStateValue("hun", 0.1f);
    FrameAt(119);
    // Read about one second before the step is due, so that other changes to hunger in between
    // stay within the tolerance of 0.001.
    float before = states.GetStateValue("hun", false);
    FrameAt(120.05);
    ASSERT_EQ(maker.numberOfSpheres(), 4);
    float after = states.GetStateValue("hun", false);
    EXPECT_GT(after, before + 0.01f);
    EXPECT_NEAR(after, withSeventyUnits(before), 1e-3f) << "from one sphere to four";

    const double four = (maker.lastCreationDate - born).TotalSeconds();
    FrameAt(four + 4.9);
    before = states.GetStateValue("hun", false);
    FrameAt(four + 5.05);
    ASSERT_EQ(maker.numberOfSpheres(), 5);
    after = states.GetStateValue("hun", false);
    EXPECT_NEAR(after, withSeventyUnits(before), 1e-3f) << "from four spheres to five";
}

// The flag is set in the setup callback along with the genes. Such an amoeba stays at one sphere
// long after its timetable has run out, and it sends no birth event and writes no sphere state.
TEST_F(GrowthRun, NothingGrowsForAnAmoebaThatCannotGrow) {
    AmoebaMaker& maker = MakeAmoeba([](AmoebaMaker& m) {
        GeneticsValues genes = FixedGenes();
        m.Inherit(&genes, nullptr);
        m.cannotGrow = true;
    });
    born = maker.lastCreationDate;
    FrameAt(1000 * hour);
    EXPECT_EQ(maker.numberOfSpheres(), 1);
    EXPECT_EQ(CountEvents("AmoebaBirthEvent"), 0);
    EXPECT_FALSE(FileExists(maker.guid, "spherestate.dat"));
}

// Growth is due at 120 seconds, but a running self-ended behaviour postpones it without cancelling
// it: the first frame after the behaviour ends makes the whole jump to four.
TEST_F(GrowthRun, ASelfEndedBehaviourHoldsGrowthBack) {
    AmoebaMaker& maker = MakeAmoeba();
    born = maker.lastCreationDate;
    BehaviorManager& behaviors = *maker.behaviorManager();
    BaseBehavior behaviour(behaviors);
    behaviour.MarkAsSelfEndedBehavior(true);
    behaviors.EndActiveBehaviors();
    behaviors.StartBehavior(false, behaviour);
    FrameAt(121);
    EXPECT_EQ(maker.numberOfSpheres(), 1);
    behaviour.EndSelfEndedBehavior();
    FrameAt(122);
    EXPECT_EQ(maker.numberOfSpheres(), 4);
}

// The due frame only starts the contraction and sets cannotGrow on the sphere. The count changes
// within the next 60 frames, once the side growths are gone.
TEST_F(GrowthRun, ALoneSphereWithSideGrowthsFirstContractsThem) {
    AmoebaMaker& maker = MakeAmoebaWithGenes(TailGenes());
    born = maker.lastCreationDate;
    AmoebaSphere* only = maker.bodySpheres.front().get();
    // A lone sphere at full size grows its appendage at once.
    ASSERT_TRUE(only->HasGrowths());
    FrameAt(121);
    EXPECT_EQ(maker.numberOfSpheres(), 1);
    EXPECT_TRUE(only->IsContracting());
    EXPECT_TRUE(only->cannotGrow);
    game.Step(60);
    EXPECT_FALSE(only->HasGrowths());
    EXPECT_EQ(maker.numberOfSpheres(), 4);
}

// Saves an amoeba grown to `spheres`, then loads it again `away` later.
class CatchUp : public GrowthRun {
protected:
    // Accepts 1 or 4 to 10: a target of 2 or 3 never leaves one sphere and fails the check, and
    // `steps` ends with the wait for the tenth. Each wait gets one extra second so that the frame
    // falls after the due time.
    engine::Guid GrowAndLeave(int spheres) {
        AmoebaMaker& maker = MakeAmoeba();
        born = maker.lastCreationDate;
        if (spheres >= 4) FrameAt(121);
        const double steps[] = {5, 12 * hour, 28 * hour, 50 * hour, 50 * hour, 78 * hour};
        for (int n = 4; n < spheres; ++n)
            FrameAt((maker.lastCreationDate - born).TotalSeconds() + steps[n - 4] + 1);
        EXPECT_EQ(maker.numberOfSpheres(), spheres);
        const engine::Guid id = maker.guid;
        engine::Destroy(maker.gameObject());
        // Runs a frame after the destroy call before the events are cleared, so later counts cover
        // loading alone.
        game.Step();
        events.clear();
        return id;
    }
    AmoebaMaker& Load(const engine::Guid& id, engine::TimeSpan away) {
        // The clock moves before the amoeba is made, so the time away has already passed when the
        // saved state is loaded.
        game.AdvanceDeviceClock(away);
        return MakeAmoeba([id](AmoebaMaker& m) { m.loadFromGUID = id; });
    }
};

// Loading adds one step however long the absence. A week is 168 hours, enough for 28 + 50 + 50 =
// 128 hours and nine spheres, yet the result is seven. The next wait of 50 hours starts at the
// time of loading, so the surplus is not carried over.
TEST_F(CatchUp, AWeekAwayGrowsOneSphere) {
    const engine::Guid id = GrowAndLeave(6);
    // Growing to six took three steps at four coins each, which already fills the pool.
    coins->InactivateAllItems<CoinItem>(false);  // collected: the pool holds at most 12 coins
    const size_t coinsBefore = CoinCount();
    AmoebaMaker& maker = Load(id, engine::TimeSpan::FromDays(7));
    EXPECT_EQ(maker.guid, id);
    EXPECT_EQ(maker.numberOfSpheres(), 7);
    EXPECT_EQ(CountEvents("AmoebaGrowthEvent"), 1);
    EXPECT_EQ(CountEvents("AmoebaBirthEvent"), 0);
    EXPECT_EQ(CoinCount() - coinsBefore, 4u);
    const double loaded = AmoebaMaker::GetUnixSeconds(maker.lastCreationDate);
    EXPECT_NEAR(maker.nextAnchorSphereIncrease, loaded + 50 * hour, 1.0);
    EXPECT_NEAR(loaded, AmoebaMaker::GetUnixSeconds(engine::DateTime::Now()), 1.0);
}

// Reaching four by loading leaves one anchor, whereas reaching four on screen gives two.
TEST_F(CatchUp, TwoMinutesAwayFromOneSphereGivesFourWithOneAnchor) {
    const engine::Guid id = GrowAndLeave(1);
    AmoebaMaker& maker = Load(id, engine::TimeSpan::FromMinutes(2));
    EXPECT_EQ(maker.numberOfSpheres(), 4);
    EXPECT_EQ(maker.numberOfAnchors(), 1);
    EXPECT_EQ(CountEvents("AmoebaGrowthEvent"), 1);
}

TEST_F(CatchUp, TheSecondAnchorComesWithTheFifthSphereCaughtUp) {
    const engine::Guid id = GrowAndLeave(1);
    {
        AmoebaMaker& four = Load(id, engine::TimeSpan::FromMinutes(2));
        ASSERT_EQ(four.numberOfSpheres(), 4);
        EXPECT_EQ(four.numberOfAnchors(), 1);
        engine::Destroy(four.gameObject());
        game.Step();
    }
    AmoebaMaker& five = Load(id, engine::TimeSpan::FromSeconds(10));
    EXPECT_EQ(five.numberOfSpheres(), 5);
    EXPECT_EQ(five.numberOfAnchors(), 2);
    EXPECT_EQ(five.anchorSpheres.size(), 2u);
}

TEST_F(CatchUp, NotDueYetIsNotSavedByGenesis) {
    const engine::Guid id = GrowAndLeave(5);
    // Growing has already uploaded sphere states, so the record is emptied first and then shows
    // what loading adds. One hour is well short of the 12 needed for the sixth sphere.
    uploads.entries.clear();
    AmoebaMaker& maker = Load(id, engine::TimeSpan::FromHours(1));
    EXPECT_EQ(maker.numberOfSpheres(), 5);
    EXPECT_EQ(uploads.Count("spherestate.dat"), 0);
}

// Moving the dates back must also move the next increase, which ends up 120 seconds after the
// given date and not after the present.
TEST_F(BodyTest, BirthAndCreationDatesSetTogether) {
    AmoebaMaker& maker = MakeAmoeba();
    const engine::DateTime date = engine::DateTime::Now() - engine::TimeSpan::FromHours(3);
    maker.SetBirthAndAllCreationDates(date);
    EXPECT_EQ(maker.lastCreationDate, date);
    EXPECT_EQ(maker.traits->traitsRawValues.dateOfBirth, date);
    EXPECT_EQ(maker.bodySpheres.front()->creationDate, date);
    EXPECT_EQ(maker.anchorSpheres.front()->creationDate, date);
    EXPECT_EQ(maker.amoebaSpheresInfo.front()->appendageCreationDate, date);
    EXPECT_NEAR(maker.nextAnchorSphereIncrease, AmoebaMaker::GetUnixSeconds(date) + 120, 1e-3);
}

}  // namespace
}  // namespace body_test

namespace body_test {
namespace {

TEST_F(GrowthRun, AGrowthSpurtShowsOneBanner) {
    auto& notifications = master->gameObject().AddComponent<OnScreenNotifications>();
    auto& playground = master->gameObject().AddComponent<AmoebaPlayground>();
    playground.onScreenNotifications = &notifications;
    AmoebaMaker& maker = MakeAmoeba();
    born = maker.lastCreationDate;
    EXPECT_FALSE(
        notifications.HasNotification(OnScreenNotifications::NotificationID::AmoebaGrowthSpurt, &maker));
    FrameAt(121);
    ASSERT_EQ(maker.numberOfSpheres(), 4);
    EXPECT_TRUE(
        notifications.HasNotification(OnScreenNotifications::NotificationID::AmoebaGrowthSpurt, &maker));
    // Shown and queued notifications are added together, so a second banner waiting in the queue
    // would fail the test too.
    EXPECT_EQ(notifications.notifications.size() + notifications.queuedNotifications.size(), 1u);
}

}  // namespace
}  // namespace body_test
