// The monitor: bad-state flags, mood coins, the regular and poo awards, and time away.

#include "world/amoeba/life/scene/amoeba_monitor.h"

#include "scene_fixture.h"

namespace {

// Fixture with one playing amoeba whose monitor has already started, so each test sets states or
// playground counts and then drives the monitor by hand.
class MonitorTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        amoeba = &MakeAmoeba();
        monitor = amoeba->GetComponent<AmoebaMonitor>();
        game.Step(1, 0.0001f);  // starts the monitor
        // Dirt stays fixed unless a test unfreezes it, so the regular award cannot change it while
        // other values are measured.
        amoeba->states.FreezeState("drt");
        // Puts back a full period, 40 s with one amoeba, and clears the award timer, so the short
        // start-up step leaves no remainder in the sums below.
        monitor->timeUntilNextAwardCoin = monitor->AwardCoinDuration();
        monitor->currentElapsed = 0;
    }
    // Frames of `dt` seconds of the monitor alone.
    void Run(double seconds, float dt = 0.1f) {
        // Rounding matters because 0.1f is slightly above 0.1: 39.9 / 0.1f is about 398.99999,
        // which a plain cast would cut to 398 frames instead of 399.
        for (int i = 0; i < static_cast<int>(std::lround(seconds / static_cast<double>(dt))); ++i)
            monitor->UpdateMonitor(dt, dt);
    }
    AmoebaStandIn* amoeba = nullptr;
    AmoebaMonitor* monitor = nullptr;
};

TEST_F(MonitorTest, TheCoinPeriodFollowsTheNumberOfAmoebas) {
    EXPECT_FLOAT_EQ(monitor->AwardCoinDuration(), 40);
    MakeAmoeba();
    MakeAmoeba();
    // Three amoebas now, counting the one from SetUp: the period grows with the number, from 40 s
    // to 60 s.
    EXPECT_FLOAT_EQ(monitor->AwardCoinDuration(), 60);
}

TEST_F(MonitorTest, NoCoinsAtOrBelowSeventyPercentMood) {
    amoeba->states.SetStateValue("moo", 0.7f);
    Run(1000, 0.5f);
    EXPECT_EQ(playground->coinsMade, 0);
    // The countdown has not moved in 1000 s. At exactly 0.7 its speed is zero, so no time is saved
    // up for later either.
    EXPECT_FLOAT_EQ(monitor->timeUntilNextAwardCoin, 40);
}

TEST_F(MonitorTest, AtFullMoodACoinEveryFortySeconds) {
    amoeba->states.SetStateValue("moo", 1);
    // At mood 1 the countdown runs at full speed. The four runs end at 39.9, 40.1, 79.9 and 80.1
    // s, just before and just after the first and second coin fall due.
    Run(39.9);
    EXPECT_EQ(playground->coinsMade, 0);
    Run(0.2);
    EXPECT_EQ(playground->coinsMade, 1);
    Run(39.8);
    EXPECT_EQ(playground->coinsMade, 1);
    Run(0.2);
    EXPECT_EQ(playground->coinsMade, 2);
    EXPECT_EQ(monitor->CoinsAwardedForMoodThisSession(), 2);
}

TEST_F(MonitorTest, HalfSpeedAtEightyFivePercent) {
    amoeba->states.SetStateValue("moo", 0.85f);
    Run(40);
    // 0.85 lies midway between 0.7, where the countdown stands still, and 1, where it runs at full
    // speed, so 40 s take only 20 s off the period.
    EXPECT_NEAR(monitor->timeUntilNextAwardCoin, 20, 1e-3);
}

TEST_F(MonitorTest, CoinsOwedInEditModeDropAtOnce) {
    amoeba->states.SetStateValue("moo", 1);
    playground->playMode = false;
    // Outside play mode the countdown goes on below zero, 40 - 200 = -160, but no coin is dropped.
    Run(200, 1);
    EXPECT_EQ(playground->coinsMade, 0);
    playground->playMode = true;
    monitor->UpdateMonitor(0.001f, 0.001f);
    // The first coin fell due at zero and four more periods fit into the 160.001 s since, so 1 + 4
    // = 5 coins drop in a single update.
    EXPECT_EQ(playground->coinsMade, 5);  // 160.001 s owed at 40 s a coin
    // A coin that finds no place still uses its period.
    playground->freePlaces = 0;
    Run(41, 1);
    EXPECT_EQ(monitor->CoinsAwardedForMoodThisSession(), 5);
    // The five coins left 39.999 s on the countdown. It runs out during the 41 s and a new period
    // is added, which leaves about 39 s although no coin was placed or counted.
    EXPECT_GT(monitor->timeUntilNextAwardCoin, 30);
}

// The barrier itself is not yet bad: mood must be below 0.3 and stress above 0.7. Hunger is bad
// only on its high side, so -0.2 does not set the flag.
TEST_F(MonitorTest, FlagsFollowTheBadRanges) {
    struct Case {
        const char* key;
        float value;
        // A pointer to member lets each row name the flag it checks, so one loop serves all of
        // them.
        bool AmoebaMonitor::*flag;
        bool expected;
    };
    const Case cases[] = {
        {"moo", 0.29f, &AmoebaMonitor::badMood, true},    {"moo", 0.3f, &AmoebaMonitor::badMood, false},
        {"str", 0.71f, &AmoebaMonitor::badStress, true},  {"str", 0.7f, &AmoebaMonitor::badStress, false},
        {"bor", 0.8f, &AmoebaMonitor::badBoredom, true},  {"hun", 0.75f, &AmoebaMonitor::badHunger, true},
        {"hun", -0.2f, &AmoebaMonitor::badHunger, false},
    };
    for (const Case& c : cases) {
        // The rows share one amoeba and run in order, so each false row for mood, stress and
        // hunger also shows that the flag set before it is cleared again.
        amoeba->states.SetStateValue(c.key, c.value);
        monitor->UpdateMonitor(0.01f, 0.01f);
        EXPECT_EQ(monitor->*c.flag, c.expected) << c.key << " " << c.value;
    }
    // SetUp froze this key, and a frozen key ignores SetStateValue, so it must be released before
    // the value can become 0.9.
    amoeba->states.UnfreezeState("drt");
    amoeba->states.SetStateValue("drt", 0.9f);
    monitor->UpdateMonitor(0.01f, 0.01f);
    EXPECT_TRUE(monitor->IsBadDirtiness());
}

// The last word is joined with " & " and the earlier ones with commas. Without any flag the text
// is empty.
TEST_F(MonitorTest, EmotionalStrings) {
    EXPECT_EQ(AmoebaMonitor::EmotionalString(false, false, false, false), "");
    EXPECT_EQ(AmoebaMonitor::EmotionalString(true, false, false, false), "sad");
    EXPECT_EQ(AmoebaMonitor::EmotionalString(true, false, false, true), "sad & dirty");
    EXPECT_EQ(AmoebaMonitor::EmotionalString(true, true, true, true), "sad, stressed, bored & dirty");
}

TEST_F(MonitorTest, DirtinessRisesEverySecondButNotWhilePaused) {
    amoeba->states.UnfreezeState("drt");
    amoeba->states.SetStateValue("drt", 0);
    // A sensitivity of 1 replaces the drawn one, so that the expected dirt can be given as a plain
    // number.
    amoeba->genetics.geneticsRawValues.amoebaStateValues->geneticEntries["drt"].positiveSensitivity = 1;
    // Four frames of 0.25 s add up to exactly 1 s in binary floating point, which tests the limit
    // itself.
    Run(1.0, 0.25f);
    EXPECT_EQ(amoeba->states.GetStateValue("drt"), 0);  // the award waits for more than 1 s
    Run(0.25, 0.25f);
    // 3 x 1 x 0.5 x 0.2 units x 1.25 s x 0.01
    EXPECT_NEAR(amoeba->states.GetStateValue("drt"), 0.00375f, 1e-6);
    // A pause stops the regular award, but neither the coin countdown nor the flags, as the checks
    // below show one by one.
    amoeba->paused = true;
    amoeba->states.SetStateValue("moo", 1);
    Run(50);
    EXPECT_NEAR(amoeba->states.GetStateValue("drt"), 0.00375f, 1e-6);
    EXPECT_EQ(playground->coinsMade, 1);  // the coin countdown still runs
    amoeba->states.SetStateValue("moo", 0.1f);
    monitor->UpdateMonitor(0.01f, 0.01f);
    EXPECT_TRUE(monitor->IsBadMood());
}

// Dirt comes at 0.2 units a second, plus up to 2 more for lying poo. The extra share is still 0 at
// 7 items and reaches 1 at 12, where it stays for 20.
TEST_F(MonitorTest, LyingPooHarmsFromSevenItemsAndFullyFromTwelve) {
    amoeba->states.UnfreezeState("drt");
    amoeba->states.FreezeState("moo");
    struct Case {
        int poos;
        float dirt;  // after one award of 1.05 s, from 0
    };
    const auto& entry = amoeba->genetics.geneticsRawValues.amoebaStateValues->geneticEntries["drt"];
    // Dirt gained for each unit per second: scale 3, sensitivity, slope 0.5, 0.01 for each unit,
    // and the 1.05 s that one award covers.
    const float perUnit = 3 * entry.positiveSensitivity * 0.5f * 0.01f * 1.05f;
    const Case cases[] = {
        {6, 0.2f * perUnit}, {7, 0.2f * perUnit}, {12, 2.2f * perUnit}, {20, 2.2f * perUnit}};
    for (const Case& c : cases) {
        amoeba->states.SetStateValue("drt", 0);
        playground->poosNotIgnored = c.poos;
        // With the timer at zero, a single frame of 1.05 s passes the 1 s limit and gives exactly
        // one award.
        monitor->currentElapsed = 0;
        Run(1.05, 1.05f);
        EXPECT_NEAR(amoeba->states.GetStateValue("drt"), c.dirt, 1e-5) << c.poos;
    }
    // At 9 items b = 0.4.
    amoeba->states.SetStateValue("drt", 0);
    playground->poosNotIgnored = 9;
    Run(1.05, 1.05f);
    // (9 - 7) / (12 - 7) = 0.4, so the rate is 0.2 + 0.8 = 1 unit a second.
    EXPECT_NEAR(amoeba->states.GetStateValue("drt"), (0.2f + 0.4f * 2) * perUnit, 1e-5);
}

TEST_F(MonitorTest, PooAndInsectsOfTimeAway) {
    struct Case {
        double hours;
        int toilets, robots, lyingPoos, nests;
        int poo, collected, insects, squashed;
    };
    // Toilets, robots and nests only divide the totals. 100 h give 4 poo, either all lying or 1
    // lying and 3 collected, and the 3 insects become 2 + 1 with one nest or 1 + 2 with two.
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0, 0, 0, 0},   {20, 0, 0, 0, 0, 1, 0, 0, 0},  {50, 0, 0, 0, 0, 2, 0, 0, 0},
        {50, 1, 0, 0, 0, 1, 1, 0, 0},  {100, 0, 0, 4, 0, 4, 0, 3, 0}, {100, 1, 1, 7, 1, 1, 3, 2, 1},
        {100, 0, 0, 4, 2, 4, 0, 1, 2},
    };
    for (const Case& c : cases) {
        // The scores and counters add up over calls, so each row has to start from zero.
        scores.clear();
        insects = 0;
        playground->pooMade = 0;
        playground->toilets = c.toilets;
        playground->robots = c.robots;
        playground->nests = c.nests;
        playground->activePoos = c.lyingPoos;
        amoeba->states.timeSinceLastSession = c.hours * 3600;
        monitor->UpdateAfterLoading();
        EXPECT_EQ(playground->pooMade, c.poo) << c.hours;
        EXPECT_EQ(insects, c.insects) << c.hours;
        int collected = 0, squashed = 0;
        for (const auto& [id, n] : scores) (id == "collectpoo" ? collected : squashed) += n;
        EXPECT_EQ(collected, c.collected) << c.hours;
        EXPECT_EQ(squashed, c.squashed) << c.hours;
    }
}

TEST_F(MonitorTest, InsectsFromEightLyingPoos) {
    // 100 h with 8 poo lying: p = 0.5, k = 5, 7 clamped to 3; one nest: round(1.5) = 2.
    playground->freePlaces = 0;  // no new poo
    playground->activePoos = 8;
    playground->nests = 1;
    amoeba->states.timeSinceLastSession = 100 * 3600;
    monitor->UpdateAfterLoading();
    // Of the three insects two stay, and the third is the squashed one scored below.
    EXPECT_EQ(insects, 2);
    ASSERT_EQ(scores.size(), 1u);  // the poo that could not be placed counts as nothing
    EXPECT_EQ(scores[0], std::make_pair(std::string("squashinsect"), 1));
}

TEST_F(MonitorTest, NoInsectsWhenParentalControlsForbidSquashing) {
    LifeLinks::insectSquashingDisabled = [] { return true; };
    // Twelve lying poo would be enough for insects, since eight already are in the test above. Poo
    // itself is still made.
    playground->activePoos = 12;
    amoeba->states.timeSinceLastSession = 100 * 3600;
    monitor->UpdateAfterLoading();
    EXPECT_EQ(insects, 0);
    EXPECT_EQ(playground->pooMade, 4);
}

TEST_F(MonitorTest, DisplayCopiesAndUnbuiltAmoebasAreLeftAlone) {
    amoeba->states.SetStateValue("moo", 0.1f);
    amoeba->display = true;
    monitor->UpdateMonitor(0.1f, 0.1f);
    // A mood of 0.1 would set the flag, so a flag still false shows that the update left this
    // amoeba alone.
    EXPECT_FALSE(monitor->IsBadMood());
    // Only one condition may hold at a time, or the second check would pass because of the display
    // flag.
    amoeba->display = false;
    amoeba->built = false;
    monitor->UpdateMonitor(0.1f, 0.1f);
    EXPECT_FALSE(monitor->IsBadMood());
}

}  // namespace
