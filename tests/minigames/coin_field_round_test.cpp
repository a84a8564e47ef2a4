// A mini game in the running game: from the home screen's Games panel a catalogue game's scene
// comes up (the small test game stands in for a game this build does not have yet) with its own
// home screen, one button per level with the player's record; a round plays from the countdown
// to the end screen with taps on the coins, the score goes to the device's record file and to the
// backend client's durable queue, the coins to the balance; a retried round without a coin ends
// sending nothing; the game returns to the home screen, and a second launch shows the record kept
// on the device.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "activities/economy/iap_manager.h"
#include "activities/minigames/mini_game_dialogs.h"
#include "activities/minigames/mini_game_round_pieces.h"
#include "base/online_events/brick_client_manager.h"
#include "base/shell/input/camera_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/text.h"
#include "game_run/game_run.h"
#include "mini_game_harness.h"
#include "test_mini_game.h"

namespace {

using game_run::GameRun;
using minigame_run::MiniGameId;

engine::GameObject* Find(MiniGame::MiniGameManager& game, const std::string& name) {
    for (engine::Transform* t : game.gameObject().GetComponentsInChildren<engine::Transform>(true))
        if (t->gameObject().name() == name) return &t->gameObject();
    return nullptr;
}

std::string TextOf(MiniGame::MiniGameManager& game, const std::string& name) {
    engine::GameObject* object = Find(game, name);
    auto* text = object ? object->GetComponentInChildren<engine::ui::Text>(true) : nullptr;
    return text ? text->text() : "<none>";
}

TEST(CoinFieldRound, ARoundFromTheGamesPanelEndsOnTheEndScreenWithTheScoreKeptAndSent) {
    GameRun run;
    ASSERT_TRUE(minigame_run::StartAtHomeScreen(run));
    // After the start's own registrations, which name the real game's scene.
    test_mini_game::Register("StupidFish", "InsectSquasher");
    const engine::Color homeBackground = CameraManager::main()->backgroundColor;
    const int coinsBefore = IAPManager::Manager()->NumberOfCoins();

    MiniGame::MiniGameManager* game = minigame_run::LaunchFromGamesPanel(run, StupidFishGame::gameId);
    ASSERT_NE(game, nullptr) << "the game's scene came up from the Games panel";
    auto* controller = dynamic_cast<test_mini_game::TestGameController*>(game->gameController.get());
    ASSERT_NE(controller, nullptr);
    run.Frames(10);
    EXPECT_EQ(CameraManager::main()->backgroundColor, engine::Color(0, 0, 0, 1))
        << "the main camera taken over";
    EXPECT_TRUE(minigame_run::Shown("Coin Field"));
    EXPECT_EQ(TextOf(*game, "LevelTitle0"), "Easy Field");
    EXPECT_TRUE(minigame_run::Shown("Hard Field"));
    EXPECT_EQ(TextOf(*game, "Record0"), "0") << "no record yet";

    // Level one: the home screen slides away, the countdown counts, the coins come.
    ASSERT_TRUE(run.Play(minigame_run::TapOn(*Find(*game, "LevelButton0"))));
    ASSERT_TRUE(run.FramesUntil([&] { return controller->playing; }, 200));
    EXPECT_EQ(TextOf(*game, "Countdown"), "GO!");
    run.Frames(20);
    EXPECT_EQ(controller->lifeMarkers.size(), 3u);
    for (const engine::Vector3& coin : controller->CoinPositions())
        ASSERT_TRUE(run.Play(minigame_run::TapOnWorld(*game->camera, coin)));
    ASSERT_TRUE(run.Play("key escape\nwait 1\n"));
    EXPECT_EQ(minigame_run::RunningGame(StupidFishGame::gameId), game) << "the back key rests during a round";
    EXPECT_EQ(controller->score, 30);
    EXPECT_EQ(controller->lifeMarkers.size(), 0u);

    // The round's end: the end screen, the score on the device and on its way to the backend.
    auto* end = game->endScreen.get();
    ASSERT_NE(end, nullptr);
    ASSERT_TRUE(run.FramesUntil([&] { return end->gameObject().activeInHierarchy(); }, 600));
    EXPECT_EQ(minigame_run::StoredRecord("InsectSquasher", "InsectSquasher.levelID.easy"), 30);
    EXPECT_EQ(IAPManager::Manager()->NumberOfCoins(), coinsBefore + 3);
    ASSERT_TRUE(run.FramesUntil([&] { return !end->IsAnimating(); }, 200));
    EXPECT_TRUE(minigame_run::Shown("New Record!"));
    EXPECT_TRUE(minigame_run::Shown("Score: 30"));
    EXPECT_TRUE(minigame_run::Shown("Coins: 3"));
    const std::string picture = minigame_run::SaveFrame(run, "minigames_end_screen");
    EXPECT_FALSE(picture.empty());
    if (const char* keep = std::getenv("ZINDELO_TEST_PICTURES"); keep && !picture.empty())
        std::filesystem::copy_file(picture, std::filesystem::path(keep) / "minigames_end_screen.png",
                                   std::filesystem::copy_options::overwrite_existing);

    // Retry: a round without a coin shows the end screen and sends nothing.
    const size_t queued = BrickClientManager::Manager()->durableCount();
    ASSERT_TRUE(run.Play(minigame_run::TapOn(*Find(*game, "RetryButton"))));
    ASSERT_TRUE(run.FramesUntil([&] { return controller->playing; }, 200));
    ASSERT_TRUE(run.FramesUntil([&] { return !controller->playing; }, 600));
    ASSERT_TRUE(run.FramesUntil([&] { return !end->IsAnimating(); }, 200));
    EXPECT_TRUE(minigame_run::Shown("Game Over!"));
    EXPECT_TRUE(minigame_run::Shown("Score: 0"));
    EXPECT_LE(BrickClientManager::Manager()->durableCount(), queued) << "score 0 and no coins: nothing sent";
    EXPECT_FALSE(minigame_run::ScoreEventQueued("InsectSquasher", "easy", 0));
    EXPECT_EQ(minigame_run::StoredRecord("InsectSquasher", "InsectSquasher.levelID.easy"), 30);
    EXPECT_EQ(minigame_run::ServerScore(run, "InsectSquasher.levelID.easy"), 30)
        << "the backend stored the first round's score";

    // Home, then the back key leaves the game.
    ASSERT_TRUE(run.Play(minigame_run::TapOn(*Find(*game, "EndButton"))));
    run.Frames(60);
    EXPECT_FALSE(end->gameObject().activeInHierarchy());
    EXPECT_EQ(TextOf(*game, "Record0"), "30");
    ASSERT_TRUE(run.Play("key escape\nwait 1\n"));
    ASSERT_TRUE(minigame_run::WaitForExit(run, StupidFishGame::gameId));
    EXPECT_EQ(CameraManager::main()->backgroundColor, homeBackground) << "the main camera given back";
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    // Again: the record comes from the device's file.
    game = minigame_run::LaunchFromGamesPanel(run, StupidFishGame::gameId);
    ASSERT_NE(game, nullptr);
    run.Frames(5);
    EXPECT_EQ(TextOf(*game, "Record0"), "30");
    EXPECT_TRUE(game->HasSeenTutorial()) << "the flag kept in the preferences";
    ASSERT_TRUE(run.Play("key escape\nwait 1\n"));
    ASSERT_TRUE(minigame_run::WaitForExit(run, StupidFishGame::gameId));
}

}  // namespace
