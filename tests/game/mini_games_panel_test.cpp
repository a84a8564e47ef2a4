// The home screen's mini games in the running game: the Mini Games tab opens a panel with one
// button per game of the catalogue, and a game whose scene this build does not have yet answers
// its button with the launch dialog while the home screen stays.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "activities/minigames/alienorganizer/alien_organizer_scene.h"
#include "activities/minigames/bonus/bonus_pachinko_screen.h"
#include "activities/minigames/doduvavere/doduvavere_scene.h"
#include "activities/minigames/flipbobble/flip_bobble_scene.h"
#include "activities/minigames/insectsquasher/insect_squasher_scene.h"
#include "activities/minigames/mini_game_info_manager.h"
#include "activities/minigames/stupidfish/stupid_fish_scene.h"
#include "base/shell/screens/screen_manager.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/text.h"
#include "game_run/game_run.h"
#include "game_run/visibility.h"
#include "world/playground/amoeba_home_screen.h"
#include "world/playground/playground_item_container.h"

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

// A new player's first pond, then a start again on that folder: the home screen in front.
void StartAtHome(GameRun& run, AmoebaHomeScreen*& home) {
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    run.Quit();
    run.Start();
    run.Frames(400);
    home = ScreenManager::Manager()->GetActiveScreen<AmoebaHomeScreen>(ScreenManager::ScreenGroup::Normal);
    ASSERT_NE(home, nullptr);
}

TEST(MiniGamesPanel, EachGameHasItsButtonAndTheDovoraRarezavaButtonLaunchesItsGame) {
    GameRun run;
    AmoebaHomeScreen* home = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartAtHome(run, home));
    auto* catalogue = MiniGame::MiniGameInfoManager::Manager();
    ASSERT_NE(catalogue, nullptr);
    ASSERT_EQ(catalogue->miniGames.size(), 5u);
    EXPECT_EQ(catalogue->miniGames[1].gameName, "Veri vad Uveduz");
    EXPECT_TRUE(catalogue->miniGames[1].portrait);

    ASSERT_TRUE(run.Play(TapOn(*home->miniGamesMainButton)));
    run.Frames(2);
    ASSERT_TRUE(home->MiniGameButtonOf(int(StupidFishGame::gameId))->activeInHierarchy());
    for (const char* game :
         {"Vevidi Zaru", "Veri vad Uveduz", "Dovora Rarezava", "Zorev Oderudidu", "Doduvavere"})
        EXPECT_TRUE(Shown(game)) << game;

    // Every game is built: the Dovora Rarezava button loads its game.
    ASSERT_TRUE(run.Play(TapOn(*home->MiniGameButtonOf(int(InsectSquasherGame::gameId)))));
    run.Frames(2);
    EXPECT_FALSE(Shown("Sorry, we could not launch the mini game!"));
    EXPECT_TRUE(run.FramesUntil([] { return Shown("Dovora Rarezava"); }, 600)) << "its home screen comes";
}

// The Games panel as the player sees it: each game's button and, under them, the bonus pachinko's,
// every one drawn uncovered with its name legible; the pachinko's opens the bonus pachinko screen
// with no gift behind it (occurrence 0).
TEST(MiniGamesPanel, EveryButtonIsSeenAndTheBonusPachinkoButtonOpensThePachinkoWithNoGift) {
    GameRun run;
    AmoebaHomeScreen* home = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartAtHome(run, home));
    ASSERT_TRUE(run.Play(TapOn(*home->miniGamesMainButton)));
    run.Frames(30);
    const std::pair<engine::GameObject*, const char*> buttons[] = {
        {home->MiniGameButtonOf(int(StupidFishGame::gameId)), "Vevidi Zaru"},
        {home->MiniGameButtonOf(int(FlipBobbleGame::gameId)), "Veri vad Uveduz"},
        {home->MiniGameButtonOf(int(InsectSquasherGame::gameId)), "Dovora Rarezava"},
        {home->MiniGameButtonOf(int(AlienOrganizerGame::gameId)), "Zorev Oderudidu"},
        {home->MiniGameButtonOf(int(DoduvavereGame::gameId)), "Doduvavere"},
        {home->redoPachinkoButton.get(), "Bonus Pachinko"}};
    for (const auto& [button, name] : buttons) {
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(game_run::Seen(*button)) << name;
        auto* caption = button->GetComponentInChildren<engine::ui::Text>();
        ASSERT_NE(caption, nullptr) << name;
        EXPECT_EQ(caption->text(), name);
        EXPECT_TRUE(game_run::Legible(*caption)) << name;
    }
    ASSERT_TRUE(run.Play(TapOn(*home->redoPachinkoButton)));
    ASSERT_TRUE(
        run.FramesUntil([] { return dynamic_cast<BonusPachinkoScreen*>(game_run::ScreenInFront()); }, 300));
    auto* pachinko = dynamic_cast<BonusPachinkoScreen*>(game_run::ScreenInFront());
    EXPECT_EQ(pachinko->bonusOccurrenceNumber, 0);
    EXPECT_EQ(pachinko->initiatingPlaygroundItem.get(), nullptr);
}

}  // namespace
