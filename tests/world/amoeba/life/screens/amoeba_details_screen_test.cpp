// The details screen: the copy in its vial, the four lines and the bars, the thumbnail strip and
// its layout, the empty-gallery text, renaming, a friend's amoeba, back, and the files it touches.

#include <any>
#include <string>
#include <vector>

#include "base/ui/popup/info_vertical_progress.h"
#include "screens_fixture.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/life/amoeba_traits.h"

namespace {

namespace ui = engine::ui;

// Opens the details screen on a saved amoeba and controls its gallery: galleryEntries sets how
// many entries the hook returns, and asked records whose gallery was requested.
class AmoebaDetailsTest : public screens_fixture::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        manager = &Manager({AmoebaDetailsScreen::TemplateName, ChangeAmoebaNameScreen::TemplateName});
        // Entry i is dated i minutes ahead of now, so the highest number is the newest. The hook
        // reads galleryEntries on each call, so a test can change the count while the screen is
        // open.
        AmoebaScreenLinks::mediaEntries = [this](const engine::Guid& guid) {
            asked.push_back(guid);
            std::vector<AmoebaScreenLinks::MediaEntryInfo> out;
            for (int i = 0; i < galleryEntries; ++i)
                out.push_back(
                    {std::any(i), engine::DateTime::Now() + engine::TimeSpan::FromMinutes(double(i))});
            return out;
        };
    }
    AmoebaMaker& Live(const std::string& name) {
        AmoebaMaker& amoeba = MakeAmoeba();
        amoeba.traits->traitsRawValues.name = name;
        // States and traits are written to disk because the display copy is loaded from the files
        // under this guid, not from the live object.
        amoeba.stateDynamics->SaveStates(UploadPriority::Low);
        AmoebaFile::AmoebaRecords records;
        records.guid = amoeba.guid;
        records.traits = &amoeba.traits->traitsRawValues;
        AmoebaFile::SaveAmoebaTraits(records, UploadPriority::Low);
        // Flushing before the list is cleared keeps these preparatory saves out of what the test
        // later counts as uploads.
        AmoebaFile::FlushPendingSaves();
        uploads.entries.clear();
        return amoeba;
    }
    AmoebaDetailsScreen* Open(AmoebaMaker* amoeba, bool fromScratch = true) {
        auto* screen =
            manager->CreateActiveScreen<AmoebaDetailsScreen>(ScreenManager::ScreenGroup::Normal, true);
        EXPECT_NE(screen, nullptr);
        // Set after the screen is created but before the first step, in time for the screen's
        // first frames to pick it up.
        screen->amoeba = amoeba;
        screen->alwaysCreateDisplayAmoebaFromScratch = fromScratch;
        // Several frames give the screen time to start and the amoeba time to be built and placed
        // in the vial.
        game.Step(4);
        return screen;
    }
    std::vector<std::string> Captions(AmoebaDetailsScreen& screen) {
        std::vector<std::string> out;
        for (auto& slot : screen.mediaEntries)
            if (slot->gameObject().activeSelf()) out.push_back(slot->HasEntry() ? "entry" : slot->Text());
        return out;
    }
    void SizeStrip(AmoebaDetailsScreen& screen, float w, float h) {
        auto& rt = ui::RectTransform::Of(screen.mediaEntriesLayout->gameObject());
        // With both anchors on the same point, sizeDelta is the strip's actual size and does not
        // depend on its parent.
        rt.setAnchorMin({0.5f, 0.5f});
        rt.setAnchorMax({0.5f, 0.5f});
        rt.setSizeDelta({w, h});
    }
    ScreenManager* manager = nullptr;
    int galleryEntries = 0;
    std::vector<engine::Guid> asked;
};

TEST_F(AmoebaDetailsTest, ACopyOfTheLiveAmoebaSitsInTheVialWithItsLinesAndBars) {
    AmoebaMaker& live = Live("Ann");
    auto* screen = Open(&live);
    AmoebaMaker* copy = screen->displayAmoeba.get();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &live);
    // After opening, the screen no longer holds the live amoeba in this field: originalAmoeba
    // keeps it and displayAmoeba holds the copy.
    EXPECT_EQ(screen->amoeba.get(), nullptr);
    EXPECT_EQ(screen->originalAmoeba.get(), &live);
    EXPECT_TRUE(copy->IsDisplayAmoeba());
    EXPECT_EQ(copy->loadFromGUID, live.guid);
    EXPECT_TRUE(screen->amoebaPlaced);
    EXPECT_EQ(copy->transform().parent(), screen->vial->amoebaContainer.get());
    // The live amoeba must stay in its enclosure; only the copy goes into the vial.
    EXPECT_EQ(live.transform().parent(), &enclosure->transform());
    EXPECT_EQ(screen->screenTitle->text(), "Ann");
    const char* prefixes[] = {"Age: ", "Weight: ", "Length: ", "Gender: "};
    ASSERT_EQ(screen->textEntries.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const std::string line = screen->textEntries[size_t(i)]->text();
        // rfind with position 0 can match only at the start, so this checks the prefix and leaves
        // the measured value open.
        EXPECT_EQ(line.rfind(prefixes[i], 0), 0u) << line;
    }
    EXPECT_EQ(screen->barEntriesLayout->gameObject().GetComponentsInChildren<InfoVerticalProgress>().size(),
              4u);
    ASSERT_TRUE(screen->noMediaText->gameObject().activeSelf());
    const std::string text = screen->noMediaText->text();
    EXPECT_EQ(text.rfind("Once Ann starts creating media they will show up here.\n", 0), 0u) << text;
    // The text uses a pronoun as well as the name, and this amoeba is expected to get the female
    // one.
    EXPECT_NE(text.find(" her "), std::string::npos) << text;
    // Without this check the loop below would pass even if the gallery had never been asked for.
    ASSERT_FALSE(asked.empty());
    for (const engine::Guid& guid : asked) EXPECT_EQ(guid, live.guid);
    EXPECT_GT(screen->vial->WorldRadius(), 1.0f);
}

TEST_F(AmoebaDetailsTest, AnEmptyGuidShowsTheGenericTitleAndNoLines) {
    // With no amoeba there is nothing to load, so the screen must still open, with its line
    // objects switched off.
    auto* screen = Open(nullptr);
    EXPECT_EQ(screen->screenTitle->text(), "Amoeba Details");
    for (auto& line : screen->textEntries) EXPECT_FALSE(line->gameObject().activeSelf());
}

TEST_F(AmoebaDetailsTest, SixEntriesGiveFourThumbnailsAndMoreFiveGiveFive) {
    AmoebaMaker& live = Live("Ann");
    // One more than the five slots hold, so the last slot becomes the button and four thumbnails
    // remain. The entries are numbered 0 to 5, and 5, the newest, must come first.
    galleryEntries = 6;
    auto* screen = Open(&live);
    // Wide enough for all five slots, so only the number of entries decides the outcome.
    SizeStrip(*screen, 1000, 100);
    game.Step();
    screen->RepopulateMediaEntries();
    EXPECT_TRUE(screen->hasMoreButton);
    EXPECT_EQ(screen->numberOfUsedMediaEntries, 4);
    EXPECT_EQ(Captions(*screen), (std::vector<std::string>{"entry", "entry", "entry", "entry", "More..."}));
    // Newest first.
    EXPECT_EQ(std::any_cast<int>(screen->mediaEntries[0]->entry), 5);
    EXPECT_FALSE(screen->noMediaText->gameObject().activeSelf());

    // Exactly five fit without the button. Filling the same strip again also shows that the flag
    // and the old caption are cleared.
    galleryEntries = 5;
    screen->RepopulateMediaEntries();
    EXPECT_FALSE(screen->hasMoreButton);
    EXPECT_EQ(Captions(*screen), (std::vector<std::string>(5, "entry")));
}

TEST_F(AmoebaDetailsTest, ANarrowStripDropsSlotsAndCentresTheLast) {
    AmoebaMaker& live = Live("Ann");
    galleryEntries = 5;
    auto* screen = Open(&live);
    // 1080 px wide screen: minimum spacing 21.09, maximum 42.19.
    SizeStrip(*screen, 250, 100);
    game.Step();
    screen->RepopulateMediaEntries();
    EXPECT_EQ(Captions(*screen).size(), 2u);
    EXPECT_NEAR(screen->mediaEntriesLayout->spacing, 42.1875f, 1e-3f);
    EXPECT_EQ(screen->mediaEntriesLayout->padding.left, 3);

    // Only one slot fits, so there is no gap to set, and the 50 left over is split into 25 on each
    // side.
    SizeStrip(*screen, 150, 100);
    game.Step();
    screen->RepopulateMediaEntries();
    EXPECT_EQ(Captions(*screen).size(), 1u);
    EXPECT_FLOAT_EQ(screen->mediaEntriesLayout->spacing, 0.0f);
    EXPECT_EQ(screen->mediaEntriesLayout->padding.left, 25);
    EXPECT_EQ(screen->mediaEntriesLayout->padding.right, 25);
}

TEST_F(AmoebaDetailsTest, BarsShrinkUntilTheyFit) {
    // Four bars of 162 with three gaps of 93.925 take about 930 of the 1000.
    const auto four = AmoebaDetailsScreen::BarWidthAndSpacing(4, 1000);
    EXPECT_NEAR(four.first, 162.0f, 1e-3f);
    EXPECT_NEAR(four.second, 93.925f, 1e-3f);
    // At the size used for four, nine bars and eight gaps would need about 2209. Shrunk, they take
    // 697.4 plus 240.9, about 938, with the gaps reduced more strongly than the bars.
    const auto nine = AmoebaDetailsScreen::BarWidthAndSpacing(9, 1000);
    EXPECT_NEAR(nine.first, 77.4841f, 1e-3f);
    EXPECT_NEAR(nine.second, 30.1102f, 1e-3f);
}

TEST_F(AmoebaDetailsTest, ARenameChangesTheTitleAndTheEmptyGalleryText) {
    AmoebaMaker& live = Live("Ann");
    auto* screen = Open(&live);
    screen->ShowChangeNameScreen();
    game.Step();
    auto* rename = manager->GetActiveScreen<ChangeAmoebaNameScreen>(ScreenManager::ScreenGroup::Normal);
    ASSERT_NE(rename, nullptr);
    // The rename works on the amoeba shown, here the copy, not on the live one.
    EXPECT_EQ(rename->selectedAmoeba(), screen->displayAmoeba.get());
    rename->nameInput->setText("Zoe");
    rename->OnOKButtonPressed();
    game.Step();
    EXPECT_EQ(screen->screenTitle->text(), "Zoe");
    EXPECT_EQ(screen->noMediaText->text().rfind("Once Zoe starts", 0), 0u);
    // The copy shares the live amoeba's guid, so the new name must be found in the live amoeba's
    // own traits file.
    EXPECT_EQ(AmoebaFile::LoadAmoebaTraits(live.guid)->name, "Zoe");
}

TEST_F(AmoebaDetailsTest, AFriendsAmoebaHasNoRenameButton) {
    AmoebaMaker& live = Live("Ann");
    // Set before opening, so the flag is already there when the screen decides about the button.
    live.isFriendAmoeba = true;
    auto* screen = Open(&live);
    EXPECT_FALSE(screen->changeNameButton->gameObject().activeSelf());
}

TEST_F(AmoebaDetailsTest, BackReturnsALiveAmoebaShownItselfToItsPlaceUnpaused) {
    AmoebaMaker& live = Live("Ann");
    // Taken before the screen moves the amoeba into the vial, to compare with where it ends up
    // after going back.
    const engine::Vector3 before = live.GetAmoebaWorldCenterPosition(false);
    // Passing false shows the live amoeba itself instead of a copy, so the screen has to pause it,
    // move it and later undo both.
    auto* screen = Open(&live, false);
    EXPECT_EQ(screen->displayAmoeba.get(), &live);
    EXPECT_EQ(live.transform().parent(), screen->vial->amoebaContainer.get());
    EXPECT_TRUE(live.amoebaController()->paused);
    PressBack();
    game.Step();
    EXPECT_EQ(live.transform().parent(), &enclosure->transform());
    EXPECT_FALSE(live.amoebaController()->paused);
    const engine::Vector3 after = live.GetAmoebaWorldCenterPosition(false);
    // A small tolerance, since the amoeba is running again for a frame before it is measured.
    EXPECT_NEAR(after.x, before.x, 0.05f);
    EXPECT_NEAR(after.y, before.y, 0.05f);
    EXPECT_EQ(manager->NumActiveScreen(ScreenManager::ScreenGroup::Normal), 1);
}

TEST_F(AmoebaDetailsTest, OpeningAndClosingWritesOnlyTheStates) {
    AmoebaMaker& live = Live("Ann");
    auto* screen = Open(&live);
    // Extra frames give any save triggered by showing the copy time to be queued.
    game.Step(10);
    screen->OnBackButtonPressed();
    game.Step(3);
    // Turns queued saves into recorded uploads, so that a late write of another file cannot go
    // unnoticed.
    AmoebaFile::FlushPendingSaves();
    // Makes sure something was written, as the loop below would pass on an empty list.
    ASSERT_FALSE(uploads.entries.empty());
    for (const auto& e : uploads.entries) EXPECT_EQ(e.fileName, "states.dat") << e.guidDirectory;
}

}  // namespace
