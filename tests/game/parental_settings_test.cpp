// The parental settings as a parent meets them, behind the passcode from the home screen's
// Settings tab: every help button of the settings list shows its mark and opens its page; with
// "Disable Mini Games" switched on no way of the player's opens a mini game: the home screen's
// Mini Games button, its Games tab and panel are gone, and a start from a reminder brings none.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activities/minigames/insectsquasher/insect_squasher_scene.h"
#include "activities/minigames/mini_game_info_manager.h"
#include "activities/minigames/mini_game_manager.h"
#include "activities/minigames/stupidfish/stupid_fish_scene.h"
#include "activities/parental/parental_controls_lock_screen.h"
#include "activities/parental/parental_controls_manager.h"
#include "activities/parental/parental_controls_screen.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game_run/game_run.h"
#include "game_run/visibility.h"
#include "online_play.h"
#include "parental_gate.h"
#include "parental_on_backend.h"

namespace {

using namespace online_play;
using namespace parental_gate;

// A parent's passcode (123456) and address, kept as a set-up leaves them, then a new start on the
// home screen.
void StartWithParentalControls(GameRun& run, bool disableMiniGames) {
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    ParentalControlsSettings stored = game_run::SetUpByTheParent();
    stored.disableMiniGames = disableMiniGames;
    ASSERT_NO_FATAL_FAILURE(game_run::KeepParentalSettingsAndQuit(run, stored));
    run.Start();
    ASSERT_TRUE(run.FramesUntil([] { return HomeInFront() != nullptr; }, 1800)) << Stack();
    run.Frames(30);
}

// The settings screen through the Settings tab and its "Parental Controls" entry, each behind the
// passcode.
ParentalControlsScreen* OpenSettings(GameRun& run) {
    if (!run.Play(TapOn(HomeInFront()->settingsButton))) return nullptr;
    if (!ThroughTheGate<AmoebaHomeScreen>(run)) return nullptr;
    engine::Transform* entry = HomeInFront()->settingsPanel->transform().Find("Parental Controls");
    if (!entry || !run.Play(TapOnObject(*entry))) return nullptr;
    return ThroughTheGate<ParentalControlsScreen>(run);
}

// A mini game loading or running.
bool AnyMiniGame() {
    auto* games = MiniGame::MiniGameInfoManager::Manager();
    if (!games) return false;
    for (const auto& info : games->miniGames)
        if (info.isLoading || info.miniGameManager) return true;
    return false;
}

engine::ui::Text* CaptionOf(const engine::ui::Button& button) {
    return button.gameObject().GetComponentInChildren<engine::ui::Text>();
}

TEST(ParentalSettingsScreens, EveryHelpButtonIsSeenWithItsMarkAndOpensItsPage) {
    GameRun run;
    ASSERT_NO_FATAL_FAILURE(StartWithParentalControls(run, false));
    ParentalControlsScreen* settings = OpenSettings(run);
    ASSERT_NE(settings, nullptr) << Stack();
    run.Frames(5);

    const std::vector<std::string> titles = {"Enable/Disable Parental Controls",
                                             "Email Address",
                                             "Limit Play Time",
                                             "Disable Real-World Purchases",
                                             "Disable Log On/Off",
                                             "Disable Social Sharing",
                                             "Disable Insect Squashing",
                                             "Disable Rewarded Videos",
                                             "Disable Mini Games",
                                             "Microbe Deaths"};
    ASSERT_EQ(settings->helpButtons.size(), titles.size());
    for (size_t i = 0; i < titles.size(); ++i) {
        SCOPED_TRACE(titles[i]);
        engine::ui::Button& help = *settings->helpButtons[i];
        EXPECT_TRUE(game_run::Seen(help.gameObject()));
        engine::ui::Text* mark = CaptionOf(help);
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->text(), "?");
        EXPECT_TRUE(game_run::Legible(*mark));

        ASSERT_TRUE(run.Play(TapOn(settings->helpButtons[i]) + "wait 3\n"));
        auto* page = InFront<ParentalControlsHelpScreen>();
        ASSERT_NE(page, nullptr) << Stack();
        EXPECT_EQ(page->titleText->text(), titles[i]);
        EXPECT_TRUE(game_run::Legible(*page->titleText));
        EXPECT_TRUE(game_run::Legible(*page->instructionsText));
        ASSERT_TRUE(run.Play(TapOn(page->closeButton) + "wait 3\n"));
        ASSERT_EQ(InFront<ParentalControlsScreen>(), settings) << Stack();
    }

    // With the master switch off only its own entry stays, its help still marked.
    ASSERT_TRUE(run.Play(TapOn(settings->parentalControlsEnabledToggle) + "wait 3\n"));
    EXPECT_EQ(settings->parentalControlsEnabledText->text(), "Parental Controls Disabled");
    EXPECT_FALSE(settings->helpButtons[1]->gameObject().activeInHierarchy());
    EXPECT_TRUE(game_run::Seen(settings->helpButtons[0]->gameObject()));
    EXPECT_TRUE(game_run::Legible(*CaptionOf(*settings->helpButtons[0])));
}

TEST(DisableMiniGames, NoWayOfThePlayersOpensAMiniGame) {
    GameRun run;
    ASSERT_NO_FATAL_FAILURE(StartWithParentalControls(run, true));
    AmoebaHomeScreen* home = HomeInFront();
    EXPECT_FALSE(home->miniGamesMainButton->activeInHierarchy());
    EXPECT_FALSE(home->miniGamesButton->gameObject().activeInHierarchy());
    // A tap where the Games tab stood opens no panel of games.
    ASSERT_TRUE(run.Play(TapOn(home->miniGamesButton) + "wait 3\n"));
    EXPECT_FALSE(home->MiniGameButtonOf(int(StupidFishGame::gameId))->activeInHierarchy());
    EXPECT_FALSE(home->MiniGameButtonOf(int(InsectSquasherGame::gameId))->activeInHierarchy());
    EXPECT_FALSE(AnyMiniGame());
    const std::string enclosure = home->amoebasList->Rows().at(0)->enclosureGUID.ToString();

    // The parent switches the games on again: the button, the tab and the panel come back, seen.
    ParentalControlsScreen* settings = OpenSettings(run);
    ASSERT_NE(settings, nullptr) << Stack();
    ASSERT_TRUE(run.Play(TapOn(settings->disableMiniGamesToggle) + "wait 3\n"));
    EXPECT_FALSE(ParentalControlsManager::Manager()->ShouldDisableMiniGames());
    ASSERT_TRUE(run.Play(TapOn(settings->closeButton) + "wait 5\n"));
    home = HomeInFront();
    ASSERT_NE(home, nullptr) << Stack();
    EXPECT_TRUE(game_run::Seen(*home->miniGamesMainButton));
    EXPECT_TRUE(game_run::Seen(home->miniGamesButton->gameObject()));
    ASSERT_TRUE(run.Play(TapOn(home->miniGamesButton) + "wait 3\n"));
    EXPECT_TRUE(game_run::Seen(*home->MiniGameButtonOf(int(StupidFishGame::gameId))));

    // And off once more from the settings: gone again at once.
    settings = OpenSettings(run);
    ASSERT_NE(settings, nullptr) << Stack();
    ASSERT_TRUE(run.Play(TapOn(settings->disableMiniGamesToggle) + "wait 3\n"));
    ASSERT_TRUE(run.Play(TapOn(settings->closeButton) + "wait 5\n"));
    home = HomeInFront();
    ASSERT_NE(home, nullptr) << Stack();
    EXPECT_FALSE(home->miniGamesMainButton->activeInHierarchy());
    EXPECT_FALSE(home->miniGamesButton->gameObject().activeInHierarchy());
    EXPECT_FALSE(home->MiniGameButtonOf(int(StupidFishGame::gameId))->activeInHierarchy());

    // Started from a reminder into the playground: no game comes either.
    run.Quit();
    run.Start("screen=playground;enclosure=" + enclosure);
    ASSERT_TRUE(run.FramesUntil(InPlay, 1800)) << Stack();
    run.Frames(120);
    EXPECT_FALSE(AnyMiniGame());
}

}  // namespace
