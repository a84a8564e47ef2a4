// Vevidi Zaru in the running game: launched from the home screen's Games panel, its first round
// opens with the tutorial (a tap on the platform already raises a barrier there), then the
// countdown; the fish start together on a ring, a tap raises a barrier where it lands, the round
// ends when the level's three lives are lost, and the end screen's score is the one the backend
// stores.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "activities/minigames/mini_game_dialogs.h"
#include "activities/minigames/stupidfish/ground_barrier.h"
#include "activities/minigames/stupidfish/stupid_fish.h"
#include "activities/minigames/stupidfish/stupid_fish_controller.h"
#include "activities/minigames/stupidfish/stupid_fish_game_manager.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game_run/game_run.h"
#include "mini_game_harness.h"

namespace {

using game_run::GameRun;
using minigame_run::MiniGameId;
using StupidFishGame::StupidFishController;
using State = StupidFishController::GameState;

engine::GameObject* Find(MiniGame::MiniGameManager& game, const std::string& name) {
    for (engine::Transform* t : game.gameObject().GetComponentsInChildren<engine::Transform>(true))
        if (t->gameObject().name() == name) return &t->gameObject();
    return nullptr;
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
    MiniGame::MiniGameManager* game = minigame_run::LaunchFromGamesPanel(run, MiniGameId::StupidFish);
    ASSERT_NE(game, nullptr) << "the game's scene came up from the Games panel";
    ASSERT_NE(dynamic_cast<StupidFishGame::StupidFishGameManager*>(game), nullptr);
    auto* controller = dynamic_cast<StupidFishController*>(game->gameController.get());
    ASSERT_NE(controller, nullptr);
    run.Frames(10);
    EXPECT_TRUE(minigame_run::Shown("Vevidi Zaru"));
    for (const char* level : {"Easy", "Medium", "Hard", "Expert"}) EXPECT_TRUE(minigame_run::Shown(level)) << level;

    // The first round: the tutorial, over an empty platform that already takes taps.
    ASSERT_TRUE(run.Play(minigame_run::TapOn(*Find(*game, "LevelButton0"))));
    engine::GameObject* tutorialButton = Find(*game, "TutorialButton");
    ASSERT_NE(tutorialButton, nullptr);
    ASSERT_TRUE(run.FramesUntil([&] { return tutorialButton->activeInHierarchy(); }, 200));
    run.Frames(60);
    EXPECT_EQ(controller->currentState, State::Paused);
    EXPECT_TRUE(minigame_run::Shown(
        "Tap the platform to raise a barrier. Keep the fish from swimming off the edge!"));
    const engine::Vector3 platform = controller->groundCollider->transform().position();
    const engine::Vector2 tutorialTap = Flat(platform) + engine::Vector2(-2.0f, 1.0f);
    ASSERT_TRUE(run.Play(minigame_run::TapOnWorld(*game->camera, engine::Vector3(tutorialTap, 0))));
    ASSERT_EQ(controller->activeBarriers.size(), 1u) << "a barrier while the tutorial shows";
    EXPECT_LT(Distance(Flat(controller->activeBarriers[0]->transform().position()), tutorialTap), 0.05f);

    // Play: the countdown, the fish ring, then a barrier at a tap beside the platform's right edge
    // lands on that edge.
    ASSERT_TRUE(run.Play(minigame_run::TapOn(*tutorialButton)));
    ASSERT_TRUE(run.FramesUntil([&] { return controller->currentState == State::CountingDown; }, 200));
    EXPECT_TRUE(game->HasSeenTutorial());
    EXPECT_TRUE(controller->activeBarriers.empty()) << "the round's reset clears the platform";
    ASSERT_EQ(controller->activeFish.size(), 3u);
    ASSERT_TRUE(run.FramesUntil([&] { return controller->currentState == State::Playing; }, 300));
    EXPECT_EQ(controller->lifeMarkers.size(), 3u);
    const engine::Bounds2D ground = controller->groundCollider->bounds();
    const engine::Vector2 beside(ground.max.x + 0.6f, platform.y + 0.5f);
    ASSERT_TRUE(run.Play(minigame_run::TapOnWorld(*game->camera, engine::Vector3(beside, 0))));
    ASSERT_EQ(controller->activeBarriers.size(), 1u);
    EXPECT_LT(Distance(Flat(controller->activeBarriers[0]->transform().position()),
                       engine::Vector2(ground.max.x, beside.y)),
              0.05f)
        << "on the edge at the tap's height";
    EXPECT_FALSE(minigame_run::SaveFrame(run, "stupid_fish_round").empty());

    // The end: three fish lost, the end screen with the round's score, the backend's copy.
    ASSERT_TRUE(run.FramesUntil([&] { return controller->currentState == State::GameEnded; }, 60 * 60));
    EXPECT_EQ(controller->numberOfDeadFish, 3);
    auto* end = game->endScreen.get();
    ASSERT_NE(end, nullptr);
    ASSERT_TRUE(run.FramesUntil([&] { return end->gameObject().activeInHierarchy() && !end->IsAnimating(); }, 300));
    const int score = controller->CurrentScore();
    EXPECT_GE(score, 1) << "the fish need more than two seconds to reach the edge";
    EXPECT_EQ(end->score, score);
    EXPECT_TRUE(minigame_run::Shown("Score: " + std::to_string(score)));
    EXPECT_TRUE(minigame_run::Shown("New Record!"));
    EXPECT_FALSE(minigame_run::SaveFrame(run, "stupid_fish_end_screen").empty());
    EXPECT_EQ(minigame_run::StoredRecord("StupidFish", "StupidFish.levelID.easy"), score);
    EXPECT_EQ(minigame_run::ServerScore(run, "StupidFish.levelID.easy"), score);
}

}  // namespace
