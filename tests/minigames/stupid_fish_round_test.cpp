// Vevidi Zaru in the running game (tools/input_scripts/vevidi_zaru.txt): from the playground the
// side bar's Home button leads to the home screen, whose Games panel launches the game; its first
// round opens with the tutorial (a tap on the platform already raises a barrier there), then the
// countdown; the fish start together on a ring, taps raise barriers where they land (one beside
// the platform on its edge), the round ends when the level's three lives are lost, and the end
// screen's score is the one the backend stores.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../game/script_steps.h"
#include "activities/minigames/mini_game_dialogs.h"
#include "activities/minigames/mini_game_menu.h"
#include "activities/minigames/mini_game_tutorial.h"
#include "activities/minigames/stupidfish/ground_barrier.h"
#include "activities/minigames/stupidfish/stupid_fish.h"
#include "activities/minigames/stupidfish/stupid_fish_controller.h"
#include "activities/minigames/stupidfish/stupid_fish_game_manager.h"
#include "base/shell/screens/screen_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/text.h"
#include "game_run/game_run.h"
#include "game_run/visibility.h"
#include "mini_game_harness.h"
#include "world/playground/amoeba_home_screen.h"
#include "world/playground/amoeba_playground.h"

namespace {

using game_run::GameRun;
using minigame_run::MiniGameId;
using StupidFishGame::StupidFishController;
using State = StupidFishController::GameState;

AmoebaHomeScreen* Home() {
    ScreenManager* screens = ScreenManager::Manager();
    return screens ? screens->GetActiveScreen<AmoebaHomeScreen>(ScreenManager::ScreenGroup::Normal) : nullptr;
}

engine::Vector2 Flat(const engine::Vector3& v) {
    return engine::Vector2(v.x, v.y);
}

float Distance(engine::Vector2 a, engine::Vector2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

TEST(StupidFishRound, ARoundFromTheGamesPanelEndsOnTheEndScreenWithTheServersScore) {
    GameRun run;
    ASSERT_TRUE(minigame_run::StartAtHomeScreen(run));
    game_run::ScriptSteps steps("vevidi_zaru.txt", "# The home screen");
    ASSERT_TRUE(steps.PlayUpToAsWhole(run, "# The playground's side bar"));
    ASSERT_TRUE(run.FramesUntil(game_run::InPlay, 900)) << "the enclosure's row leads into its playground";
    run.Frames(60);
    ASSERT_TRUE(steps.PlayUpToAsWhole(run, "# The Games tab"));
    ASSERT_NE(Home(), nullptr);
    ASSERT_TRUE(Home()->gameObject().activeInHierarchy()) << "home again from the playground";
    ASSERT_TRUE(steps.PlayUpToAsWhole(run, "# Vevidi Zaru"));
    ASSERT_TRUE(Home()->MiniGameButtonOf(int(StupidFishGame::gameId))->activeInHierarchy())
        << "the Games panel is open";
    ASSERT_TRUE(steps.PlayUpToAsWhole(run, "# Easy"));
    ASSERT_TRUE(
        run.FramesUntil([] { return minigame_run::RunningGame(StupidFishGame::gameId) != nullptr; }, 600));
    MiniGame::MiniGameManager* game = minigame_run::RunningGame(StupidFishGame::gameId);
    ASSERT_NE(dynamic_cast<StupidFishGame::StupidFishGameManager*>(game), nullptr);
    auto* controller = dynamic_cast<StupidFishController*>(game->gameController.get());
    ASSERT_NE(controller, nullptr);
    auto* home = game->gameObject().GetComponentInChildren<MiniGame::MiniGameHomeScreen>(true);
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(
        run.FramesUntil([&] { return home->gameObject().activeInHierarchy() && !home->IsAnimating(); }, 600));

    EXPECT_TRUE(minigame_run::Shown("Vevidi Zaru"));
    for (const char* level : {"Easy", "Medium", "Hard", "Expert"})
        EXPECT_TRUE(minigame_run::Shown(level)) << level;

    // The first round: the tutorial, over an empty platform that already takes taps.
    ASSERT_TRUE(steps.PlayUpToAsWhole(run, "# A tap on the platform"));
    EXPECT_EQ(controller->currentState, State::Paused);
    EXPECT_TRUE(minigame_run::Shown(
        "Tap the platform to raise a barrier. Keep the fish from swimming off the edge!"));
    EXPECT_TRUE(controller->activeFish.empty());
    const engine::Vector2 platform = Flat(controller->groundCollider->transform().position());
    ASSERT_TRUE(steps.PlayUpToAsWhole(run, "# Play"));
    ASSERT_EQ(controller->activeBarriers.size(), 1u) << "a barrier while the tutorial shows";
    EXPECT_LT(Distance(Flat(controller->activeBarriers[0]->transform().position()),
                       platform + engine::Vector2(-2.5f, -1.5f)),
              0.05f);

    // Play: the countdown, the fish ring, then barriers at the taps, the last one on the right
    // edge at the tap's height.
    ASSERT_TRUE(steps.PlayUpToAsWhole(run, "# Barriers"));
    EXPECT_TRUE(game->HasSeenTutorial());
    EXPECT_EQ(controller->currentState, State::Playing);
    EXPECT_EQ(controller->lifeMarkers.size(), 3u);
    EXPECT_EQ(controller->activeFish.size() + controller->dyingFish.size(), 3u) << "the easy level's ring";

    // The round opened its menu: Pause stops the round's clock and the fish with it, and Resume
    // lets the round go on.
    MiniGame::MiniGameMenu* menu = controller->menu.get();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->menuButtonsExpanded) << "out for a while as the round starts";
    engine::ui::Button* pause = minigame_run::MenuButton(*menu, "Pause");
    ASSERT_NE(pause, nullptr);
    ASSERT_TRUE(run.Play(minigame_run::TapOn(pause->gameObject())));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(minigame_run::Shown("Resume"));
    EXPECT_EQ(controller->activeBarriers.size(), 0u) << "a tap on the menu raises no barrier";
    std::vector<engine::Vector2> fish;
    for (const auto& f : controller->activeFish) fish.push_back(Flat(f->transform().position()));
    run.Frames(60);
    for (size_t i = 0; i < fish.size() && i < controller->activeFish.size(); ++i)
        EXPECT_EQ(Flat(controller->activeFish[i]->transform().position()), fish[i]) << "fish " << i;
    ASSERT_TRUE(run.Play(minigame_run::TapOn(pause->gameObject())));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(minigame_run::Shown("Pause"));
    EXPECT_EQ(controller->currentState, State::Playing);
    ASSERT_TRUE(steps.PlayUpToAsWhole(run, "# The round's end"));
    ASSERT_FALSE(controller->activeBarriers.empty());
    EXPECT_LT(Distance(Flat(controller->activeBarriers.back()->transform().position()),
                       platform + engine::Vector2(4.0f, 0.0f)),
              0.05f)
        << "beside the platform: on its edge";

    // The end: three fish lost, the end screen with the round's score, the backend's copy.
    ASSERT_TRUE(steps.PlayToEnd(run));
    ASSERT_EQ(controller->currentState, State::GameEnded);
    EXPECT_EQ(controller->numberOfDeadFish, 3);
    auto* end = game->endScreen.get();
    ASSERT_NE(end, nullptr);
    ASSERT_TRUE(end->gameObject().activeInHierarchy());
    const int score = controller->CurrentScore();
    EXPECT_GE(score, 2) << "the barriers kept the fish on for more than four seconds";
    EXPECT_EQ(end->score, score);
    EXPECT_TRUE(minigame_run::Shown("Score: " + std::to_string(score)));
    EXPECT_TRUE(minigame_run::Shown("New Record!"));
    EXPECT_EQ(minigame_run::StoredRecord("StupidFish", "StupidFish.levelID.easy"), score);
    EXPECT_EQ(minigame_run::ServerScore(run, "StupidFish.levelID.easy"), score);
    game_run::KeepPictures(run, "vevidi_zaru");
}

// The round as the player sees it: the first coin shows on the platform (the game's camera looks
// at it) and is collected by a tap, the score reads whole, and the end screen's title and message
// stand apart.
TEST(StupidFishRound, ACoinIsSeenAndCollectedTheScoreIsLegibleAndTheEndScreenReadsClear) {
    GameRun run;
    ASSERT_TRUE(minigame_run::StartAtHomeScreen(run));
    MiniGame::MiniGameManager* game = minigame_run::LaunchFromGamesPanel(run, StupidFishGame::gameId);
    ASSERT_NE(game, nullptr);
    auto* controller = dynamic_cast<StupidFishController*>(game->gameController.get());
    ASSERT_NE(controller, nullptr);
    auto* home = game->gameObject().GetComponentInChildren<MiniGame::MiniGameHomeScreen>(true);
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(
        run.FramesUntil([&] { return home->gameObject().activeInHierarchy() && !home->IsAnimating(); }, 600));
    game_run::ScriptSteps steps("vevidi_zaru.txt", "# Easy");
    ASSERT_TRUE(steps.PlayUpToAsWhole(run, "# A tap on the platform"));
    // The tutorial's words whole inside their box.
    MiniGame::MiniGameTutorialScreen* tutorial = controller->tutorialScreen.get();
    ASSERT_NE(tutorial, nullptr);
    ASSERT_NE(tutorial->tutorialBox.get(), nullptr);
    ASSERT_NE(tutorial->tutorialBox->messageText.get(), nullptr);
    run.Frames(60);
    EXPECT_TRUE(game_run::Legible(*tutorial->tutorialBox->messageText));
    ASSERT_TRUE(steps.PlayUpToAsWhole(run, "# The round's end"));
    ASSERT_EQ(controller->currentState, State::Playing);

    MiniGame::MiniGameCoin* coin = minigame_run::WaitForCoin(run, *controller, 600);
    ASSERT_NE(coin, nullptr) << "a coin within ten seconds of the round";
    EXPECT_TRUE(game_run::Seen(coin->gameObject()));
    ASSERT_NE(controller->scoreText.get(), nullptr);
    EXPECT_TRUE(game_run::Legible(*controller->scoreText));
    minigame_run::SaveFrame(run, "vevidi_zaru_coin");
    ASSERT_TRUE(run.Play(minigame_run::TapOnWorld(*game->camera, coin->transform().position())));
    EXPECT_EQ(controller->coins, 1) << "the tap collected the coin";

    ASSERT_TRUE(run.FramesUntil([&] { return controller->currentState == State::GameEnded; }, 60 * 120));
    auto* end = game->endScreen.get();
    ASSERT_NE(end, nullptr);
    ASSERT_TRUE(
        run.FramesUntil([&] { return end->gameObject().activeInHierarchy() && !end->IsAnimating(); }, 600));
    EXPECT_TRUE(minigame_run::EndScreenClear(*end));
    game_run::KeepPictures(run, "vevidi_zaru_coin");
}

}  // namespace
