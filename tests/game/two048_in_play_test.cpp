// The 2048 board in the real playground after the first pond (tools/input_scripts/2048.txt): the
// player buys it in the store with the starting coins and the game puts it down; the player's
// swipes merge tiles and score, ten seconds later a tap beside the tiles calls an amoeba that
// slides, and on the smallest size the player swipes on until no slide is left; the best score is
// still there after a restart of the program.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "activities/economy/iap_manager.h"
#include "activities/toys/boardgames/two048_item.h"
#include "base/records/single_owned_item_instance.h"
#include "base/shell/screens/dialog_box.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/date_time.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/core/guid.h"
#include "engine/core/number_format.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "game_run/game_run.h"
#include "script_steps.h"
#include "startup/launch_payload.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/enclosure/enclosure.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/playground_placement.h"
#include "world/playground/playground_placement_item.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using game_run::GameRun;
using game_run::InPlay;
using game_run::PlaygroundInFront;

int TilesOn(const Two048Item& board) {
    int tiles = 0;
    for (const Two048Item::TileEntry* tile : board.gameTileEntries) tiles += tile ? 1 : 0;
    return tiles;
}

Two048Item* BoardInPlay() {
    for (Two048Item* board : engine::GameObject::FindObjectsOfType<Two048Item>())
        if (board->IsInPlaygroundMode()) return board;
    return nullptr;
}

TEST(Two048InPlay, ABoughtBoardIsPlayedByThePlayerAndAnAmoebaAndKeepsItsBestScore) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    run.Frames(60);
    run.Quit();

    // The purchase with the new player's 250 coins: the board arrives in the playground.
    run.Start();
    ASSERT_TRUE(run.Play(game_run::InputScriptUpTo("2048.txt", "# The player's game")));
    ASSERT_TRUE(run.FramesUntil(InPlay, 600));
    run.Frames(30);
    EXPECT_EQ(IAPManager::Manager()->NumberOfCoins(), 50);
    const engine::Guid enclosure = PlaygroundInFront()->GetEnclosure()->enclosureMetaData.enclosureGUID();
    Two048Item* board = BoardInPlay();
    ASSERT_NE(board, nullptr) << "the board stands in the playground";
    ASSERT_NE(board->ownedInstance, nullptr);
    EXPECT_EQ(board->ownedInstance->sku, "item_2048");
    EXPECT_EQ(board->ownedInstance->ContainedInEnclosureGUID(), enclosure);
    // The amoebas came to the new board at once and started its first game.
    EXPECT_FALSE(board->users.empty());
    EXPECT_FALSE(board->GameEnded());

    // The player's swipes slide and merge; only the player's slide sets the freeze.
    game_run::ScriptSteps script("2048.txt", "# The player's game");
    ASSERT_TRUE(script.PlayUpTo(run, "# Ten seconds after"));
    EXPECT_GT(board->currentScore(), 0);
    EXPECT_GE(TilesOn(*board), 2);
    EXPECT_GT(board->userInteractionFreezeTime, run.Now());
    EXPECT_FALSE(board->CanUse(*game_run::LiveAmoebas().at(0))) << "the player's slide keeps amoebas off";

    // Ten seconds on, the tap beside the tiles calls the closest amoeba, which slides.
    const int score = board->currentScore();
    ASSERT_TRUE(script.PlayUpTo(run, "# The playground's hint"));
    EXPECT_FALSE(board->users.empty());
    EXPECT_GT(board->currentScore(), score) << "the amoeba's slides merge too";

    // The size button's dialog: the smallest board starts a new game.
    ASSERT_TRUE(script.PlayUpTo(run, "# The player swipes on"));
    EXPECT_EQ(board->currentDifficultyIndex, 0);
    EXPECT_EQ(board->Dim(), 3);

    // Swiped on until no slide is left: the game ends with its banner.
    ASSERT_TRUE(script.PlayToEnd(run));
    ASSERT_TRUE(board->GameEnded());
    const int best = board->currentScore();
    EXPECT_GT(best, 100);
    EXPECT_TRUE(board->gameEndedOverlay->activeInHierarchy());
    const std::string banner = board->gameEndedText->text();
    EXPECT_TRUE(banner == "New Record!" || banner == "Game Over!") << banner;
    EXPECT_EQ(board->bestScoreText->text(), engine::StringFormat("{0:n0}", best));
    game_run::KeepPictures(run, "2048_");

    // The next start shows the same best score on the same size.
    run.Quit();
    run.Start(LaunchPayload::MakeEnclosurePayload(enclosure));
    ASSERT_TRUE(run.FramesUntil(InPlay, 900));
    run.Frames(30);
    Two048Item* again = BoardInPlay();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->currentDifficultyIndex, 0);
    EXPECT_EQ(again->bestScoreText->text(), engine::StringFormat("{0:n0}", best));
}

}  // namespace
