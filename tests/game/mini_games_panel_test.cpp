// The home screen's mini games in the running game: the Mini Games tab opens a panel with one
// button per game of the catalogue, and a game whose scene this build does not have yet answers
// its button with the launch dialog while the home screen stays.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "activities/minigames/mini_game_info_manager.h"
#include "base/shell/screens/screen_manager.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/text.h"
#include "game_run/game_run.h"
#include "world/playground/amoeba_home_screen.h"

namespace {

using game_run::GameRun;

std::string TapOn(engine::GameObject& object) {
    const engine::Rect box =
        engine::ui::RectTransformUtility::ScreenRect(engine::ui::RectTransform::Of(object));
    char text[96];
    std::snprintf(text, sizeof text, "down 0 %.4f %.4f\nwait 2\nup 0\nwait 20\n",
                  double((box.x + box.width / 2.0f) / 1280.0f),
                  double(1.0f - (box.y + box.height / 2.0f) / 720.0f));
    return text;
}

bool Shown(const std::string& words) {
    for (engine::ui::Text* text : engine::GameObject::FindObjectsOfType<engine::ui::Text>())
        if (text->text() == words && text->gameObject().activeInHierarchy()) return true;
    return false;
}

TEST(MiniGamesPanel, EachGameHasItsButtonAndTheInsectSquasherButtonLaunchesItsGame) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    run.Quit();
    run.Start();
    run.Frames(400);
    auto* home =
        ScreenManager::Manager()->GetActiveScreen<AmoebaHomeScreen>(ScreenManager::ScreenGroup::Normal);
    ASSERT_NE(home, nullptr);
    auto* catalogue = MiniGame::MiniGameInfoManager::Manager();
    ASSERT_NE(catalogue, nullptr);
    ASSERT_EQ(catalogue->miniGames.size(), 5u);
    EXPECT_EQ(catalogue->miniGames[1].gameName, "Veri vad Uveduz");
    EXPECT_TRUE(catalogue->miniGames[1].portrait);

    ASSERT_TRUE(run.Play(TapOn(*home->miniGamesMainButton)));
    run.Frames(2);
    ASSERT_TRUE(home->stupidFishButton->activeInHierarchy());
    for (const char* game :
         {"Vevidi Zaru", "Veri vad Uveduz", "Insect Squasher", "Zorev Oderudidu", "Doduvavere"})
        EXPECT_TRUE(Shown(game)) << game;

    // Every game is built: the Insect Squasher button loads Dovora Rarezava.
    ASSERT_TRUE(run.Play(TapOn(*home->insectSquasherButton)));
    run.Frames(2);
    EXPECT_FALSE(Shown("Sorry, we could not launch the mini game!"));
    EXPECT_TRUE(run.FramesUntil([] { return Shown("Dovora Rarezava"); }, 600)) << "its home screen comes";
}

}  // namespace
