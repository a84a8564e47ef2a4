// Doduvavere as a player meets it, by tools/input_scripts/doduvavere.txt: launched from the home
// screen's Games panel, level 0 picked, the tutorial's steps placing their items, a round of drags
// from below the board that throw balls at the items, lives lost as items leave the board, and the
// end screen whose score the device and the backend keep.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "../game/script_steps.h"
#include "activities/minigames/doduvavere/doduvavere_ball.h"
#include "activities/minigames/doduvavere/doduvavere_controller.h"
#include "activities/minigames/doduvavere/doduvavere_game_item.h"
#include "activities/minigames/mini_game_dialogs.h"
#include "activities/minigames/mini_game_tutorial.h"
#include "engine/core/game_object.h"
#include "engine/input/screen.h"
#include "engine/ui/text.h"
#include "game_run/game_run.h"
#include "mini_game_harness.h"

namespace {

using DoduvavereGame::DoduvavereController;
using game_run::GameRun;
using minigame_run::MiniGameId;

// With ZINDELO_TEST_PICTURES set, a picture the script shot is kept in that folder.
void KeepPicture(GameRun& run, const std::string& name) {
    std::string shot;
    for (const std::string& path : run.shots())
        if (std::filesystem::path(path).filename() == name) shot = path;
    EXPECT_FALSE(shot.empty()) << name;
    if (const char* keep = std::getenv("ZINDELO_TEST_PICTURES"); keep && !shot.empty())
        std::filesystem::copy_file(shot, std::filesystem::path(keep) / name,
                                   std::filesystem::copy_options::overwrite_existing);
}

int ItemsOnBoard(DoduvavereController& controller) {
    int count = 0;
    for (auto& [type, collection] : controller.gameItems) count += int(collection.activeItems.size());
    return count;
}

TEST(DoduvavereRound, TheScriptedRoundFromTheGamesPanelEndsOnTheEndScreenWithTheScoreStored) {
    GameRun run;
    ASSERT_TRUE(minigame_run::StartAtHomeScreen(run));
    game_run::ScriptSteps script("doduvavere.txt", "# The home screen's Games button");
    ASSERT_TRUE(script.PlayUpToAsWhole(run, "# Doduvavere's button"));
    EXPECT_TRUE(minigame_run::Shown("Doduvavere")) << "the panel of games";
    ASSERT_TRUE(script.PlayUpToAsWhole(run, "# Level 0"));
    MiniGame::MiniGameManager* game = minigame_run::RunningGame(MiniGameId::Doduvavere);
    ASSERT_NE(game, nullptr) << "the game's scene came up from the Games panel";
    auto* controller = dynamic_cast<DoduvavereController*>(game->gameController.get());
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(minigame_run::Shown("Doduvavere"));
    EXPECT_TRUE(minigame_run::Shown("Easy"));
    EXPECT_EQ(engine::Screen::height(), 1280) << "upright";
    EXPECT_EQ(controller->currentState, DoduvavereController::GameState::Paused);

    // The board is 50 world units tall, with the walls around it.
    ASSERT_NE(controller->groundBoxCollider(), nullptr);
    const engine::Bounds2D board = controller->groundBoxCollider()->bounds();
    EXPECT_NEAR(board.size().y, 50.0f, 0.05f);
    EXPECT_NEAR(controller->deathLine, board.min.y, 0.05f);
    EXPECT_GE(controller->leftWall->bounds().size().y, 90.0f);

    // The first round shows the tutorial, whose steps place a row of six and three snails.
    const int itemsAfterStep[] = {0, 6, 9};
    const char* nextStep[] = {"# The tutorial's second", "# The tutorial's third", "# The tutorial's last"};
    for (int step = 0; step < 3; ++step) {
        ASSERT_TRUE(script.PlayUpToAsWhole(run, nextStep[step]));
        EXPECT_EQ(controller->currentState, DoduvavereController::GameState::Paused) << "step " << step + 1;
        EXPECT_EQ(ItemsOnBoard(*controller), itemsAfterStep[step]) << "after step " << step + 1;
    }
    EXPECT_EQ(controller->GameItems(DoduvavereController::ItemType::Snail)->activeItems.size(), 3u);
    EXPECT_EQ(controller->CurrentScore(), 0);

    ASSERT_TRUE(script.PlayUpToAsWhole(run, "# The round"));
    EXPECT_TRUE(controller->IsPlaying()) << "the countdown handed over";
    EXPECT_TRUE(game->HasSeenTutorial());
    EXPECT_EQ(controller->lifeMarkers.size(), 5u) << "the easy level's lives";

    // Drags from below the board throw balls onto it, and they knock items out.
    ASSERT_TRUE(script.PlayUpToAsWhole(run, "# More throws"));
    EXPECT_GE(controller->balls.size() + controller->inactiveBalls.size(), 1u);
    EXPECT_GE(controller->CurrentScore(), 1) << "a ball hit an item";
    ASSERT_TRUE(script.PlayUpToAsWhole(run, "# No such step: the rest"));
    run.Frames(2);

    // Items drifted off the board until the lives were gone.
    auto* end = game->endScreen.get();
    ASSERT_NE(end, nullptr);
    EXPECT_TRUE(end->gameObject().activeInHierarchy());
    EXPECT_EQ(controller->currentState, DoduvavereController::GameState::GameEnded);
    EXPECT_EQ(controller->LivesRemaining(), 0);
    const int score = controller->CurrentScore();
    EXPECT_TRUE(minigame_run::Shown("Score: " + std::to_string(score)));
    EXPECT_TRUE(minigame_run::Shown("New Record!"));
    for (const char* picture : {"doduvavere_round.png", "doduvavere_end.png"}) KeepPicture(run, picture);
    EXPECT_EQ(minigame_run::StoredRecord("Doduvavere", "Doduvavere.levelID.easy"), score);
    EXPECT_EQ(minigame_run::ServerScore(run, "Doduvavere.levelID.easy"), score) << "the backend stored it";
}

}  // namespace
