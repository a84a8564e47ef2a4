// Dovora Rarezava in the running game (tools/input_scripts/dovora.txt): the home screen's Games
// panel holds the Dovora Rarezava button, which launches the game; its first round opens with the
// tutorial, Play swaps in the easy field and counts down, taps at the crawling insects squash them
// while the waves come faster, and once a wave leaves five alive the end screen shows the score
// the device and the backend keep.

#include <gtest/gtest.h>

#include <string>

#include "../game/script_steps.h"
#include "activities/minigames/insectsquasher/insect_squasher_controller.h"
#include "activities/minigames/insectsquasher/insect_squasher_field.h"
#include "activities/minigames/insectsquasher/insect_squasher_game_manager.h"
#include "activities/minigames/mini_game_dialogs.h"
#include "activities/minigames/mini_game_round_pieces.h"
#include "activities/toys/aquarium/snail/snail_item.h"
#include "activities/toys/wildlife/insect_item.h"
#include "base/shell/screens/screen_manager.h"
#include "engine/core/game_object.h"
#include "game_run/game_run.h"
#include "game_run/visibility.h"
#include "mini_game_harness.h"
#include "world/playground/amoeba_home_screen.h"

namespace {

using game_run::GameRun;
using InsectSquasherGame::InsectSquasherController;
using minigame_run::MiniGameId;
using State = InsectSquasherController::GameState;

AmoebaHomeScreen* Home() {
    ScreenManager* screens = ScreenManager::Manager();
    return screens ? screens->GetActiveScreen<AmoebaHomeScreen>(ScreenManager::ScreenGroup::Normal) : nullptr;
}

TEST(DovoraRound, ARoundFromTheDovoraRarezavaButtonEndsOnTheEndScreenWithTheServersScore) {
    GameRun run;
    ASSERT_TRUE(minigame_run::StartAtHomeScreen(run));
    game_run::ScriptSteps steps("dovora.txt", "# The home screen's Games button");
    ASSERT_TRUE(steps.PlayUpToAsWhole(run, "# The Dovora Rarezava button"));
    ASSERT_NE(Home(), nullptr);
    ASSERT_TRUE(Home()->MiniGameButtonOf(int(InsectSquasherGame::gameId))->activeInHierarchy())
        << "the Games panel is open";
    ASSERT_TRUE(steps.PlayUpToAsWhole(run, "# Easy"));
    MiniGame::MiniGameManager* game = minigame_run::RunningGame(InsectSquasherGame::gameId);
    ASSERT_NE(game, nullptr) << "the button launches the game's own scene";
    auto* manager = dynamic_cast<InsectSquasherGame::InsectSquasherGameManager*>(game);
    ASSERT_NE(manager, nullptr);
    auto* controller = dynamic_cast<InsectSquasherController*>(game->gameController.get());
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(minigame_run::Shown("Dovora Rarezava"));
    for (const char* level : {"Easy", "Medium", "Hard"}) EXPECT_TRUE(minigame_run::Shown(level)) << level;
    EXPECT_EQ(controller->gameState, State::Paused);
    InsectSquasherGame::InsectSquasherField* easy = manager->GetInsectSquasherLevelInfo(0)->field.get();
    ASSERT_NE(easy, nullptr);
    EXPECT_TRUE(easy->gameObject().activeInHierarchy())
        << "the first level's field shows behind the home screen";

    // The tutorial: one step, no insects yet.
    ASSERT_TRUE(steps.PlayUpToAsWhole(run, "# Play"));
    EXPECT_EQ(controller->gameState, State::Tutorial);
    EXPECT_TRUE(
        minigame_run::Shown("Tap the insects to squash them. Don't let too many crawl about the field!"));
    EXPECT_TRUE(controller->aliveInsects.empty());

    // Play: the field is swapped in, the countdown runs, the first insect comes with the round.
    ASSERT_TRUE(steps.PlayUpToAsWhole(run, "# The round"));
    EXPECT_TRUE(game->HasSeenTutorial());
    ASSERT_EQ(controller->gameState, State::Playing);
    EXPECT_FALSE(controller->aliveInsects.empty());
    EXPECT_FALSE(controller->countdown->gameObject().activeSelf()) << "GO! goes half a second into play";
    int snails = 0;
    for (const auto& item : easy->fieldItems)
        if (item.object->GetComponent<SnailItem>()) {
            ++snails;
            EXPECT_TRUE(item.object->activeSelf()) << "the swap woke the snails again";
        }
    EXPECT_EQ(snails, 2);
    EXPECT_EQ(controller->LivesRemaining() + int(controller->aliveInsects.size()), 5);
    EXPECT_EQ(controller->lifeMarkers.size(), size_t(controller->LivesRemaining()));

    // The end: a wave left five insects alive.
    ASSERT_TRUE(steps.PlayToEnd(run));
    ASSERT_EQ(controller->gameState, State::GameEnded);
    EXPECT_EQ(controller->LivesRemaining(), 0);
    auto* end = game->endScreen.get();
    ASSERT_NE(end, nullptr);
    ASSERT_TRUE(end->gameObject().activeInHierarchy());
    const int score = controller->CurrentScore();
    EXPECT_GE(score, 3) << "the taps squashed insects";
    EXPECT_EQ(end->score, score);
    EXPECT_TRUE(minigame_run::Shown("Score: " + std::to_string(score)));
    EXPECT_EQ(minigame_run::StoredRecord("InsectSquasher", "InsectSquasher.levelID.easy"), score);
    EXPECT_EQ(minigame_run::ServerScore(run, "InsectSquasher.levelID.easy"), score);
    game_run::KeepPictures(run, "dovora");
}

// A first round in which the player squashes nothing: a coin shows on the field and its tap
// collects it, the score reads whole, and the end screen's message (no insect squashed, so the
// record of none is missed by a point) stands clear of its title.
TEST(DovoraRound, ACoinIsSeenAndCollectedAndTheEndScreensMessageStandsClearOfItsTitle) {
    GameRun run;
    ASSERT_TRUE(minigame_run::StartAtHomeScreen(run));
    game_run::ScriptSteps steps("dovora.txt", "# The home screen's Games button");
    ASSERT_TRUE(steps.PlayUpToAsWhole(run, "# The round"));
    MiniGame::MiniGameManager* game = minigame_run::RunningGame(InsectSquasherGame::gameId);
    ASSERT_NE(game, nullptr);
    auto* controller = dynamic_cast<InsectSquasherController*>(game->gameController.get());
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(controller->gameState, State::Playing);
    ASSERT_NE(controller->scoreText.get(), nullptr);
    EXPECT_TRUE(game_run::Legible(*controller->scoreText));

    MiniGame::MiniGameCoin* coin = minigame_run::WaitForCoin(run, *controller, 60 * 30);
    ASSERT_NE(coin, nullptr) << "a coin while the round lasts";
    EXPECT_TRUE(game_run::Seen(coin->gameObject()));
    minigame_run::SaveFrame(run, "dovora_first_coin");
    ASSERT_TRUE(run.Play(minigame_run::TapOnWorld(*game->camera, coin->transform().position())));
    EXPECT_GE(controller->coins(), 1) << "the tap collected the coin";

    ASSERT_TRUE(run.FramesUntil([&] { return controller->gameState == State::GameEnded; }, 60 * 120));
    auto* end = game->endScreen.get();
    ASSERT_NE(end, nullptr);
    ASSERT_TRUE(
        run.FramesUntil([&] { return end->gameObject().activeInHierarchy() && !end->IsAnimating(); }, 600));
    if (controller->CurrentScore() == 0) {
        EXPECT_TRUE(minigame_run::Shown("You missed a new record by 1 point!"));
    }
    EXPECT_TRUE(minigame_run::EndScreenClear(*end));
    minigame_run::SaveFrame(run, "dovora_first_end");
    game_run::KeepPictures(run, "dovora_first");
}

}  // namespace
