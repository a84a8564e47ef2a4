// The playground screen's start-up, frame step, modes, exit and upload group, over a real
// enclosure with its beds and real amoebas.

#include "amoeba_playground_fixture.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/date_time.h"

using engine::Guid;
using engine::TimeSpan;
using engine::Vector3;

namespace playground_test {
namespace {

// No launch fields are given, so start-up has no enclosure to load and takes the path that creates
// one.
TEST_F(PlaygroundTest, NothingToLoadMakesANewEnclosureAndPushesOneHighGroupWhenTheAmoebasAreReady) {
    AmoebaPlayground& p = MakePlayground();
    EXPECT_TRUE(p.createRandom);
    EXPECT_FALSE(p.enclosureGUID.IsEmpty());
    EXPECT_EQ(p.LiveAmoebas().size(), 2u);
    // The group opened at start-up, before the enclosure's records were saved; the amoebas were
    // built in the start-up frame, so it closed and pushed in that frame's step.
    const std::vector<std::string> expected = {"stop", "group High", "resume", "close group", "push High"};
    EXPECT_EQ(calls, expected);
    // The pictures are never completed here, so play is reached by way of the wait being given up.
    ASSERT_TRUE(StepUntilPlay());
    // Thirty further frames show that the group is neither opened nor pushed again once play is
    // running.
    game.Step(30);
    EXPECT_EQ(Count("group High"), 1);
    EXPECT_EQ(Count("push High"), 1);
    EXPECT_TRUE(AmoebaFile::EnclosureInfoExists(p.enclosureGUID));
}

TEST_F(PlaygroundTest, TheDailyVisitScoresOnceADayAndNeverWhenBabysitting) {
    Guid saved;
    {
        AmoebaPlayground& first = MakePlayground();
        ASSERT_TRUE(StepUntilPlay());
        saved = first.enclosureGUID;
        // Destroying the playground and flushing the pending saves puts the enclosure on disk,
        // where the rounds below load it by its id.
        engine::DestroyImmediate(first.gameObject());
        playground = nullptr;
        root = nullptr;
        AmoebaFile::FlushPendingSaves();
    }
    // Creating an enclosure is not a visit and scores nothing.
    EXPECT_EQ(ScoreCount("dailyenclosure"), 0);
    struct Case {
        const char* what;
        double daysLater;
        bool friends;
        int scores;
    };
    // The rounds depend on their order, since the clock advances add up: day 0, day 1, day 2. The
    // babysitting round therefore also falls on a new day, and its zero comes from
    // loadAsFriendAmoebas, not from a repeated date.
    const Case cases[] = {
        {"the same day", 0, false, 0}, {"the next day", 1, false, 1}, {"babysitting", 1, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for each round, so the count below belongs to that round's visit alone.
        scores.clear();
        game.AdvanceDeviceClock(TimeSpan::FromDays(c.daysLater));
        AmoebaPlayground& again = MakePlayground([&](AmoebaPlayground& p) {
            p.loadEnclosureGUID = saved;
            p.loadAsFriendAmoebas = c.friends;
        });
        EXPECT_EQ(again.enclosureGUID, saved);
        EXPECT_FALSE(again.createRandom);
        EXPECT_EQ(ScoreCount("dailyenclosure"), c.scores);
        ASSERT_TRUE(StepUntilPlay());
        engine::DestroyImmediate(again.gameObject());
        playground = nullptr;
        root = nullptr;
        AmoebaFile::FlushPendingSaves();
    }
}

TEST_F(PlaygroundTest, AnUnreadableEnclosureCountsAsMissingAndANewOneIsMade) {
    const Guid broken = Guid::NewGuid();
    const std::string folder = game.dataFolder().path() + "/p2/4242/enclosures/" + broken.ToString();
    ASSERT_TRUE(engine::Files::CreateDirectory(folder));
    // The file exists but its four bytes are no valid enclosure, so the failure comes from reading
    // it and not from an absent folder.
    ASSERT_TRUE(engine::Files::WriteAllBytes(folder + "/enclosure.dat", std::vector<uint8_t>{1, 2, 3, 4}));
    AmoebaPlayground& p = MakePlayground([&](AmoebaPlayground& pg) { pg.loadEnclosureGUID = broken; });
    EXPECT_TRUE(p.createRandom);
    EXPECT_NE(p.enclosureGUID, broken);
    EXPECT_FALSE(p.enclosureGUID.IsEmpty());
    EXPECT_EQ(p.LiveAmoebas().size(), 2u);
    // The failed load and the creation that follows share one upload group.
    EXPECT_EQ(Count("group High"), 1);
    EXPECT_GE(CountLogs("Could not load enclosure"), 1);
    EXPECT_TRUE(StepUntilPlay());
}

TEST_F(PlaygroundTest, TheFirstSettlingWaitsForThePicturesAndGivesUpAfterTenSeconds) {
    AmoebaPlayground& p = MakePlayground();
    // Two birth certificates and two portraits.
    EXPECT_EQ(p.offscreenImagesRemain, 4);
    // Three seconds with four pictures outstanding must not end the settling.
    game.Advance(3.0);
    EXPECT_TRUE(p.IsInEditMode());
    CompleteImages();
    // The callbacks lower the count directly, so it is 0 before another frame has run.
    EXPECT_EQ(p.offscreenImagesRemain, 0);
    EXPECT_TRUE(StepUntilPlay());
}

TEST_F(PlaygroundTest, PicturesThatNeverReportAreGivenUpAndAGoneMakerCountsAsDone) {
    AmoebaPlayground& p = MakePlayground();
    ASSERT_EQ(p.offscreenImagesRemain, 4);
    // This maker goes without running its callback. The playground finds that out in its next
    // frame and counts the picture as done, from 4 to 3.
    engine::DestroyImmediate(makers.front()->gameObject());
    game.Step();
    EXPECT_EQ(p.offscreenImagesRemain, 3);
    // Nine seconds are still within the limit. The further 1.5 make about 10.5, past ten seconds,
    // and the three remaining pictures are written off together.
    game.Advance(9.0);
    EXPECT_EQ(p.offscreenImagesRemain, 3);
    EXPECT_TRUE(p.IsInEditMode());
    game.Advance(1.5);
    EXPECT_EQ(p.offscreenImagesRemain, 0);
    EXPECT_GE(CountLogs("Gave up waiting"), 1);
    EXPECT_TRUE(StepUntilPlay());
}

TEST_F(PlaygroundTest, ClosingIsIgnoredWhileSettlingAndTheExitWaitsForBothPortraits) {
    AmoebaPlayground& p = MakePlayground();
    CompleteImages();
    ASSERT_TRUE(p.GetPlacement()->IsSettling());
    p.OnCloseButtonPressed();
    EXPECT_FALSE(p.exitPlaygroundWhenOffscreenImagesCompleted);
    ASSERT_TRUE(StepUntilPlay());
    // Finished makers stay in the list, so the portraits made for the exit are found from this
    // index on: with four from start-up, they are 4 and 5.
    const size_t before = makers.size();
    // Turns false when the playground is destroyed; after that p is a dangling reference and must
    // not be used.
    engine::Ref<AmoebaPlayground> alive(&p);
    p.OnCloseButtonPressed();
    EXPECT_EQ(p.currentCanvas, AmoebaPlayground::Canvases::SettlePlacement);
    ASSERT_EQ(makers.size(), before + 2);
    EXPECT_EQ(p.offscreenImagesRemain, 2);
    // The portraits are reported one at a time: with one still pending the playground must survive
    // the next frame, and after the second it destroys itself.
    makers[before]->saved();
    game.Step();
    EXPECT_TRUE(alive);
    makers[before + 1]->saved();
    game.Step();
    EXPECT_FALSE(alive);
    playground = nullptr;
    root = nullptr;
}

TEST_F(PlaygroundTest, APlaygroundDestroyedWithItsGroupOpenClosesIt) {
    AmoebaPlayground& p = MakePlayground();
    // Start-up has already opened and closed a group of its own; clearing the record leaves only
    // what follows to be counted.
    calls.clear();
    p.setPushToServerOnUpdate(true);
    // Setting the same value again must not open a second group.
    p.setPushToServerOnUpdate(true);
    EXPECT_EQ(Count("group High"), 1);
    engine::DestroyImmediate(p.gameObject());
    playground = nullptr;
    root = nullptr;
    EXPECT_EQ(Count("close group"), 1);
    EXPECT_EQ(Count("resume"), 1);
    // Destruction closes the group and lets pushes resume, but does not push by itself.
    EXPECT_EQ(Count("push High"), 0);
}

TEST_F(PlaygroundTest, EditModeCarriesTheAmoebasOnTheirBedsAndPlayRecentresThem) {
    AmoebaPlayground& p = MakePlayground();
    CompleteImages();
    ASSERT_TRUE(StepUntilPlay());
    p.OnEditButtonPressed();
    EXPECT_TRUE(p.IsInEditMode());
    EXPECT_EQ(p.currentCanvas, AmoebaPlayground::Canvases::EditMode);
    std::vector<PlaygroundItem*> beds = p.GetPlacement()->GetStartPositions();
    ASSERT_EQ(beds.size(), 2u);
    for (size_t i = 0; i < beds.size(); ++i) {
        auto* bed = dynamic_cast<BedItem*>(beds[i]);
        ASSERT_NE(bed, nullptr);
        // Beds and amoebas correspond by index: the bed at start position i carries live amoeba i.
        EXPECT_EQ(bed->amoeba.get(), p.LiveAmoebas()[i]);
        EXPECT_TRUE(p.LiveAmoebas()[i]->amoebaController()->paused);
    }
    // Done: the final settling, then play.
    p.OnEditButtonPressed();
    ASSERT_TRUE(StepUntilPlay());
    game.Step();
    for (size_t i = 0; i < beds.size(); ++i) {
        // The unchecked cast relies on the dynamic_cast in the first loop, whose assertion would
        // have ended the test for anything but a bed.
        EXPECT_EQ(static_cast<BedItem*>(beds[i])->amoeba.get(), nullptr);
        EXPECT_FALSE(p.LiveAmoebas()[i]->amoebaController()->paused);
    }
}

TEST_F(PlaygroundTest, ReEnabledWithAnItemWaitingForPlacementSettlesAgain) {
    AmoebaPlayground& p = MakePlayground();
    CompleteImages();
    ASSERT_TRUE(StepUntilPlay());
    // The round without a waiting item comes first and has to stay in play, so both rounds begin
    // from the same state.
    for (const bool waiting : {false, true}) {
        SCOPED_TRACE(waiting);
        p.centerOnLastPlacedItem = true;
        p.enabled() ? p.setEnabled(false) : void();
        // Changed while the playground is disabled, because enabling it is what examines the flag.
        p.GetEnclosure()->enclosureMetaData.requiresPlacement = waiting;
        p.setEnabled(true);
        // settlePlacement is decided during setEnabled itself, whereas the change to edit mode is
        // checked one frame later.
        EXPECT_EQ(p.settlePlacement, waiting);
        // The wish to centre on the last item survives only if an item is waiting; otherwise
        // enabling clears it.
        EXPECT_EQ(p.centerOnLastPlacedItem, waiting);
        game.Step();
        EXPECT_EQ(p.IsInEditMode(), waiting);
        ASSERT_TRUE(StepUntilPlay());
    }
}

TEST_F(PlaygroundTest, StencilBlocksAndBannerAdjustments) {
    AmoebaPlayground& p = MakePlayground();
    EXPECT_EQ(p.ReserveStencilLayerBlock(4), 0);
    // The result is the first layer of the reserved block: the first call took 0 to 3, so the next
    // block starts at 4.
    EXPECT_EQ(p.ReserveStencilLayerBlock(4), 4);
    p.AdjustedForBannerAds(0);
    EXPECT_EQ(p.adjustedForBannerAdsHeight, 0.0f);
    EXPECT_EQ(p.GetEnclosureMaker()->expandTop(), 0.0f);
}

TEST_F(PlaygroundTest, DisplayModeTurnsEveryCanvasOffButTheSettleCanvas) {
    AmoebaPlayground& p = MakePlayground();
    // The fixture's canvas objects have no Canvas component, so each gets one whose enabled state
    // can be read.
    for (auto& canvas : p.canvases) canvas->AddComponent<engine::ui::Canvas>();
    p.BrickDisplayModeChanged(true);
    // Compares the index with the enum value, so the order of canvases has to match the order of
    // Canvases.
    for (size_t i = 0; i < p.canvases.size(); ++i)
        EXPECT_EQ(p.canvases[i]->GetComponent<engine::ui::Canvas>()->enabled(),
                  i == size_t(AmoebaPlayground::Canvases::SettlePlacement));
    p.BrickDisplayModeChanged(false);
    for (auto& canvas : p.canvases) EXPECT_TRUE(canvas->GetComponent<engine::ui::Canvas>()->enabled());
}

}  // namespace
}  // namespace playground_test
