// Exposure to items: the table, positions and contributions, items arriving and leaving, the 5 s
// update and the catch-up after time away.

#include "world/amoeba/life/scene/amoeba_exposure.h"

#include "scene_fixture.h"

namespace {

using Entry = AmoebaExposure::ItemExposureEntry;

// Each range holds its value at T 0 in a and at T 1 in b. A full backward run thus takes a day
// (86400 s) at T 0 and half a day (43200 s) at T 1, which the decay tests below build on.
TEST(ExposureTable, TheWorldsThreeRowsInOrderWithTheirRanges) {
    // The world's own items; each toy adds its row with its registration (tests/game).
    const auto& rows = AmoebaExposureInfo::itemExposureInfo();
    // This has to be an ASSERT: the loop runs over rows.size() but indexes skus, which has just
    // three names, so a longer table must end the test here.
    ASSERT_EQ(rows.size(), 3u);
    const char* skus[] = {"item_redball", "item_zorkball", "item_poorobot"};
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].first, skus[i]);
        EXPECT_FLOAT_EQ(rows[i].second.fullBackwardDuration.a, 86400);
        EXPECT_FLOAT_EQ(rows[i].second.fullBackwardDuration.b, 43200);
        EXPECT_FLOAT_EQ(rows[i].second.additionalMaxContributionK.b, 1);
        EXPECT_FLOAT_EQ(rows[i].second.additionalMinContributionR.a, 0.65f);
    }
    // Find returns a pointer, and it is null for a sku without a row, as item_chair shows below.
    // Dereferencing it directly is only right for skus known to be in the table.
    const ItemExposureInfo& robot = *AmoebaExposureInfo::Find("item_poorobot");
    EXPECT_FLOAT_EQ(robot.fullForwardDuration.a, 259200);
    EXPECT_FLOAT_EQ(robot.maxContribution.b, 3.5f);
    EXPECT_FLOAT_EQ(robot.minContribution.a, 0.75f);
    EXPECT_FLOAT_EQ(AmoebaExposureInfo::Find("item_zorkball")->maxContribution.a, 0.6f);
    EXPECT_FLOAT_EQ(AmoebaExposureInfo::Find("item_redball")->fullForwardDuration.b, 259200);
    EXPECT_EQ(AmoebaExposureInfo::Find("item_chair"), nullptr);
    // Units are signed: a day of inactivity raises drt and lowers moo. The time-away test uses the
    // 45 again in its expected value.
    EXPECT_FLOAT_EQ(AmoebaExposure::awardUnitsPerInactiveDay().at("drt"), 45);
    EXPECT_FLOAT_EQ(AmoebaExposure::awardUnitsPerInactiveDay().at("moo"), -30);
    EXPECT_FLOAT_EQ(AmoebaExposure::contributionTWeights().at("cre"), 0.5f);
}

// The arguments are exposure position, T and item count. Position 0 is a fresh item and gives the
// maximum contribution, position 1 a worn one and gives the minimum, while T moves between the two
// ends of each range.
TEST(ExposureTable, ContributionsOfOneAndMoreItems) {
    const ItemExposureInfo& ball = *AmoebaExposureInfo::Find("item_redball");
    // At T 0 the ball falls from 0.3 when fresh to 0.15 when fully worn. At T 1 a fresh ball gives
    // 0.5.
    EXPECT_FLOAT_EQ(ball.CalculateContribution(0, 0, 1), 0.3f);
    EXPECT_FLOAT_EQ(ball.CalculateContribution(1, 0, 1), 0.15f);
    EXPECT_FLOAT_EQ(ball.CalculateContribution(0, 1, 1), 0.5f);
    // Fresh, T 0: the second item adds K x R = 0.5 x 0.65, the third K x R^2.
    EXPECT_NEAR(ball.CalculateContribution(0, 0, 3), 0.3f + 0.325f + 0.21125f, 1e-5);
    // Worn items add less as well: at position 1 the second ball brings 0.08 x 0.65 = 0.052
    // instead of the 0.325 it brings when fresh, 0.202 in total.
    EXPECT_NEAR(ball.CalculateContribution(1, 0, 2), 0.15f + 0.08f * 0.65f, 1e-5);
    // T is clamped for contributions.
    EXPECT_FLOAT_EQ(ball.CalculateContribution(0, 2, 1), 0.5f);
}

// Gives each test one amoeba with an AmoebaExposure that already follows the enclosure. Tests
// drive it through playground->Add and Remove or by calling UpdateStates directly, then look at
// the two entry lists and the recorded uploads.
class ExposureTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        amoeba = &MakeAmoeba(false);
        auto& object = amoeba->gameObject();
        // The object is off while the component is added, so it becomes active only once the
        // component is attached.
        object.SetActive(false);
        exposure = &object.AddComponent<AmoebaExposure>();
        object.SetActive(true);
        exposure->InitializeValuesForAmoeba(*amoeba);
        game.Step();  // starts listening to the enclosure
        // Initialising saves both records, so the list is emptied here. Uploads a test finds later
        // come from its own steps.
        uploads.entries.clear();
    }
    // Returned by reference, so tests can both read the entries and plant positions or whole
    // entries in the component's live data.
    std::vector<Entry>& Active() { return exposure->activeExposureData.itemExposureEntries; }
    std::vector<Entry>& Inactive() { return exposure->inactiveExposureData.itemExposureEntries; }
    AmoebaStandIn* amoeba = nullptr;
    AmoebaExposure* exposure = nullptr;
};

TEST_F(ExposureTest, ANewAmoebaSavesBothEmptyRecordsAtHigh) {
    FakeAmoeba other;
    AmoebaExposure& second = amoeba->gameObject().AddComponent<AmoebaExposure>();
    // The second component belongs to another amoeba, so the guid checked below must come from
    // this call and not from the amoeba whose object it sits on.
    second.InitializeValuesForAmoeba(other);
    ASSERT_EQ(uploads.For("exposureactive.dat").size(), 1u);
    EXPECT_EQ(uploads.For("exposureinactive.dat")[0].priority, UploadPriority::High);
    EXPECT_EQ(second.activeExposureData.amoebaGUID, other.guid);
}

// T is a weighted mean of state values, divided by the sum of the absolute weights.
TEST_F(ExposureTest, TheAmoebasPositionForAWeightTable) {
    amoeba->states.SetStateValue("cur", 0.8f);
    amoeba->states.SetStateValue("phy", 0.2f);
    EXPECT_FLOAT_EQ(exposure->GetAmoebaT({{"cur", 1}, {"phy", 1}}), 0.5f);
    // A negative weight counts the state in reverse: cur 0.8 at weight -1 enters as 1 - 0.8 = 0.2,
    // phy 0.2 at weight 3 as 0.6, so T is 0.8 / 4 = 0.2.
    EXPECT_FLOAT_EQ(exposure->GetAmoebaT({{"cur", -1}, {"phy", 3}}), (0.2f + 0.6f) / 4);
    // With no weight at all there is nothing to divide by; the result is 0 and the case is logged.
    EXPECT_EQ(exposure->GetAmoebaT({{"cur", 0}}), 0);
    EXPECT_TRUE(log.Contains("Total weight is 0"));
}

// Items of one sku share an entry that carries their count. When the count drops, the old entry
// moves to the inactive list with its count and position, and a fresh entry for the new count
// starts at position 0.
TEST_F(ExposureTest, TwoBallsAreOneEntryAndRemovingOneRemembersIt) {
    playground->Add("item_redball");
    playground->Add("item_redball");
    ASSERT_EQ(Active().size(), 1u);
    EXPECT_EQ(Active()[0].count, 2);
    Active()[0].exposurePosition = 0.6f;
    playground->Remove("item_redball");
    ASSERT_EQ(Active().size(), 1u);
    EXPECT_EQ(Active()[0].count, 1);
    EXPECT_EQ(Active()[0].exposurePosition, 0);
    ASSERT_EQ(Inactive().size(), 1u);
    EXPECT_EQ(Inactive()[0].count, 2);
    EXPECT_FLOAT_EQ(Inactive()[0].exposurePosition, 0.6f);
    // Changes in the enclosure are saved at Low, while the first records of a new amoeba go out at
    // High.
    EXPECT_EQ(uploads.For("exposureinactive.dat").back().priority, UploadPriority::Low);
}

TEST_F(ExposureTest, PuttingTheSecondBallBackRevivesTheRememberedEntryLessItsDecay) {
    amoeba->states.SetStateValue("cur", 0);
    amoeba->states.SetStateValue("phy", 0);  // T 0: a day takes the position from 1 to 0
    playground->Add("item_redball");
    playground->Add("item_redball");
    playground->Remove("item_redball");
    // The count-2 entry was put away at position 0, so the position expected at the end can only
    // stem from this 0.9.
    Active()[0].exposurePosition = 0.9f;  // the fresh count-1 entry has worn off meanwhile
    game.AdvanceDeviceClock(engine::TimeSpan::FromHours(6));
    playground->Add("item_redball");
    ASSERT_EQ(Active().size(), 1u);
    EXPECT_EQ(Active()[0].count, 2);
    // Six hours are a quarter of the 86400 s that a full way back takes at T 0, hence 0.25 off and
    // 0.65 left. The inactive list ends empty, so the count-1 entry is not remembered in its turn.
    EXPECT_NEAR(Active()[0].exposurePosition, 0.9f - 0.25f, 1e-4);
    EXPECT_TRUE(Inactive().empty());
}

// The elapsed time is negative here. It has to count as none, since decay over a negative time
// would push the position up.
TEST_F(ExposureTest, AClockSetBackADayDecaysNothing) {
    playground->Add("item_redball");
    Active()[0].exposurePosition = 0.5f;
    playground->Remove("item_redball");
    game.AdvanceDeviceClock(engine::TimeSpan::FromDays(-1));
    playground->Add("item_redball");
    ASSERT_EQ(Active().size(), 1u);
    EXPECT_FLOAT_EQ(Active()[0].exposurePosition, 0.5f);
}

TEST_F(ExposureTest, LoadingWithTwoBallsPresentRestoresTheRememberedEntries) {
    Entry one = AmoebaExposure::NewEntry("item_redball", 1);
    one.exposurePosition = 0.3f;
    Entry two = AmoebaExposure::NewEntry("item_redball", 2);
    two.exposurePosition = 0.7f;
    Inactive() = {one, two};
    // The sku list is filled directly and each item is then handed to the component by the loop,
    // as on loading, where the items are already there.
    playground->skus = {"item_redball", "item_redball"};
    for (const std::string& sku : playground->skus) exposure->AddPlaygroundItem(sku, false);
    ASSERT_EQ(Active().size(), 1u);
    // Both remembered entries are used up, yet one active entry remains. It has the count of balls
    // present and the position of the count-2 entry, 0.7, not the 0.3 of the single ball.
    EXPECT_EQ(Active()[0].count, 2);
    EXPECT_FLOAT_EQ(Active()[0].exposurePosition, 0.7f);
    EXPECT_TRUE(Inactive().empty());
}

// An arriving item without a row adds no entry and causes no upload.
TEST_F(ExposureTest, ItemsWithoutARowChangeAndSaveNothing) {
    playground->Add("item_chair");
    EXPECT_TRUE(Active().empty());
    EXPECT_TRUE(uploads.entries.empty());
    // Leaving differs from arriving: both records are saved once even for a sku without a row.
    playground->Remove("item_chair");
    EXPECT_EQ(uploads.For("exposureactive.dat").size(), 1u);
    EXPECT_EQ(uploads.For("exposureinactive.dat").size(), 1u);
    // An entry written under another table is skipped by the update.
    Active().push_back(AmoebaExposure::NewEntry("item_gone", 1));
    EXPECT_TRUE(log.Contains("No exposure info available for sku: item_gone"));
    exposure->UpdateStates(5, 1);
    EXPECT_EQ(Active()[0].exposurePosition, 0);
}

TEST_F(ExposureTest, EveryFiveSecondsBoredomMovesByTheStimulation) {
    // Starting in the middle leaves boredom room to move either way, so the check below really
    // tells the direction.
    amoeba->states.SetStateValue("bor", 0.5f);
    amoeba->states.SetStateValue("cur", 0);
    amoeba->states.SetStateValue("cre", 0);  // neutral level 6 at Tc 0
    playground->Add("item_redball");
    // 5.2 s in steps of 0.1 s crosses the 5 s mark once and leaves some slack for rounding.
    game.Advance(5.2, 0.1f);
    // Too little stimulation: boredom rises.
    EXPECT_GT(amoeba->states.GetStateValue("bor"), 0.5f);
    EXPECT_GT(Active()[0].exposurePosition, 0);
    EXPECT_EQ(uploads.For("exposureactive.dat").back().priority, UploadPriority::Low);
}

TEST_F(ExposureTest, AtTheNeutralLevelBoredomStays) {
    amoeba->states.SetStateValue("cur", 0);
    amoeba->states.SetStateValue("phy", 0);
    amoeba->states.SetStateValue("bor", 0.5f);
    // The entry is planted directly, without the enclosure, so its position is exactly 0 when the
    // first update begins.
    Active() = {AmoebaExposure::NewEntry("item_redball", 1)};
    // One fresh ball at T 0 after 5 s: 0.3 worn by 5 / 172800 towards 0.15.
    const float s = 0.3f + (0.15f - 0.3f) * (5.0f / 172800.0f);
    // Both ends are equal, so the neutral level is s wherever the amoeba stands in the range. The
    // position moves before the contribution is taken: s is already worn by these 5 s, about
    // 0.299996.
    exposure->neutralContribution = Range::FloatRange(s, s);
    exposure->UpdateStates(5, 1);
    EXPECT_NEAR(amoeba->states.GetStateValue("bor"), 0.5f, 1e-5);
    // The ball still gives about 0.3, now three times the neutral level, so the direction
    // reverses.
    exposure->neutralContribution = Range::FloatRange(0.1f, 0.1f);
    exposure->UpdateStates(5, 1);
    EXPECT_LT(amoeba->states.GetStateValue("bor"), 0.5f);  // more than neutral lowers boredom
}

// The award grows with the days away less half a day: 72 h give 3 - 0.5 = 2.5. At 36 h there is
// still none, at 50 h there is.
TEST_F(ExposureTest, TimeAwayAndTheInactiveDayAward) {
    struct Case {
        double hours;
        bool awarded;
        float multiplier;
    };
    const Case cases[] = {
        {0, false, 0}, {20, false, 0}, {36, false, 0}, {50, true, 50.0f / 24 - 0.5f}, {72, true, 2.5f}};
    for (const Case& c : cases) {
        // Both states are reset for each case, otherwise the award of one case would add to the
        // next.
        amoeba->states.SetStateValue("drt", 0);
        amoeba->states.SetStateValue("moo", 1);
        amoeba->states.timeSinceLastSession = c.hours * 3600;
        exposure->UpdateStatesOnLoad();
        // Sensitivity and overshoot belong to this amoeba's genes, so the expected value is worked
        // out from them and not written as a constant.
        const auto& entry = amoeba->genetics.geneticsRawValues.amoebaStateValues->geneticEntries["drt"];
        const float expected =
            c.awarded ? 3 * entry.positiveSensitivity * 0.5f * 45 * c.multiplier * 0.01f : 0;
        // A long absence can ask for more than the state can hold: at sensitivity 1, 72 h would
        // give 3 x 0.5 x 45 x 2.5 x 0.01 = 1.6875. The state stops at 1 plus its overshoot.
        EXPECT_NEAR(amoeba->states.GetStateValue("drt"), std::min(expected, 1 + entry.overshoot), 1e-5)
            << c.hours;
        EXPECT_EQ(amoeba->states.GetStateValue("moo") < 1, c.awarded) << c.hours;
    }
    // The 72 h of the last case still stand, so an award would be due; cannotGrow alone holds it
    // back.
    amoeba->cannotGrow = true;
    amoeba->states.SetStateValue("moo", 1);
    exposure->UpdateStatesOnLoad();
    EXPECT_FLOAT_EQ(amoeba->states.GetStateValue("moo"), 1);
}

TEST_F(ExposureTest, NotSerialisedAmoebasAreNeitherUpdatedNorSaved) {
    amoeba->doNotSerialize = true;
    playground->Add("item_redball");
    // The arrival itself is not judged here; only the update that follows must stay without
    // uploads.
    uploads.entries.clear();
    exposure->UpdateStates(100, 1);
    // The entry exists, as items are still taken up, but 100 s of update leave its position at 0.
    EXPECT_EQ(Active()[0].exposurePosition, 0);
    EXPECT_TRUE(uploads.entries.empty());
}

// The whole road of time away: an amoeba saved, reloaded 50 h later on the test clock, gets its
// poo and its inactivity award, and its entries wait inactive until the enclosure's items return.
TEST_F(ExposureTest, AnAmoebaReloadedFiftyHoursLater) {
    playground->Add("item_poorobot");
    amoeba->states.SaveStates(UploadPriority::Low);
    exposure->SaveExposureData(true, true, UploadPriority::Low);
    // Saves may still be waiting, and the reload below reads the stored records, so they are
    // written out first.
    AmoebaFile::FlushPendingSaves();

    game.AdvanceDeviceClock(engine::TimeSpan::FromHours(50));
    auto& object = engine::GameObject::Create("Reloaded", &master->transform());
    // Kept inactive until the guid, the genes and all three components are in place.
    object.SetActive(false);
    auto& again = object.AddComponent<AmoebaStandIn>();
    // The same guid leads the new object to the records saved by the first one.
    again.guid = amoeba->guid;
    again.genetics = amoeba->genetics;
    auto& monitor = object.AddComponent<AmoebaMonitor>();
    auto& reloaded = object.AddComponent<AmoebaExposure>();
    object.SetActive(true);
    master->RegisterAmoebaController(again);
    // The states come first: they supply the time since the last session, which the exposure's
    // load turns into the award.
    again.states.LoadValuesForAmoeba(again);
    EXPECT_NEAR(again.states.TimeSinceLastSession(), 50 * 3600, 1);
    const float moodBefore = again.states.GetStateValue("moo");
    reloaded.LoadValuesForAmoeba(again);
    EXPECT_LT(again.states.GetStateValue("moo"), moodBefore);
    EXPECT_TRUE(reloaded.activeExposureData.itemExposureEntries.empty());
    ASSERT_EQ(reloaded.inactiveExposureData.itemExposureEntries.size(), 1u);
    // The entry was saved right after the robot arrived, at position 0. It has moved forward
    // because the robot counts as present during the time away; at T 0, 50 h of the 72 h for the
    // full way would be about 0.69.
    EXPECT_GT(reloaded.inactiveExposureData.itemExposureEntries[0].exposurePosition, 0.2f);
    monitor.UpdateAfterLoading();
    EXPECT_EQ(playground->pooMade, 2);
    // Loading leaves the entry inactive. Only this step, which starts the component, matches it
    // with the robot still in the enclosure.
    game.Step();  // the exposure component starts and takes up the poo robot again
    ASSERT_EQ(reloaded.activeExposureData.itemExposureEntries.size(), 1u);
    EXPECT_EQ(reloaded.activeExposureData.itemExposureEntries[0].sku, "item_poorobot");
}

}  // namespace
