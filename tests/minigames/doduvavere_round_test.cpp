// Doduvavere as a player meets it: launched from the home screen's Games panel, level 0 picked,
// the tutorial's steps placing their items, a round of drags from below the board that throw balls
// at the items, lives lost as items leave the board, and the end screen whose score the backend
// stores.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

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

engine::GameObject* Find(MiniGame::MiniGameManager& game, const std::string& name) {
    for (engine::Transform* t : game.gameObject().GetComponentsInChildren<engine::Transform>(true))
        if (t->gameObject().name() == name) return &t->gameObject();
    return nullptr;
}

// With ZINDELO_TEST_PICTURES set, a saved frame is kept in that folder.
void KeepPicture(const std::string& picture, const std::string& name) {
    EXPECT_FALSE(picture.empty());
    if (const char* keep = std::getenv("ZINDELO_TEST_PICTURES"); keep && !picture.empty())
        std::filesystem::copy_file(picture, std::filesystem::path(keep) / name,
                                   std::filesystem::copy_options::overwrite_existing);
}

int ItemsOnBoard(DoduvavereController& controller) {
    int count = 0;
    for (auto& [type, collection] : controller.gameItems) count += int(collection.activeItems.size());
    return count;
}

// A drag of finger 0 from below the board straight up past its lower edge, under a world point,
// as fractions of the view from its top-left corner.
std::string DragUpUnder(const engine::Camera& camera, const engine::Vector3& world) {
    const float x = camera.WorldToScreenPoint(world).x / float(engine::Screen::width());
    const std::string at = std::to_string(x);
    return "down 0 " + at + " 0.95\nwait 2\nmove 0 " + at + " 0.9\nwait 1\nmove 0 " + at +
           " 0.6\nwait 1\nup 0\nwait 1\n";
}

// The first item on the board that is neither dying nor growing.
DoduvavereGame::DoduvavereGameItem* StandingItem(DoduvavereController& controller) {
    for (auto& [type, collection] : controller.gameItems)
        for (const auto& held : collection.activeItems)
            if (auto* item = held.get();
                item && item->IsAlive() && !item->ScalingIn() && item->hitsToDestroy == 1)
                return item;
    return nullptr;
}

TEST(DoduvavereRound, ARoundFromTheGamesPanelThrowsBallsAndEndsOnTheEndScreenWithTheScoreStored) {
    GameRun run;
    ASSERT_TRUE(minigame_run::StartAtHomeScreen(run));
    MiniGame::MiniGameManager* game = minigame_run::LaunchFromGamesPanel(run, MiniGameId::Doduvavere);
    ASSERT_NE(game, nullptr) << "the game's scene came up from the Games panel";
    auto* controller = dynamic_cast<DoduvavereController*>(game->gameController.get());
    ASSERT_NE(controller, nullptr);
    run.Frames(10);
    EXPECT_TRUE(minigame_run::Shown("Doduvavere"));
    EXPECT_TRUE(minigame_run::Shown("Easy"));
    EXPECT_EQ(controller->currentState, DoduvavereController::GameState::Paused);

    // The board is 50 world units tall, with the walls around it.
    ASSERT_NE(controller->groundBoxCollider(), nullptr);
    const engine::Bounds2D board = controller->groundBoxCollider()->bounds();
    EXPECT_NEAR(board.size().y, 50.0f, 0.05f);
    EXPECT_NEAR(controller->deathLine, board.min.y, 0.05f);
    EXPECT_GE(controller->leftWall->bounds().size().y, 90.0f);

    // Level 0: the first round shows the tutorial, whose steps place a row and three snails.
    ASSERT_TRUE(run.Play(minigame_run::TapOn(*Find(*game, "LevelButton0"))));
    run.Frames(60);
    engine::GameObject* next = Find(*game, "TutorialButton");
    ASSERT_NE(next, nullptr);
    const int itemsAfterStep[] = {0, 6, 9};
    for (int step = 0; step < 3; ++step) {
        ASSERT_TRUE(run.FramesUntil([&] { return next->activeInHierarchy(); }, 200));
        run.Frames(60);
        EXPECT_EQ(controller->currentState, DoduvavereController::GameState::Paused);
        EXPECT_EQ(ItemsOnBoard(*controller), itemsAfterStep[step]) << "after step " << step + 1;
        EXPECT_EQ(controller->CurrentScore(), 0);
        ASSERT_TRUE(run.Play(minigame_run::TapOn(*next)));
    }
    ASSERT_TRUE(run.FramesUntil([&] { return controller->IsPlaying(); }, 600)) << "the countdown hands over";
    EXPECT_TRUE(game->HasSeenTutorial());
    EXPECT_EQ(controller->lifeMarkers.size(), 5u) << "the easy level's lives";

    // A drag from below the board throws a ball up onto it.
    const engine::Camera& camera = *game->camera.get();
    DoduvavereGame::DoduvavereGameItem* target = StandingItem(*controller);
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(run.Play(DragUpUnder(camera, target->transform().position())));
    EXPECT_FALSE(controller->balls.empty()) << "a ball in play";
    run.Frames(30);
    KeepPicture(minigame_run::SaveFrame(run, "doduvavere_round"), "doduvavere_round.png");
    ASSERT_TRUE(run.FramesUntil([&] { return controller->CurrentScore() >= 1; }, 120))
        << "the ball hit its item";
    for (int shot = 0; shot < 6; ++shot) {
        if (DoduvavereGame::DoduvavereGameItem* aim = StandingItem(*controller))
            ASSERT_TRUE(run.Play(DragUpUnder(camera, aim->transform().position())));
        run.Frames(60);
    }

    // Items drift off the board until the lives are gone.
    auto* end = game->endScreen.get();
    ASSERT_NE(end, nullptr);
    ASSERT_TRUE(run.FramesUntil([&] { return end->gameObject().activeInHierarchy(); }, 60 * 240));
    EXPECT_EQ(controller->currentState, DoduvavereController::GameState::GameEnded);
    EXPECT_EQ(controller->LivesRemaining(), 0);
    ASSERT_TRUE(run.FramesUntil([&] { return !end->IsAnimating(); }, 200));
    const int score = controller->CurrentScore();
    EXPECT_TRUE(minigame_run::Shown("Score: " + std::to_string(score)));
    KeepPicture(minigame_run::SaveFrame(run, "doduvavere_end"), "doduvavere_end.png");
    EXPECT_TRUE(minigame_run::Shown("New Record!"));
    EXPECT_EQ(minigame_run::StoredRecord("Doduvavere", "Doduvavere.levelID.easy"), score);
    EXPECT_EQ(minigame_run::ServerScore(run, "Doduvavere.levelID.easy"), score) << "the backend stored it";
}

}  // namespace
