// The privacy choice as the player makes it in the home screen's settings (the region screen, then
// the privacy screen for "Europe") and what it lets through: analytics events.

#include <gtest/gtest.h>

#include <string>

#include "activities/online/privacy_manager.h"
#include "activities/online/screens/privacy_settings_screen.h"
#include "activities/online/screens/region_settings_screen.h"
#include "base/ui/popup/info_button.h"
#include "base/ui/tutorial/tutorial_popup_panel.h"
#include "engine/core/files.h"
#include "engine/services/analytics/file_analytics.h"
#include "game_run/game_run.h"
#include "online_play.h"
#include "world/playground/amoeba_playground.h"

namespace {

using namespace online_play;
using game_run::PlaygroundInFront;

// How many lines of the analytics file name the event.
int EventLines(const std::string& event) {
    auto text = engine::Files::ReadAllText(engine::FileAnalytics::FilePath());
    // Without a readable file the count is 0, so a caller can take its starting count before
    // anything has been written.
    if (!text) return 0;
    int lines = 0;
    // The quotes are part of the search, so an event whose name merely begins or ends with this
    // one does not match.
    for (size_t at = text->find("\"" + event + "\""); at != std::string::npos;
         at = text->find("\"" + event + "\"", at + 1))
        ++lines;
    return lines;
}

int AllLines() {
    auto text = engine::Files::ReadAllText(engine::FileAnalytics::FilePath());
    if (!text) return 0;
    int lines = 0;
    // Counts line ends, so a last line without its newline is not included.
    for (char c : *text) lines += c == '\n';
    return lines;
}

// From the playground: Home, the Settings tab, "Privacy Settings"; then "Europe" in the region
// list, OK, and the privacy option `option` of the privacy screen, OK; back into the enclosure.
void ChooseEurope(GameRun& run, engine::Ref<engine::ui::Toggle> PrivacySettingsScreen::*option) {
    // A failed ASSERT leaves only this function, not the test that called it; callers therefore
    // check HasFatalFailure() before going on.
    ASSERT_TRUE(run.Play(TapOn(PlaygroundInFront()->homeButton)));
    ASSERT_TRUE(run.FramesUntil([] { return HomeInFront() != nullptr; }, 600)) << Stack();
    run.Frames(30);
    ASSERT_TRUE(run.Play(TapOn(HomeInFront()->settingsButton)));
    run.Frames(10);
    engine::Transform* entry = HomeInFront()->settingsPanel->transform().Find("Privacy Settings");
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(run.Play(TapOn(engine::ui::RectTransform::Of(entry->gameObject()))));
    RegionSettingsScreen* region = nullptr;
    ASSERT_TRUE(run.FramesUntil(
        [&] { return (region = dynamic_cast<RegionSettingsScreen*>(ScreenInFront())) != nullptr; }, 120))
        << Stack();
    run.Frames(5);
    ASSERT_TRUE(run.Play(TapOn(region->regionsDropdown)));
    run.Frames(5);
    // The open list's row that reads "Europe".
    engine::GameObject* europe = nullptr;
    // The search starts at the dropdown's parent, to take in the rows of the open list. Texts on
    // an object named "Label" are passed over, because on a second visit "Europe" is already
    // chosen and a caption can read the same as the row.
    engine::GameObject& around = region->regionsDropdown->transform().parent()->gameObject();
    for (engine::ui::Text* label : around.GetComponentsInChildren<engine::ui::Text>())
        if (label->text() == "Europe" && label->gameObject().name() != "Label") europe = &label->gameObject();
    ASSERT_NE(europe, nullptr);
    ASSERT_TRUE(run.Play(TapOn(engine::ui::RectTransform::Of(*europe))));
    // Confirms that the tap reached the row before OK is pressed; otherwise a missed tap would
    // show up only later, as a wrong privacy screen or type.
    ASSERT_EQ(region->SelectedRegion(), "Europe");
    ASSERT_TRUE(run.Play(TapOn(region->okButton)));
    PrivacySettingsScreen* privacy = nullptr;
    ASSERT_TRUE(run.FramesUntil(
        [&] { return (privacy = dynamic_cast<PrivacySettingsScreen*>(ScreenInFront())) != nullptr; }, 120))
        << Stack();
    run.Frames(5);
    // `option` is a pointer to member, so one path serves every toggle of the screen and the
    // caller names the one to tap.
    ASSERT_TRUE(run.Play(TapOn(privacy->*option)));
    ASSERT_TRUE(run.Play(TapOn(privacy->buttonOK)));
    ASSERT_TRUE(run.FramesUntil([] { return HomeInFront() != nullptr; }, 120)) << Stack();
    run.Frames(10);
    ASSERT_TRUE(run.Play(TapOn(HomeInFront()->amoebasListButton)));
    IntoTheEnclosure(run);
}

// The hint that shows next in the playground, closed by its hide button.
void HideTheNextHint(GameRun& run) {
    TutorialPopupPanel* hint = nullptr;
    ASSERT_TRUE(run.FramesUntil(
        [&] {
            AmoebaPlayground* playground = PlaygroundInFront();
            hint = playground ? playground->currentTutorialPanel.get() : nullptr;
            // Waits until the hint has stopped moving, so that the tap is aimed at a button at
            // rest. The playground may still be absent on early frames, which counts as no hint
            // yet.
            return hint && !hint->IsAnimating();
        },
        60 * 60))
        << Stack();
    InfoButton* hide = nullptr;
    // The hide button is known by its ID, 2, among the hint's info buttons.
    for (InfoButton* button : hint->gameObject().GetComponentsInChildren<InfoButton>())
        if (button->buttonID == 2) hide = button;
    ASSERT_NE(hide, nullptr) << hint->tutorialEntry;
    ASSERT_TRUE(run.Play(TapOn(engine::ui::RectTransform::Of(hide->button()->gameObject()))));
    run.Frames(5);
}

// Does the same thing, hiding a hint, under both choices in one game, so the difference in the
// analytics file comes from the choice. The refused case compares the whole file and the allowed
// case a single event.
TEST(PrivacyChoice, EssentialOnlyInEuropeWritesNoAnalyticsAndPersonalizedWritesTheEvent) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());

    ChooseEurope(run, &PrivacySettingsScreen::toggleEssential);
    if (HasFatalFailure()) return;
    EXPECT_EQ(PrivacyManager::Manager()->UserPrivacyType(), PrivacyType::Essential);
    // Taken after the choice is made, so lines written earlier, during the first pond or on the
    // way through the settings, do not count against it.
    const int before = AllLines();
    HideTheNextHint(run);
    if (HasFatalFailure()) return;
    // Gives a late write a second to reach the file before the count is compared.
    run.Frames(60);
    EXPECT_EQ(AllLines(), before) << "no analytics in Europe with \"Essential Only\"";

    ChooseEurope(run, &PrivacySettingsScreen::togglePersonalized);
    if (HasFatalFailure()) return;
    EXPECT_EQ(PrivacyManager::Manager()->UserPrivacyType(), PrivacyType::Personalized);
    // The expected count is relative, since the file may already hold this event; exactly one more
    // is required, so a doubled event fails too.
    const int hides = EventLines("TutorialNextHideButton");
    HideTheNextHint(run);
    if (HasFatalFailure()) return;
    EXPECT_EQ(EventLines("TutorialNextHideButton"), hides + 1);
}

}  // namespace
