// Doduvavere as a player meets it, by tools/input_scripts/doduvavere.txt: launched from the home
// screen's Games panel, level 0 picked, the tutorial's steps placing their items, a round of drags
// from below the board that throw balls at the items, lives lost as items leave the board, and the
// end screen whose score the device and the backend keep.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../game/script_steps.h"
#include "activities/minigames/doduvavere/doduvavere_animal_items.h"
#include "activities/minigames/doduvavere/doduvavere_ball.h"
#include "activities/minigames/doduvavere/doduvavere_controller.h"
#include "activities/minigames/doduvavere/doduvavere_game_item.h"
#include "activities/minigames/mini_game_dialogs.h"
#include "activities/minigames/mini_game_menu.h"
#include "activities/minigames/mini_game_round_pieces.h"
#include "activities/minigames/mini_game_tutorial.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/screen.h"
#include "engine/ui/text.h"
#include "game_run/game_run.h"
#include "game_run/visibility.h"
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
    MiniGame::MiniGameManager* game = minigame_run::RunningGame(DoduvavereGame::gameId);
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

    EXPECT_TRUE(minigame_run::Shown(
        "Snails crawl towards the bottom: each one that gets off the board costs a life."));
    // The tutorial's snails crawl on their own towards a point one to three board heights below
    // the board's centre, so they head for its lower edge.
    std::vector<float> heights;
    for (const auto& ref : controller->GameItems(DoduvavereController::ItemType::Snail)->activeItems) {
        auto* item = dynamic_cast<DoduvavereGame::DoduvavereSnailItem*>(ref.get());
        ASSERT_NE(item, nullptr);
        SnailItem* snail = item->snailItem.get();
        ASSERT_NE(snail, nullptr);
        ASSERT_TRUE(snail->constantTargetPosition.has_value());
        EXPECT_NEAR(snail->constantTargetPosition->x, board.center().x, 0.01f);
        const float below = board.center().y - snail->constantTargetPosition->y;
        EXPECT_GE(below, 50.0f - 0.05f);
        EXPECT_LE(below, 150.0f + 0.05f);
        EXPECT_FALSE(snail->pauseLocomotion) << "snails crawl during the tutorial";
        heights.push_back(item->transform().position().y);
    }
    run.Frames(30);
    for (size_t i = 0; i < heights.size(); ++i) {
        auto* item = controller->GameItems(DoduvavereController::ItemType::Snail)->activeItems[i].get();
        EXPECT_LT(item->transform().position().y, heights[i] - 0.2f) << "snail " << i << " crawled down";
    }

    ASSERT_TRUE(script.PlayUpToAsWhole(run, "# The round"));
    EXPECT_TRUE(controller->IsPlaying()) << "the countdown handed over";
    EXPECT_TRUE(game->HasSeenTutorial());
    EXPECT_EQ(controller->lifeMarkers.size(), 5u) << "the easy level's lives";

    // Drags from below the board throw balls onto it, and they knock items out.
    ASSERT_TRUE(script.PlayUpToAsWhole(run, "# More throws"));
    EXPECT_GE(controller->balls.size() + controller->inactiveBalls.size(), 1u);
    EXPECT_GE(controller->CurrentScore(), 1) << "a ball hit an item";

    // The round's fish are the aquarium's fish, in the game's colours, swimming to points of the
    // board while the round plays.
    const engine::Color bodies[] = {{1, 0, 0, 1}, {0, 0.75f, 0, 1}, {0.4f, 0.4f, 1, 1},
                                    {1, 1, 0, 1}, {1, 0, 1, 1},     {0, 1, 1, 1}};
    const engine::Color pupils[] = {{0, 0.67f, 0, 1}, {0, 0.24f, 0.89f, 1}, {0.43f, 0.27f, 0.15f, 1}};
    auto* fishItems = controller->GameItems(DoduvavereController::ItemType::Fish);
    ASSERT_NE(fishItems, nullptr);
    int fish = 0;
    for (const auto* list : {&fishItems->activeItems, &fishItems->dyingItems, &fishItems->inactiveItems})
        for (const auto& ref : *list) {
            auto* item = dynamic_cast<DoduvavereGame::DoduvavereFishItem*>(ref.get());
            ASSERT_NE(item, nullptr);
            PetFish* pet = item->petFish.get();
            ASSERT_NE(pet, nullptr);
            ++fish;
            EXPECT_EQ(pet->swimmableCollider.get(), controller->groundBoxCollider());
            EXPECT_FALSE(pet->pauseLocomotion) << "it swims while the round plays";
            EXPECT_TRUE(std::find(std::begin(bodies), std::end(bodies), pet->bodyColor()) !=
                        std::end(bodies));
            EXPECT_TRUE(std::find(std::begin(pupils), std::end(pupils), pet->pupilColor()) !=
                        std::end(pupils));
            for (const engine::Vector3& corner : {pet->swimTargetBottomLeft, pet->swimTargetTopRight}) {
                const engine::Vector3 world = controller->itemsContainer->TransformPoint(corner);
                EXPECT_GT(world.x, board.min.x);
                EXPECT_LT(world.x, board.max.x);
                EXPECT_GT(world.y, board.min.y);
                EXPECT_LT(world.y, board.max.y);
            }
        }
    EXPECT_GE(fish, 1) << "the level's first animal is a fish";

    // The menu: its arrow opens the row, Pause stops the round's clock, and Resume starts it again.
    MiniGame::MiniGameMenu* menu = controller->menu.get();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->menuButtonsExpanded) << "the row the round opened has slid back";
    ASSERT_TRUE(run.Play(minigame_run::TapOn(menu->expandButton->gameObject())));
    run.Frames(60);
    EXPECT_TRUE(menu->menuButtonsExpanded);
    // The record's label makes room for the row beside the arrow.
    const float rowEnd = menu->menuButtonsContainer->anchorMax().x;
    EXPECT_NEAR(menu->menuButtonsContainer->anchorMin().x, 0.08f, 0.001f) << "the row starts at the arrow";
    EXPECT_NEAR(engine::ui::RectTransform::Of(controller->recordText->gameObject()).anchorMin().x,
                rowEnd + 0.005f, 0.001f);
    engine::ui::Button* pause = minigame_run::MenuButton(*menu, "Pause");
    ASSERT_NE(pause, nullptr);
    ASSERT_TRUE(run.Play(minigame_run::TapOn(pause->gameObject())));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(minigame_run::Shown("Resume"));
    std::vector<engine::Vector3> still;
    for (const auto& [type, collection] : controller->gameItems)
        for (const auto& ref : collection.activeItems) still.push_back(ref->transform().position());
    run.Frames(60);
    size_t at = 0;
    for (const auto& [type, collection] : controller->gameItems)
        for (const auto& ref : collection.activeItems)
            if (at < still.size()) {
                EXPECT_EQ(ref->transform().position(), still[at++]) << "paused";
            }
    EXPECT_TRUE(controller->IsPlaying());
    ASSERT_TRUE(run.Play(minigame_run::TapOn(pause->gameObject())));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(minigame_run::Shown("Pause"));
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

// The countdown over the board: "3", "2", "1" half a second apart, then "GO!", which is seen over
// the board as the round starts and gone again once the countdown's backdrop has faded (0.4 s), so
// that the round's middle is clear.
TEST(DoduvavereRound, TheCountdownsGoIsSeenAndGoneWithinItsFadeOnceTheRoundStarts) {
    GameRun run;
    ASSERT_TRUE(minigame_run::StartAtHomeScreen(run));
    game_run::ScriptSteps script("doduvavere.txt", "# The home screen's Games button");
    ASSERT_TRUE(script.PlayUpToAsWhole(run, "# The tutorial's last button"));
    MiniGame::MiniGameManager* game = minigame_run::RunningGame(DoduvavereGame::gameId);
    ASSERT_NE(game, nullptr);
    auto* controller = dynamic_cast<DoduvavereController*>(game->gameController.get());
    ASSERT_NE(controller, nullptr);
    MiniGame::MiniGameCountdown* countdown = controller->countdown.get();
    ASSERT_NE(countdown, nullptr);
    ASSERT_NE(countdown->text.get(), nullptr);
    ASSERT_TRUE(run.Play("down 0 0.5000 0.9750\nwait 2\nup 0\n"));
    ASSERT_TRUE(run.FramesUntil([&] { return minigame_run::Shown("GO!"); }, 60 * 3));
    EXPECT_TRUE(game_run::Legible(*countdown->text));
    int frames = 0;
    ASSERT_TRUE(run.FramesUntil(
        [&] {
            ++frames;
            return !countdown->gameObject().activeInHierarchy();
        },
        60 * 3));
    EXPECT_EQ(controller->currentState, DoduvavereController::GameState::Playing);
    EXPECT_LE(frames, 30) << "gone within half a second of GO!";
    EXPECT_FALSE(minigame_run::Shown("GO!"));
    run.Frames(600);
    EXPECT_FALSE(countdown->gameObject().activeInHierarchy()) << "and not back during the round";
}

// A throw straight up from below the board at the view's column `x` (pixels), as the script's
// throws are made.
std::string ThrowUpAt(float x) {
    const float h = float(engine::Screen::height());
    return "down 0 " + game_run::ScriptPixel(x, 0.05f * h) + "\nwait 2\nmove 0 " +
           game_run::ScriptPixel(x, 0.1f * h) + "\nwait 1\nmove 0 " + game_run::ScriptPixel(x, 0.4f * h) +
           "\nwait 1\nup 0\nwait 24\n";
}

// The round as the player sees it: the score reads whole as it rises under the script's throws, the
// first coin shows on the board and balls thrown at it collect it, and once the lives are gone the
// end screen's title and message stand apart.
TEST(DoduvavereRound, ACoinIsSeenAndCollectedTheScoreIsLegibleAndTheEndScreenReadsClear) {
    GameRun run;
    ASSERT_TRUE(minigame_run::StartAtHomeScreen(run));
    game_run::ScriptSteps script("doduvavere.txt", "# The home screen's Games button");
    ASSERT_TRUE(script.PlayUpToAsWhole(run, "# The round"));
    MiniGame::MiniGameManager* game = minigame_run::RunningGame(DoduvavereGame::gameId);
    ASSERT_NE(game, nullptr);
    auto* controller = dynamic_cast<DoduvavereController*>(game->gameController.get());
    ASSERT_NE(controller, nullptr);
    ASSERT_TRUE(controller->IsPlaying());
    ASSERT_NE(controller->scoreText.get(), nullptr);
    EXPECT_EQ(controller->scoreText->text(), "Score: 0");
    EXPECT_TRUE(game_run::Legible(*controller->scoreText));
    ASSERT_TRUE(script.PlayUpToAsWhole(run, "# More throws"));
    ASSERT_TRUE(controller->IsPlaying());
    ASSERT_GE(controller->CurrentScore(), 1) << "a ball hit an item";
    EXPECT_EQ(controller->scoreText->text(), "Score: " + std::to_string(controller->CurrentScore()));
    EXPECT_TRUE(game_run::Legible(*controller->scoreText));

    auto* coins = controller->GameItems(DoduvavereController::ItemType::Coin);
    ASSERT_NE(coins, nullptr);
    DoduvavereGame::DoduvavereGameItem* coin = nullptr;
    ASSERT_TRUE(run.FramesUntil(
        [&] {
            for (const auto& ref : coins->activeItems)
                if (ref.get() && ref->gameObject().activeInHierarchy()) coin = ref.get();
            return coin != nullptr;
        },
        60 * 20))
        << "a coin comes within the round's first seconds";
    run.Frames(30);
    EXPECT_TRUE(game_run::Seen(coin->gameObject()));
    minigame_run::SaveFrame(run, "doduvavere_coin");
    for (int throws = 0; throws < 12 && controller->coins == 0 && controller->IsPlaying(); ++throws) {
        const engine::Vector3 pixel = game->camera->WorldToScreenPoint(coin->transform().position());
        ASSERT_TRUE(run.Play(ThrowUpAt(pixel.x)));
        if (std::find_if(coins->activeItems.begin(), coins->activeItems.end(),
                         [&](const auto& ref) { return ref.get() == coin; }) == coins->activeItems.end())
            break;
    }
    EXPECT_EQ(controller->coins, 1) << "the balls thrown at the coin collected it";
    ASSERT_NE(controller->coinsText.get(), nullptr);
    EXPECT_EQ(controller->coinsText->text(), std::to_string(controller->coins));
    EXPECT_TRUE(game_run::Legible(*controller->coinsText));

    ASSERT_TRUE(run.FramesUntil(
        [&] { return controller->currentState == DoduvavereController::GameState::GameEnded; }, 60 * 120));
    auto* end = game->endScreen.get();
    ASSERT_NE(end, nullptr);
    ASSERT_TRUE(
        run.FramesUntil([&] { return end->gameObject().activeInHierarchy() && !end->IsAnimating(); }, 600));
    EXPECT_TRUE(minigame_run::EndScreenClear(*end));
    game_run::KeepPictures(run, "doduvavere_coin");
}

}  // namespace
