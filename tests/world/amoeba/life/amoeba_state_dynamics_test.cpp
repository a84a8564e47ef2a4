// The state values: fresh values, awards along the curves, limits, freezing, loading with time
// away, the genetic draw and the real-world texts.

#include "world/amoeba/life/amoeba_state_dynamics.h"

#include "life_fixture.h"

namespace {

using S = AmoebaStateDynamics;
using GraphType = S::GraphType;

// Fixture with a newly made amoeba. Its genetics are drawn, so tests that expect exact numbers
// first set the sensitivities or limits they depend on.
class StatesTest : public LifeTest {
protected:
    void SetUp() override {
        LifeTest::SetUp();
        amoeba.MakeNew();
    }
    FakeAmoeba amoeba;
    // A short name for the amoeba's own states. It must be declared after the amoeba, because
    // members are initialised in the order of declaration.
    S& states = amoeba.states;
};

TEST_F(StatesTest, TheTableRunsInItsFixedOrderWithItsScales) {
    // The three arrays run in parallel, one position for each state. Hunger alone falls twice as
    // fast as it rises, and the five personality states have scale 0.
    const char* keys[] = {"moo", "hun", "str", "bor", "int", "cur", "phy", "fri", "cre", "drt"};
    const float positive[] = {3, 1, 3, 3, 0, 0, 0, 0, 0, 3};
    const float negative[] = {3, 2, 3, 3, 0, 0, 0, 0, 0, 3};
    int i = 0;
    for (const S::AmoebaStateInfo& info : S::stateInfo()) {
        EXPECT_EQ(info.state, keys[i]);
        EXPECT_FLOAT_EQ(info.positiveSensitivityScale, positive[i]) << keys[i];
        EXPECT_FLOAT_EQ(info.negativeSensitivityScale, negative[i]) << keys[i];
        ++i;
    }
    // Catches a table that ends early, which the loop alone would accept.
    EXPECT_EQ(i, 10);
    EXPECT_EQ(S::GetStateInfo("hun")->iconResourceFile, "health-hunger");
    EXPECT_EQ(S::GetStateInfo("drt")->detailLevel, S::AmoebaStateInfo::DetailLevel::NeverShow);
}

TEST_F(StatesTest, ANewAmoebaStartsAtItsSetPoints) {
    EXPECT_FLOAT_EQ(states.GetStateValue("moo"), 1);
    for (const char* key : {"hun", "str", "bor", "drt"}) EXPECT_FLOAT_EQ(states.GetStateValue(key), 0) << key;
    for (const char* key : {"int", "cur", "phy", "fri", "cre"}) {
        // Personality has no fixed starting value. It begins at the value drawn for this amoeba,
        // so the test compares with the entry.
        EXPECT_FLOAT_EQ(states.GetStateValue(key), amoeba.Entry(key).geneticValue) << key;
        EXPECT_GE(states.GetStateValue(key), 0);
        EXPECT_LE(states.GetStateValue(key), 1);
    }
    EXPECT_DOUBLE_EQ(states.TimeSinceLastSession(), 0);
}

// SlowFast gives the distance itself, FastSlow 1 minus the distance and Linear a constant 0.5.
// SlowFastSlow has the same slope at both quarters. No amoeba is needed, as the function is
// static.
TEST(StateSlopes, CurvesAtQuarterDistances) {
    const GraphType types[] = {GraphType::SlowFast, GraphType::Linear, GraphType::FastSlow,
                               GraphType::SlowFastSlow};
    const float at025[] = {0.25f, 0.5f, 0.75f, 0.5f};
    const float at075[] = {0.75f, 0.5f, 0.25f, 0.5f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(S::SlopeAtDistanceFromZero(0.25f, types[i]), at025[i]) << i;
        EXPECT_FLOAT_EQ(S::SlopeAtDistanceFromZero(0.75f, types[i]), at075[i]) << i;
    }
    engine::LogCapture log;
    // A value outside the enum gives slope 0, so an award would move nothing, and the log names
    // the number.
    EXPECT_EQ(S::SlopeAtDistanceFromZero(0.5f, static_cast<GraphType>(7)), 0);
    EXPECT_TRUE(log.Contains("Missing case for GraphType: 7"));
}

TEST_F(StatesTest, TheSlopeHasAFloorAtTheSetPoint) {
    // With a slow-fast curve, a value on its set point would not move at all without the floor.
    S::AmoebaStateInfo info = *S::GetStateInfo("moo");
    EXPECT_FLOAT_EQ(S::SlopeAtDistanceFromZero(0, GraphType::SlowFast), 0);
    EXPECT_FLOAT_EQ(std::max(S::SlopeAtDistanceFromZero(0, GraphType::SlowFast), 0.01f), 0.01f);
    amoeba.Entry("str").geneticValue = 0.4f;
    states.SetStateValue("str", 0.4f);
    // The slope takes its sign from the units: the same 0.5 on the set point is positive for +10
    // and negative for -10.
    EXPECT_FLOAT_EQ(states.SlopeAtValue("str", 10), 0.5f);
    EXPECT_FLOAT_EQ(states.SlopeAtValue("str", -10), -0.5f);
    // Exactly on the set point the direction of the change decides the side: rising counts as
    // above the target and falling as below.
    EXPECT_EQ(states.DirectionOf("str", 10), S::ChangeDirection::IncreaseAboveTarget);
    EXPECT_EQ(states.DirectionOf("str", -10), S::ChangeDirection::DecreaseBelowTarget);
    states.SetStateValue("str", 0.5f);
    // Off the set point the current value decides the side: 0.5 is above the target 0.4 even while
    // it falls.
    EXPECT_EQ(states.DirectionOf("str", -10), S::ChangeDirection::DecreaseAboveTarget);
    states.SetStateValue("str", 0.3f);
    EXPECT_EQ(states.DirectionOf("str", 10), S::ChangeDirection::IncreaseBelowTarget);
}

TEST_F(StatesTest, AHundredUnitMoodAwardIsClampedAtTheOvershoot) {
    // Fixes the sum for the award: 3 x 0.8 x 0.5 x 100 x 0.01 = 1.2, which is beyond the limit of
    // 1 + 0.05.
    amoeba.Entry("moo").positiveSensitivity = 0.8f;
    amoeba.Entry("moo").overshoot = 0.05f;
    states.SetStateValue("moo", 0);
    states.AddStateUnits(S::StateUnits{{"moo", 100}}, 1, 1);
    EXPECT_FLOAT_EQ(states.GetStateValue("moo"), 1.05f);  // 1.2 clamped to 1 + overshoot
    states.SetStateValue("moo", -1);
    // Mood may pass 1 by its overshoot, but it has no room below 0.
    EXPECT_FLOAT_EQ(states.GetStateValue("moo"), 0);
    states.AddStateUnits("moo", 50);  // 3 x 0.8 x 0.5 x 0.5
    EXPECT_NEAR(states.GetStateValue("moo"), 0.6f, 1e-6);
}

TEST_F(StatesTest, HungerAwardsUseTheirOwnScales) {
    amoeba.Entry("hun").positiveSensitivity = 0.6f;
    amoeba.Entry("hun").negativeSensitivity = 0.8f;
    states.SetStateValue("hun", 0.5f);
    states.AddStateUnits("hun", 10);
    // Rising uses the positive pair: 1 x 0.6 x 0.5 x 10 x 0.01 = 0.03.
    EXPECT_NEAR(states.GetStateValue("hun"), 0.53f, 1e-6);
    states.AddStateUnits("hun", -10);
    // Falling uses the negative pair: 2 x 0.8 x 0.5 x 10 x 0.01 = 0.08, so the same 10 units take
    // away more than they gave.
    EXPECT_NEAR(states.GetStateValue("hun"), 0.45f, 1e-6);
}

TEST_F(StatesTest, EachStateStaysWithinItsGeneticLimits) {
    struct Case {
        const char* key;
        float low, high;
    };
    const float moodOver = amoeba.Entry("moo").overshoot;
    const float stressUnder = amoeba.Entry("str").undershoot;
    const float boredUnder = amoeba.Entry("bor").undershoot;
    const float dirtOver = amoeba.Entry("drt").overshoot;
    EXPECT_LE(stressUnder, 0.1f);
    EXPECT_LE(dirtOver, 0.1f);
    // Each state has extra room only on its good or its bad end: mood and dirt above 1, stress and
    // boredom below 0, all by drawn amounts. Hunger reaches down to a fixed -0.25.
    const Case cases[] = {{"moo", 0, 1 + moodOver},
                          {"hun", -0.25f, 1},
                          {"str", -stressUnder, 1},
                          {"bor", -boredUnder, 1},
                          {"drt", 0, 1 + dirtOver}};
    for (const Case& c : cases) {
        // SetStateValue returns the value really stored, so the clamped limit can be checked from
        // the result. -5 and 5 lie beyond every limit in the table.
        EXPECT_FLOAT_EQ(states.SetStateValue(c.key, -5), c.low) << c.key;
        EXPECT_FLOAT_EQ(states.SetStateValue(c.key, 5), c.high) << c.key;
    }
}

TEST_F(StatesTest, PersonalityMovesOnlyBySets) {
    for (const char* key : {"int", "cur", "phy", "fri", "cre"}) {
        const float before = states.GetStateValue(key);
        // With scale 0 even 500 units come to nothing, while a direct set below still takes
        // effect.
        states.AddStateUnits(S::StateUnits{{key, 500}}, 1, 1);
        states.AddStateUnits(S::StateUnits{{key, -500}}, 1, 1);
        EXPECT_FLOAT_EQ(states.GetStateValue(key), before) << key;
        EXPECT_FLOAT_EQ(states.SetStateValue(key, 0.25f), 0.25f) << key;
    }
}

TEST_F(StatesTest, AFrozenKeyIgnoresAwardsAndSetsWhileOthersMove) {
    states.SetStateValue("moo", 0.5f);
    states.SetStateValue("str", 0.5f);
    states.FreezeState("moo");
    // One award carries both keys, to show that the frozen one is skipped without stopping the
    // other.
    states.AddStateUnits(S::StateUnits{{"moo", -50}, {"str", 50}}, 1, 1);
    EXPECT_FLOAT_EQ(states.GetStateValue("moo"), 0.5f);
    EXPECT_GT(states.GetStateValue("str"), 0.5f);
    // A set on a frozen key is dropped, and the unchanged 0.5 is returned in place of the value
    // asked for.
    EXPECT_FLOAT_EQ(states.SetStateValue("moo", 0.9f), 0.5f);
    states.UnfreezeState("moo");
    EXPECT_FLOAT_EQ(states.SetStateValue("moo", 0.9f), 0.9f);
    // Stress already rose above 0.5, so the later check shows that it did not fall below that in
    // spite of the 50 units taken away.
    states.FreezeAllStates();
    states.AddStateUnits("str", -50);
    EXPECT_GT(states.GetStateValue("str"), 0.5f);
}

// The last two arguments are the multipliers for changes that are good and bad for the amoeba.
// Which one applies depends on the state as well as the sign.
TEST_F(StatesTest, GoodAndBadMultipliersFollowEachStatesPolarity) {
    amoeba.Entry("str").positiveSensitivity = 1;
    amoeba.Entry("str").negativeSensitivity = 1;
    states.SetStateValue("str", 0.5f);
    // Stress rising is bad: the bad multiplier 0 stops it; falling is good.
    states.AddStateUnits(S::StateUnits{{"str", 10}}, 1, 0);
    EXPECT_FLOAT_EQ(states.GetStateValue("str"), 0.5f);
    // Falling stress takes the good multiplier: -10 x 2 = -20 units, and the bad multiplier 0
    // plays no part.
    states.AddStateUnits(S::StateUnits{{"str", -10}}, 2, 0);
    EXPECT_NEAR(states.GetStateValue("str"), 0.2f, 1e-6);  // 3 x 1 x 0.5 x 20 x 0.01
}

// A value on a barrier belongs to the better side. Mood is good from 0.7 and bad below 0.3, and
// stress mirrors this: good at 0.3 and bad only above 0.7.
TEST_F(StatesTest, ColoursByTheBarriers) {
    const S::AmoebaStateInfo& mood = *S::GetStateInfo("moo");
    const S::AmoebaStateInfo& stress = *S::GetStateInfo("str");
    EXPECT_EQ(mood.ColorForValue(0.7f), S::AmoebaStateInfo::stateBarGoodColor);
    EXPECT_EQ(stress.ColorForValue(0.3f), S::AmoebaStateInfo::stateBarGoodColor);
    EXPECT_EQ(mood.ColorForValue(0.3f), S::AmoebaStateInfo::stateBarWarningColor);
    EXPECT_EQ(mood.ColorForValue(0.29f), S::AmoebaStateInfo::stateBarBadColor);
    EXPECT_EQ(stress.ColorForValue(0.71f), S::AmoebaStateInfo::stateBarBadColor);
    EXPECT_EQ(stress.ColorForValue(0.7f), S::AmoebaStateInfo::stateBarWarningColor);
    EXPECT_EQ(S::AmoebaStateInfo::stateBarGoodColor, engine::Color(0.224f, 0.71f, 0.29f, 1));
}

TEST_F(StatesTest, AMissingKeyLogsAndReadsZero) {
    // Removes the key behind the interface's back, as a damaged record might. Reading it gives 0
    // and a log entry and does not fail.
    states.amoebaStateValues.rawValues.erase("cur");
    EXPECT_EQ(states.GetStateValue("cur"), 0);
    EXPECT_TRUE(log.Contains("Missing state value for key cur"));
}

TEST_F(StatesTest, StoredRecordsWithMissingUnknownAndOutOfRangeEntries) {
    // This save stamps the last active time, from which the time away is measured after the clock
    // moves.
    states.SaveStates(UploadPriority::Low);
    // Works on a copy, so the entries can be spoiled without touching the living amoeba.
    AmoebaStateValues stored = states.amoebaStateValues;
    stored.rawValues.erase("bor");
    stored.rawValues["xyz"] = 3;
    stored.rawValues["str"] = 7;  // beyond the limits: kept as stored until written again
    AmoebaFile::AmoebaRecords records;
    records.guid = amoeba.guid;
    // The record only points to the copy, which therefore has to outlive the save.
    records.states = &stored;
    ASSERT_TRUE(AmoebaFile::SaveAmoebaStateValues(records, UploadPriority::Low));
    // From here on only the write made by loading is counted.
    uploads.entries.clear();

    clock->Advance(engine::TimeSpan::FromHours(20));
    // A second object with the same guid finds the stored file, and the same genetics supply the
    // value for the missing entry.
    FakeAmoeba again;
    again.guid = amoeba.guid;
    again.genetics = amoeba.genetics;
    again.states.LoadValuesForAmoeba(again);
    // Loading drops keys it does not know and fills missing ones from the genetic value.
    EXPECT_FALSE(again.states.amoebaStateValues.rawValues.contains("xyz"));
    EXPECT_FLOAT_EQ(again.states.GetStateValue("bor"), again.Entry("bor").geneticValue);
    EXPECT_FLOAT_EQ(again.states.GetStateValue("str"), 7);
    // With true as second argument the stored 7 is read as 1, but the stored value itself stays.
    EXPECT_FLOAT_EQ(again.states.GetStateValue("str", true), 1);
    // 20 h x 3600 = 72000 s.
    EXPECT_NEAR(again.states.TimeSinceLastSession(), 72000, 1e-3);
    ASSERT_EQ(uploads.For("states.dat").size(), 1u);
    // The load writes the record back once, and with high priority, where the ordinary saves in
    // these tests use low.
    EXPECT_EQ(uploads.For("states.dat")[0].priority, UploadPriority::High);
}

TEST_F(StatesTest, NoStoredRecordGivesFreshValuesAndNoTimeAway) {
    FakeAmoeba stranger;
    stranger.genetics = amoeba.genetics;
    // A negative time means that nothing has been loaded yet, which keeps it apart from 0, the
    // value for no time away. Asking too early also logs a message.
    EXPECT_LT(stranger.states.timeSinceLastSession, 0);
    EXPECT_LT(stranger.states.TimeSinceLastSession(), 0);
    EXPECT_TRUE(
        log.Contains("Trying to get TimeSinceLastSession before amoeba has been loaded/initialized."));
    stranger.states.LoadValuesForAmoeba(stranger);
    EXPECT_DOUBLE_EQ(stranger.states.TimeSinceLastSession(), 0);
    EXPECT_FLOAT_EQ(stranger.states.GetStateValue("moo"), 1);
    // The new values stay in memory until something saves them.
    EXPECT_TRUE(uploads.For("states.dat").empty());
}

TEST_F(StatesTest, AClockSetBackADayGivesNoTimeAway) {
    states.SaveStates(UploadPriority::Low);
    clock->Advance(engine::TimeSpan::FromDays(-1));
    FakeAmoeba again;
    again.guid = amoeba.guid;
    again.genetics = amoeba.genetics;
    again.states.LoadValuesForAmoeba(again);
    // The stored time is a day ahead of the clock, so the difference is negative. It becomes 0,
    // since a negative time would look like an amoeba not loaded yet.
    EXPECT_DOUBLE_EQ(again.states.TimeSinceLastSession(), 0);
    EXPECT_TRUE(log.Contains("device clock is behind"));
}

TEST_F(StatesTest, SavesStampTheTimeAndSkipAmoebasNotSerialised) {
    clock->Advance(engine::TimeSpan::FromMinutes(3));
    states.SaveStates(UploadPriority::Low);
    // The stamp is taken at the save and not when the values last changed, so the three minutes
    // are included.
    EXPECT_EQ(states.amoebaStateValues.lastActiveTime, engine::DateTime::Now());
    ASSERT_EQ(uploads.For("states.dat").size(), 1u);
    EXPECT_EQ(uploads.For("states.dat")[0].priority, UploadPriority::Low);
    amoeba.doNotUpdateServer = true;
    states.SaveStates(UploadPriority::Low);
    ASSERT_EQ(uploads.For("states.dat").size(), 2u);
    // The save still goes through the upload list, but is marked never to be sent.
    EXPECT_EQ(uploads.For("states.dat")[1].priority, UploadPriority::Never);
    amoeba.doNotSerialize = true;
    // Pending writes must be finished before the file is deleted, or one of them could bring it
    // back and spoil the last check.
    AmoebaFile::FlushPendingSaves();
    engine::Files::DeleteFile(AmoebaFile::GetDataFilePath("amoebas", amoeba.guid.ToString(), "states.dat"));
    states.SaveStates(UploadPriority::Low);
    // Nothing can be loaded, so the last SaveStates wrote no file.
    EXPECT_FALSE(AmoebaFile::LoadAmoebaStateValues(amoeba.guid));
}

TEST_F(StatesTest, RealWorldMetricsAndTheirTexts) {
    amoeba.area = 2000;
    amoeba.length = 123.46f;
    amoeba.massAdjust = 0.1f;
    states.UpdateRealWorldMetrics(amoeba, false);
    // The mass adjustment is a share added to 1: 0.8 x 1.1 x 2000 = 1760.
    EXPECT_FLOAT_EQ(states.realWorldMass(), 0.8f * (1.1f * 2000));
    EXPECT_FLOAT_EQ(states.realWorldLength(), 1234.6f);
    EXPECT_EQ(states.GetAmoebaRealWorldMassString(true), "1,760 µg");
    // The length is ten times the amoeba's own, 123.46 x 10 = 1234.6. The text rounds it, groups
    // the thousands and adds the unit only on request.
    EXPECT_EQ(states.GetRealWorldLengthString(false), "1,235");
    EXPECT_EQ(S::GetRealWorldDistanceString(1234.6f, true), "1,235 µm");
    EXPECT_TRUE(uploads.For("states.dat").empty());
    // True also saves the metrics. The static calls below have only a guid to go by, so they
    // depend on that.
    states.UpdateRealWorldMetrics(amoeba, true);
    EXPECT_EQ(S::GetAmoebaRealWorldMassString(amoeba.guid, false), "1,760");
    // An unknown guid gives an empty text, without even the unit that was asked for.
    EXPECT_EQ(S::GetRealWorldLengthString(engine::Guid::NewGuid(), true), "");
}

}  // namespace
