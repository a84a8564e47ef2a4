/*
 * Checks the tutorial manager from building hint popups to keeping its record on disk. A hint goes
 * from its entry through the manager to a panel with rows, columns and buttons, and the tests read
 * widths, button order and reported events from that. The record holds two separate lists,
 * completed hints and hints that must be shown, and the number of queued uploads tells when it was
 * saved. Special hints, such as the new level and the legend, take their content from replaceable
 * link functions, which are set before the popup is shown.
 */
#include "base/ui/tutorial/tutorial_manager.h"

#include <gtest/gtest.h>

#include <set>

#include "base/shell/managers/asset_folder.h"
#include "base/ui/popup/info_button.h"
#include "base/ui/popup/info_column.h"
#include "base/ui/popup/info_image.h"
#include "base/ui/popup/info_multi_line_text.h"
#include "base/ui/popup/info_row.h"
#include "base/ui/popup/info_single_line_text.h"
#include "base/ui/tutorial/tutorial_popup_panel.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/layout_element.h"
#include "tutorial_scene.h"

namespace {

namespace ui = engine::ui;
using Entry = TutorialManager::TutorialEntry;

// On 1080 x 1920 the popup's contents have 42 pixels of padding left and right.
class TutorialManagerTest : public tutorial_scene::TutorialScene {
protected:
    // Without a picture a null sprite is passed, which selects the layout without an image column.
    // The result is null when the entry is not known.
    TutorialPopupPanel* Show(std::string_view entry, bool withPicture = false) {
        return manager->ShowTutorial(entry, parent->transform(), withPicture ? MakeSprite(64, 32) : nullptr);
    }
    // Tests index this list, so they depend on the search order: in the hint with two buttons the
    // left one comes first.
    static std::vector<InfoButton*> Buttons(TutorialPopupPanel& popup) {
        return popup.gameObject().GetComponentsInChildren<InfoButton>(true);
    }
    // The width is read from the column that holds the button, since the popup's width is divided
    // among columns.
    static float ColumnWidth(InfoButton& button) {
        return button.owningColumn()->layoutElement()->preferredWidth();
    }
};

TEST_F(TutorialManagerTest, StandardHintWithPictureIsExactlyItsWidth) {
    TutorialPopupPanel* popup = Show(Entry::PlaygroundFood, true);
    ASSERT_NE(popup, nullptr);
    // The layout has to be rebuilt here, because no frame has run since the popup was made and its
    // width is read next.
    popup->ForceRebuildLayout();
    const float W = 0.55f * 1080;
    // W is 594 pixels, and the padding on both sides adds 2 x 42, so the panel is 678 wide.
    EXPECT_NEAR(popup->PanelWidth(), W + 84, 0.01f);
    ASSERT_TRUE(popup->mainText);
    // With a picture the text takes 78 percent of the content width, leaving 22 percent beside it.
    EXPECT_NEAR(popup->mainText->widthFrac(), 0.55f * 0.78f, 1e-6f);
    std::vector<InfoButton*> buttons = Buttons(*popup);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->GetText(), "Buy Food");
    EXPECT_EQ(buttons[0]->buttonID, 1);
    EXPECT_EQ(buttons[1]->buttonID, 2);
    EXPECT_EQ(buttons[1]->horizontalAlignment(), InfoButton::HorizontalAlignment::Right);
    // The two buttons share the whole content width, 297 pixels each, not just the part under the
    // text.
    EXPECT_NEAR(ColumnWidth(*buttons[0]), W / 2, 0.01f);
}

TEST_F(TutorialManagerTest, FullHeightSpriteButtonsStandUnderTheText) {
    TutorialPopupPanel* popup = Show(Entry::PlaygroundGoodInteraction, true);
    std::vector<InfoButton*> buttons = Buttons(*popup);
    ASSERT_EQ(buttons.size(), 1u);
    // The button column is as wide as the text, 0.78 x 594 = 463.32 pixels, because the picture
    // takes the full height beside both.
    EXPECT_NEAR(ColumnWidth(*buttons[0]), 0.78f * 0.55f * 1080, 0.01f);
    // The button row lies inside the text column.
    EXPECT_EQ(buttons[0]->owningColumn()->owningRow()->owningColumn(), popup->mainText->owningColumn());
}

TEST_F(TutorialManagerTest, FullWidthSpriteWithoutPictureHasAFullWidthText) {
    TutorialPopupPanel* popup = Show(Entry::PlaygroundEyes);
    // With no picture to make room for, the text is not reduced to 78 percent.
    EXPECT_NEAR(popup->mainText->widthFrac(), 0.55f, 1e-6f);
    EXPECT_EQ(popup->gameObject().GetComponentsInChildren<InfoImage>(true).size(), 0u);
    EXPECT_EQ(popup->contents->transform().childCount(), 2);  // the text row and the button row
}

// What counts as the action button is decided by its place and not by its label: here "Hide"
// stands on the left, so pressing it reports an action with that label as the parameter.
TEST_F(TutorialManagerTest, ALeftHideIsTheActionButton) {
    int heard = 0;
    bool action = false;
    TutorialPopupPanel* popup = manager->ShowTutorial(
        Entry::PlaygroundButterfly, parent->transform(), nullptr, [&](InfoPopupPanel& p) {
            ++heard;
            // The callback receives the base panel type. The cast holds because the manager
            // creates tutorial panels.
            action = static_cast<TutorialPopupPanel&>(p).ActionPressed();
        });
    popup->SetPositionCenteredOnScreen(false);
    Buttons(*popup)[0]->button()->Press();
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(action);
    EXPECT_EQ(events, std::vector<std::string>{"TutorialActionButton ParameterItemId=Hide"});
}

// A hint that is closed by a touch outside gets no button row, and its event carries <N/A> because
// there is no label to report.
TEST_F(TutorialManagerTest, ClosedByATouchOutsideHasNoButton) {
    TutorialPopupPanel* popup = Show(Entry::PondPressNext);
    EXPECT_TRUE(Buttons(*popup).empty());
    // Only the text: no spacer under it.
    EXPECT_EQ(popup->mainText->owningColumn()->transform().childCount(), 1);
    popup->SetPositionCenteredOnScreen(false);
    game.Step();
    // The touch is in the corner of the view, away from the centred popup. Press and release fall
    // in separate frames, as with a real finger.
    script().TouchDown(0, {5, 5}).NextFrame().TouchUp(0);
    game.Step(3);
    EXPECT_EQ(events, std::vector<std::string>{"TutorialNextHideButton ParameterItemId=<N/A>"});
}

TEST_F(TutorialManagerTest, UnknownEntryLeavesNoPopup) {
    EXPECT_EQ(Show("NoSuchHint"), nullptr);
    EXPECT_TRUE(Logged("No tutorial entry data for NoSuchHint"));
    // The children are counted one frame later, so that a popup discarded during the call has left
    // the parent by then.
    game.Step();
    EXPECT_EQ(parent->transform().childCount(), 0);
}

// An inactive parent is only a logged complaint. The call still returns a popup, so callers cannot
// take a result as proof that the hint is visible.
TEST_F(TutorialManagerTest, AHiddenParentIsReportedButTheHintIsMade) {
    parent->SetActive(false);
    EXPECT_NE(Show(Entry::NoAmoebas), nullptr);
    EXPECT_TRUE(Logged("Should not show a tutorial panel when its parent is not active!"));
}

// One badge is written as "a new badge" and more as a number. The coins are left out at 0, take
// the singular at 1 and get a comma at the thousands.
TEST_F(TutorialManagerTest, NewLevelTexts) {
    EXPECT_EQ(TutorialManager::NewLevelText(1, 0),
              "The Redovovezuvod Ozadod Orozazorav has awarded you a new badge!");
    EXPECT_EQ(TutorialManager::NewLevelText(2, 1500),
              "The Redovovezuvod Ozadod Orozazorav has awarded you 2 new badges & 1,500 coins!");
    EXPECT_EQ(TutorialManager::NewLevelText(1, 1),
              "The Redovovezuvod Ozadod Orozazorav has awarded you a new badge & 1 coin!");
}

TEST_F(TutorialManagerTest, NewLevelPopupShowsTheBadgeAndClearsTheList) {
    int cleared = 0;
    // The manager asks these links while it builds the popup, so they must be in place before the
    // hint is shown.
    UiLinks::numberOfNewlyNotifiedBadges = [] { return 1; };
    UiLinks::newlyNotifiedBadgesCoins = [] { return 250; };
    UiLinks::lastNewlyNotifiedBadge = [] {
        return std::optional<UiLinks::Badge>(UiLinks::Badge{3, "Gardener", {}});
    };
    UiLinks::hasNextLevel = [] { return true; };
    UiLinks::nextLevelTitle = [] { return std::string("Florist"); };
    UiLinks::clearNewlyNotifiedBadgesList = [&] { ++cleared; };
    TutorialPopupPanel* popup = Show(Entry::ReachedNewLevel);
    std::vector<std::string> lines;
    for (auto* line : popup->gameObject().GetComponentsInChildren<InfoSingleLineText>(true))
        lines.push_back(line->text()->text());
    EXPECT_EQ(lines, (std::vector<std::string>{"Level 3 Owner: Gardener", "Next Level: Florist"}));
    // The list is cleared once by showing the popup; no button has been pressed yet.
    EXPECT_EQ(cleared, 1);
    ASSERT_EQ(Buttons(*popup).size(), 1u);
    EXPECT_EQ(Buttons(*popup)[0]->buttonID, 2);
    EXPECT_FALSE(popup->mainText);  // the catalogue is not read
}

TEST_F(TutorialManagerTest, NewLevelWithoutBadgesLogs) {
    Show(Entry::ReachedNewLevel);
    EXPECT_TRUE(Logged("No newly notified badges!"));
}

// At Medium the Low state is listed, while the High one and the one marked NeverShow are left out.
// "Follow" is a line of its own that does not come from the state list.
TEST_F(TutorialManagerTest, LegendListsTheStatesOfItsDetailLevelAndFollow) {
    UiLinks::stateInfo = [] {
        using L = UiLinks::DetailLevel;
        return std::vector<UiLinks::StateRow>{{"moo", "Mood", L::Low, {}},
                                              {"int", "Intelligence", L::High, {}},
                                              {"drt", "Dirtiness", L::NeverShow, {}}};
    };
    // The level has to be set before the hint is shown, since the lines are made at that moment.
    manager->statusBarLegendDetailLevel = UiLinks::DetailLevel::Medium;
    TutorialPopupPanel* popup = Show(Entry::PlaygroundSidebarLegend);
    std::vector<std::string> lines;
    for (auto* line : popup->gameObject().GetComponentsInChildren<InfoSingleLineText>(true))
        lines.push_back(line->text()->text());
    EXPECT_EQ(lines, (std::vector<std::string>{"Mood", "Follow"}));
    // Two lines, one spacing row between them, the last spacing row and the button row.
    EXPECT_EQ(popup->contents->transform().childCount(), 5);
    ASSERT_EQ(Buttons(*popup).size(), 1u);
    EXPECT_EQ(Buttons(*popup)[0]->GetText(), "Hide");
}

TEST_F(TutorialManagerTest, MarkCompleteLeavesTheMustShowListAndSavesOnlyOnChange) {
    manager->MarkRequiresDisplay(Entry::PlaygroundPoo);
    manager->MarkRequiresDisplay(Entry::PlaygroundPoo);
    // The second mark changes nothing and must not cause a save.
    EXPECT_EQ(SavesOfTheRecord(), 1);
    manager->MarkComplete(Entry::PlaygroundPoo);
    EXPECT_TRUE(manager->IsComplete(Entry::PlaygroundPoo));
    EXPECT_FALSE(manager->RequiresDisplay(Entry::PlaygroundPoo));
    // Completing a hint changes both lists but costs a single save, which brings the count from 1
    // to 2.
    EXPECT_EQ(SavesOfTheRecord(), 2);
    // These three calls ask for a state that already holds, so the count stays at 2.
    manager->MarkComplete(Entry::PlaygroundPoo);
    manager->MarkDoesNotRequireDisplay(Entry::PlaygroundPoo);
    manager->MarkIncomplete(Entry::PlaygroundFood);
    EXPECT_EQ(SavesOfTheRecord(), 2);

    // Complete already, and still to show: marking removes it from the list and saves.
    manager->MarkRequiresDisplay(Entry::PlaygroundPoo);
    // The hint was complete before, yet leaving the must-show list is a change by itself: marking
    // it was save 3 and this is save 4.
    manager->MarkComplete(Entry::PlaygroundPoo);
    EXPECT_FALSE(manager->RequiresDisplay(Entry::PlaygroundPoo));
    EXPECT_EQ(SavesOfTheRecord(), 4);
}

// The two names stand for the same id, so completing one completes the other, and renaming the id
// would detach existing records from it.
TEST_F(TutorialManagerTest, InitialTutorialIsTheHomeScreenHint) {
    EXPECT_EQ(Entry::InitialTutorial, "PlaygroundHomeScreen");
    manager->MarkComplete(Entry::InitialTutorial);
    EXPECT_TRUE(manager->IsComplete(Entry::PlaygroundHomeScreen));
}

TEST_F(TutorialManagerTest, ResetKeepsTheMustShowList) {
    manager->MarkComplete(Entry::PlaygroundEdit);
    manager->MarkRequiresDisplay(Entry::PlaygroundShop);
    // Only the completed hints are forgotten. A hint that still has to be shown stays on its list.
    manager->ResetAllTutorials();
    EXPECT_FALSE(manager->IsComplete(Entry::PlaygroundEdit));
    EXPECT_TRUE(manager->RequiresDisplay(Entry::PlaygroundShop));
}

TEST_F(TutorialManagerTest, TheRecordSurvivesAReload) {
    manager->MarkComplete(Entry::PlaygroundShop);
    manager->MarkRequiresDisplay(Entry::PlaygroundPictures);
    engine::DateTime setup = manager->tutorialsInfo.setupDate;
    // Saves are held back for a while, so the record must be forced onto the disk before another
    // manager can read it.
    AmoebaFile::FlushPendingSaves();
    // The first manager is removed at once, before the second is made. From here on the member
    // pointer must not be used, only the new reference.
    engine::DestroyImmediate(manager->gameObject());
    TutorialManager& again = MakeManager();
    EXPECT_TRUE(again.IsComplete(Entry::PlaygroundShop));
    EXPECT_TRUE(again.RequiresDisplay(Entry::PlaygroundPictures));
    // Equal ticks show that the setup date was read from the file and not taken anew at the second
    // start.
    EXPECT_EQ(again.tutorialsInfo.setupDate.Ticks(), setup.Ticks());
    EXPECT_GE(again.DaysSinceSetup(), 0.0);
}

TEST_F(TutorialManagerTest, ADamagedRecordGivesANewOne) {
    manager->MarkComplete(Entry::PlaygroundShop);
    AmoebaFile::FlushPendingSaves();  // the save is on the disk before it is damaged
    std::string path = AmoebaFile::CurrentRoot() + "/userinfo/tutorials.dat";
    // The three bytes replace the whole file. The manager must then start with an empty record and
    // must not fail on it.
    ASSERT_TRUE(engine::Files::WriteAllBytes(path, std::vector<uint8_t>{1, 2, 3}));
    engine::DestroyImmediate(manager->gameObject());
    TutorialManager& again = MakeManager();
    EXPECT_FALSE(again.IsComplete(Entry::PlaygroundShop));
    EXPECT_TRUE(again.tutorialsInfo.complete.empty());
}

TEST_F(TutorialManagerTest, SpacingInEngineTime) {
    manager->SetLastTutorialTimeToCurrent();
    EXPECT_FALSE(manager->HasElapsedSinceLastTutorialTime(1.0));
    // The extra 0.05 seconds keep the check clear of the exact limit.
    game.Advance(1.05);
    EXPECT_TRUE(manager->HasElapsedSinceLastTutorialTime(1.0));
    // At scale 0 engine time stands still, so advancing by two seconds does not count as elapsed
    // for the spacing between hints.
    engine::Time::setTimeScale(0);
    manager->SetLastTutorialTimeToCurrent();
    game.Advance(2.0);
    EXPECT_FALSE(manager->HasElapsedSinceLastTutorialTime(1.0));
    // The scale is shared by the whole engine and has to be put back, or later tests would run
    // with time stopped.
    engine::Time::setTimeScale(1);
}

TEST_F(TutorialManagerTest, ManagerLoadsWithWeightTenAndReportsMissingIcons) {
    EXPECT_FLOAT_EQ(manager->singletonLoadingWeight, 10);
    // Loading is finished during a frame, so the flag is read after one step.
    game.Step();
    EXPECT_TRUE(manager->isSingletonLoaded);
    // The manager of this scene does not read the asset folder, so the icon is bound to be missing
    // and is reported by name.
    EXPECT_TRUE(Logged("Missing icon food-pizza for tutorial PlaygroundFood"));
}

TEST_F(TutorialManagerTest, CatalogueHasItsFortyEightEntries) {
    auto catalogue = TutorialManager::Catalogue();
    EXPECT_EQ(catalogue.size(), 48u);
    // The catalogue keeps a fixed order, and the first and last ids pin it down.
    EXPECT_EQ(catalogue.front().first, "PondDragAmoebas");
    EXPECT_EQ(catalogue.back().first, "MicroscopeNoDeathsInstructions");
    std::set<std::string> icons;
    for (const auto& [id, entry] : catalogue)
        if (!entry.icon.empty()) icons.insert(entry.icon);
    // Entries may share an icon, so the set counts different names and not entries.
    EXPECT_EQ(icons.size(), 23u);
    EXPECT_EQ(manager->entries.at("PondPressNext").mainText, "Click “Next” to bring these babies home");
    EXPECT_NE(manager->entries.at("PlaygroundScanCodes").mainText.find(TutorialManager::webSiteAddress),
              std::string::npos);
    // The legend has no catalogue entry because its lines are built from the state list when it is
    // shown.
    EXPECT_EQ(manager->entries.count("PlaygroundSidebarLegend"), 0u);
}

// Reads the catalogue without the scene's manager, which has asset loading switched off. The asset
// folder must exist for this test.
TEST_F(TutorialManagerTest, EveryCatalogueIconIsAMadePicture) {
    ASSERT_FALSE(AssetFolder::Path().empty()) << "the build's asset step has not run";
    for (const auto& [id, entry] : TutorialManager::Catalogue()) {
        // An entry without an icon is allowed and has no picture to look for.
        if (entry.icon.empty()) continue;
        // An icon may lie in either folder; the store is tried only when the tutorial folder does
        // not have it.
        bool found = AssetFolder::LoadSprite("tutorial/" + entry.icon) ||
                     AssetFolder::LoadSprite("store/" + entry.icon);
        EXPECT_TRUE(found) << entry.icon << " of " << id;
    }
}

}  // namespace
