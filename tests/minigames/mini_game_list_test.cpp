// The mini games' list as the running game shows it: a game that joins it through its one entry
// has its button on the home screen's Games panel, clear of the others and of the bonus
// pachinko's, and launches from it; every game of the list has its leaderboards on the server.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "activities/minigames/mini_game_list.h"
#include "backend/leaderboard_service.h"
#include "base/shell/screens/screen_manager.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/text.h"
#include "game_run/game_run.h"
#include "game_run/visibility.h"
#include "mini_game_harness.h"
#include "test_mini_game.h"
#include "world/playground/amoeba_home_screen.h"

namespace {

using game_run::GameRun;
using MiniGame::MiniGameList;

AmoebaHomeScreen* Home() {
    return ScreenManager::Manager()->GetActiveScreen<AmoebaHomeScreen>(ScreenManager::ScreenGroup::Normal);
}

bool Meet(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

engine::Rect ScreenRect(engine::GameObject& object) {
    return engine::ui::RectTransformUtility::ScreenRect(engine::ui::RectTransform::Of(object));
}

TEST(MiniGameList, AGameRegisteredThroughItsOneEntryHasItsButtonOnTheGamesPanelAndLaunchesFromIt) {
    struct Unlisted {
        ~Unlisted() { MiniGameList::Remove(test_mini_game::listedGameId); }
    } unlisted;
    test_mini_game::RegisterListed();
    GameRun run;
    ASSERT_TRUE(minigame_run::StartAtHomeScreen(run));
    AmoebaHomeScreen* home = Home();
    ASSERT_TRUE(run.Play(minigame_run::TapOn(*home->miniGamesMainButton)));
    run.Frames(30);

    // The five games and the new one, top to bottom, each seen whole with its title legible.
    const std::vector<std::pair<int, std::string>> games = {{1, "Vevidi Zaru"},     {2, "Veri vad Uveduz"},
                                                            {3, "Dovora Rarezava"}, {4, "Zorev Oderudidu"},
                                                            {5, "Doduvavere"},      {6, "Coin Field"}};
    std::vector<engine::Rect> places;
    for (const auto& [id, title] : games) {
        engine::GameObject* button = home->MiniGameButtonOf(id);
        ASSERT_NE(button, nullptr) << title;
        EXPECT_TRUE(game_run::Seen(*button)) << title;
        auto* caption = button->GetComponentInChildren<engine::ui::Text>();
        ASSERT_NE(caption, nullptr) << title;
        EXPECT_EQ(caption->text(), title);
        EXPECT_TRUE(game_run::Legible(*caption)) << title;
        places.push_back(ScreenRect(*button));
    }
    places.push_back(ScreenRect(*home->redoPachinkoButton));
    EXPECT_TRUE(game_run::Seen(*home->redoPachinkoButton));
    for (size_t a = 0; a < places.size(); ++a) {
        if (a + 1 < places.size()) {
            EXPECT_GT(places[a].y, places[a + 1].y) << "row " << a << " above the next";
        }
        for (size_t b = a + 1; b < places.size(); ++b)
            EXPECT_FALSE(Meet(places[a], places[b])) << a << " and " << b;
    }

    // Its button launches it: its scene comes up with its manager under its number, and it leaves
    // back to the home screen.
    MiniGame::MiniGameManager* game = minigame_run::LaunchFromGamesPanel(run, test_mini_game::listedGameId);
    ASSERT_NE(game, nullptr) << "the game came up from its button";
    EXPECT_EQ(game->gameName, "Coin Field");
    EXPECT_TRUE(run.FramesUntil([] { return minigame_run::Shown("Easy Field"); }, 300)) << "its home screen";
    game->ExitGame();
    EXPECT_TRUE(minigame_run::WaitForExit(run, test_mini_game::listedGameId));
}

TEST(MiniGameList, EveryGameOfTheListHasItsLeaderboardsAndItsCoinsOnTheServer) {
    GameRun run;
    run.Start();
    run.Frames(2);
    const std::vector<std::string> names = {"StupidFish", "VeriVadUveduz", "InsectSquasher", "AlienOrganizer",
                                            "Doduvavere"};
    std::vector<std::string> listed;
    for (const MiniGame::MiniGameEntry& entry : MiniGameList::Entries()) listed.push_back(entry.name);
    EXPECT_EQ(listed, names) << "the program's start lists the five games in their order";
    const std::vector<std::string>& reasons = backend::LeaderboardService::CoinReasons();
    for (const std::string& name : listed) {
        EXPECT_EQ(backend::LeaderboardService::Rules().count(name), 1u) << name << "'s score events";
        EXPECT_NE(std::find(reasons.begin(), reasons.end(), name), reasons.end()) << name << "'s coins";
    }
}

}  // namespace
