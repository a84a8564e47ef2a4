// Zorev Oderudidu in the running game (tools/input_scripts/zorev.txt): from the playground the
// side bar's Home button leads to the home screen, whose Games panel launches the game; its first
// round opens with the tutorial over the tutorial field, where a drag already flies the saucer
// but captures score nothing; Play starts the countdown on the easy field, joystick drags sweep
// the saucer about, and after 45 seconds the end screen shows the score the backend stores.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../game/script_steps.h"
#include "activities/minigames/alienorganizer/alien_organizer_controller.h"
#include "activities/minigames/alienorganizer/alien_organizer_controls.h"
#include "activities/minigames/alienorganizer/alien_organizer_field.h"
#include "activities/minigames/alienorganizer/alien_organizer_game_manager.h"
#include "activities/minigames/mini_game_dialogs.h"
#include "activities/minigames/mini_game_round_pieces.h"
#include "activities/toys/wildlife/alien_ship_item.h"
#include "base/shell/screens/screen_manager.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game_run/game_run.h"
#include "game_run/visibility.h"
#include "mini_game_harness.h"
#include "world/playground/amoeba_home_screen.h"

namespace {

using AlienOrganizerGame::AlienOrganizerController;
using game_run::GameRun;
using minigame_run::MiniGameId;
using State = AlienOrganizerController::GameState;

AmoebaHomeScreen* Home() {
    ScreenManager* screens = ScreenManager::Manager();
    return screens ? screens->GetActiveScreen<AmoebaHomeScreen>(ScreenManager::ScreenGroup::Normal) : nullptr;
}

float Distance(const engine::Vector3& a, const engine::Vector3& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

TEST(ZorevRound, ARoundFromTheGamesPanelEndsOnTheEndScreenWithTheServersScore) {
    GameRun run;
    ASSERT_TRUE(minigame_run::StartAtHomeScreen(run));
    game_run::ScriptSteps steps("zorev.txt", "# The home screen");
    ASSERT_TRUE(steps.PlayUpToAsWhole(run, "# The playground's side bar"));
    ASSERT_TRUE(run.FramesUntil(game_run::InPlay, 900)) << "the enclosure's row leads into its playground";
    run.Frames(60);
    ASSERT_TRUE(steps.PlayUpToAsWhole(run, "# The Games tab"));
    ASSERT_NE(Home(), nullptr);
    ASSERT_TRUE(steps.PlayUpToAsWhole(run, "# Zorev Oderudidu"));
    ASSERT_TRUE(Home()->MiniGameButtonOf(int(AlienOrganizerGame::gameId))->activeInHierarchy())
        << "the Games panel is open";
    ASSERT_TRUE(steps.PlayUpToAsWhole(run, "# Easy"));
    MiniGame::MiniGameManager* game = minigame_run::RunningGame(AlienOrganizerGame::gameId);
    ASSERT_NE(game, nullptr) << "the Games panel's button launches the game's own scene";
    auto* manager = dynamic_cast<AlienOrganizerGame::AlienOrganizerGameManager*>(game);
    ASSERT_NE(manager, nullptr);
    auto* controller = dynamic_cast<AlienOrganizerController*>(game->gameController.get());
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(minigame_run::Shown("Zorev Oderudidu"));
    for (const char* level : {"Easy", "Medium", "Hard"}) EXPECT_TRUE(minigame_run::Shown(level)) << level;
    EXPECT_EQ(controller->gameState, State::Paused);

    // The tutorial: its own field, the saucer flying at a drag, no score.
    ASSERT_TRUE(steps.PlayUpToAsWhole(run, "# A drag during the tutorial"));
    EXPECT_EQ(controller->gameState, State::Tutorial);
    EXPECT_TRUE(minigame_run::Shown(
        "Drag anywhere to fly Zuze's saucer. Push each item into the collector of its colour!"));
    AlienOrganizerGame::AlienOrganizerField* tutorial = controller->tutorialLevelInfo->field.get();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_TRUE(tutorial->gameObject().activeInHierarchy());
    EXPECT_EQ(tutorial->allItems.size(), 6u);
    AlienShipItem* ship = controller->alienShip.get();
    ASSERT_NE(ship, nullptr);
    const engine::Vector3 before = ship->transform().position();
    ASSERT_TRUE(steps.PlayUpToAsWhole(run, "# Play"));
    EXPECT_GT(Distance(ship->transform().position(), before), 5.0f) << "the drag flew the saucer";
    EXPECT_EQ(controller->CurrentScore(), 0);

    // The round on the easy field: twelve items, every collector with its own.
    ASSERT_TRUE(steps.PlayUpToAsWhole(run, "# Sweeps"));
    EXPECT_TRUE(game->HasSeenTutorial());
    EXPECT_EQ(controller->gameState, State::Playing);
    AlienOrganizerGame::AlienOrganizerField* field = controller->CurrentField();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field, manager->GetAlienOrganizerLevelInfo(0)->field.get());
    EXPECT_EQ(field->allItems.size(), 12u);
    EXPECT_EQ(field->CoinsPlaced(), 12) << "60 coins for the easy level: every item carries one";

    // The end: 45 seconds of play, the end screen with the score, the backend's copy.
    ASSERT_TRUE(steps.PlayToEnd(run));
    ASSERT_EQ(controller->gameState, State::GameEnded);
    auto* end = game->endScreen.get();
    ASSERT_NE(end, nullptr);
    ASSERT_TRUE(end->gameObject().activeInHierarchy());
    const int score = controller->CurrentScore();
    EXPECT_GE(score, 1) << "the sweeps pushed items into their collectors";
    EXPECT_EQ(end->score, score);
    EXPECT_EQ(controller->coins(), score) << "every easy item carries a coin";
    EXPECT_TRUE(minigame_run::Shown("Score: " + std::to_string(score)));
    EXPECT_EQ(minigame_run::StoredRecord("AlienOrganizer", "AlienOrganizer.levelID.easy"), score);
    EXPECT_EQ(minigame_run::ServerScore(run, "AlienOrganizer.levelID.easy"), score);
    game_run::KeepPictures(run, "zorev");
}

// The round as the player sees it: every coin an item carries shows on the easy field as the round
// starts, a sweep pushes coin items into their collectors and the coins count up, the score reads
// whole before and after it rises, and the end screen's title and message stand apart.
TEST(ZorevRound, TheCoinsAreSeenAndCollectedTheScoreIsLegibleAndTheEndScreenReadsClear) {
    GameRun run;
    ASSERT_TRUE(minigame_run::StartAtHomeScreen(run));
    game_run::ScriptSteps steps("zorev.txt", "# The home screen");
    ASSERT_TRUE(steps.PlayUpToAsWhole(run, "# The playground's side bar"));
    ASSERT_TRUE(run.FramesUntil(game_run::InPlay, 900));
    run.Frames(60);
    ASSERT_TRUE(steps.PlayUpToAsWhole(run, "# Sweeps"));
    MiniGame::MiniGameManager* game = minigame_run::RunningGame(AlienOrganizerGame::gameId);
    ASSERT_NE(game, nullptr);
    auto* controller = dynamic_cast<AlienOrganizerController*>(game->gameController.get());
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(controller->gameState, State::Playing);
    AlienOrganizerGame::AlienOrganizerField* field = controller->CurrentField();
    ASSERT_NE(field, nullptr);

    int coinsSeen = 0;
    for (const auto& ref : field->allItems) {
        AlienOrganizerGame::AlienOrganizerItem* item = ref.get();
        if (!item || !item->awardCoins()) continue;
        MiniGame::MiniGameCoin* coin = item->coin.get();
        ASSERT_NE(coin, nullptr) << "an item that awards a coin carries one";
        EXPECT_TRUE(game_run::Seen(coin->gameObject())) << item->gameObject().name();
        ++coinsSeen;
    }
    EXPECT_EQ(coinsSeen, 12) << "every easy item carries a coin";
    minigame_run::SaveFrame(run, "zorev_coins");
    ASSERT_NE(controller->scoreText.get(), nullptr);
    EXPECT_EQ(controller->scoreText->text(), "Score: 0");
    EXPECT_TRUE(game_run::Legible(*controller->scoreText));

    ASSERT_TRUE(steps.PlayUpToAsWhole(run, "# The round's end"));
    ASSERT_EQ(controller->gameState, State::Playing) << "the sweeps end before the 45 seconds";
    EXPECT_GE(controller->coins(), 1) << "an item pushed into its collector gave its coin";
    ASSERT_GE(controller->CurrentScore(), 1);
    EXPECT_EQ(controller->scoreText->text(), "Score: " + std::to_string(controller->CurrentScore()));
    EXPECT_TRUE(game_run::Legible(*controller->scoreText));
    ASSERT_NE(controller->coinsText.get(), nullptr);
    EXPECT_EQ(controller->coinsText->text(), std::to_string(controller->coins()));
    EXPECT_TRUE(game_run::Legible(*controller->coinsText));

    ASSERT_TRUE(run.FramesUntil([&] { return controller->gameState == State::GameEnded; }, 60 * 60));
    auto* end = game->endScreen.get();
    ASSERT_NE(end, nullptr);
    ASSERT_TRUE(
        run.FramesUntil([&] { return end->gameObject().activeInHierarchy() && !end->IsAnimating(); }, 600));
    EXPECT_TRUE(minigame_run::EndScreenClear(*end));
    game_run::KeepPictures(run, "zorev_coins");
}

}  // namespace
