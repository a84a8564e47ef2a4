// The 2048 board in the real playground after the first pond: the player owns a board (its
// record as an earlier session saved it), lifts it out of the edit mode's objects bar into the
// enclosure, starts a game with a tap, merges tiles with swipes, and ten seconds later an amoeba
// joins and slides; the best score is still there after a restart of the program.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "activities/toys/boardgames/two048_item.h"
#include "base/records/single_owned_item_instance.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/date_time.h"
#include "engine/core/game_object.h"
#include "engine/core/guid.h"
#include "engine/core/number_format.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "game_run/game_run.h"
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

// A touch of the view at a screen pixel (origin lower left), held two frames.
std::string TapAtPixel(Vector2 pixel) {
    return "down 0 " + game_run::ScriptPixel(pixel.x, pixel.y) + "\nwait 2\nup 0\n";
}

Vector2 PixelOf(const Vector3& world) {
    const Vector3 screen = engine::Camera::main()->WorldToScreenPoint(world);
    return {screen.x, screen.y};
}

// A tap on a control of the screen's canvas.
std::string TapOnScreenUi(const engine::ui::RectTransform& rect) {
    const engine::Rect box = engine::ui::RectTransformUtility::ScreenRect(rect);
    return TapAtPixel(box.center());
}

// A tap on a control of a canvas in the world.
std::string TapOnUi(const engine::ui::RectTransform& rect) {
    const Vector3 centre = rect.transform().TransformPoint(Vector3(rect.rect().center(), 0.0f));
    return TapAtPixel(PixelOf(centre));
}

// A swipe of 200 pixels from the board's centre in three moves.
std::string Swipe(Vector2 from, Vector2 by) {
    std::string script = "down 0 " + game_run::ScriptPixel(from.x, from.y) + "\nwait 2\n";
    for (int step = 1; step <= 3; ++step) {
        const Vector2 at = from + by * (float(step) / 3.0f);
        script += "move 0 " + game_run::ScriptPixel(at.x, at.y) + "\nwait 2\n";
    }
    return script + "up 0\nwait 20\n";
}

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

TEST(Two048InPlay, APlacedBoardIsPlayedByThePlayerAndAnAmoebaAndKeepsItsBestScore) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    // The player owns a 2048 board that stands in no enclosure yet.
    auto owned = std::make_shared<SingleOwnedItemInstance>(engine::DateTime::Now(), 0,
                                                           engine::Guid::NewGuid(), "item_2048");
    ASSERT_TRUE(AmoebaFile::SaveOwnedInstance(*owned, UploadPriority::Medium, false));
    const engine::Guid enclosure = PlaygroundInFront()->GetEnclosure()->enclosureMetaData.enclosureGUID();
    run.Frames(10);
    run.Quit();
    run.Start(LaunchPayload::MakeEnclosurePayload(enclosure));
    ASSERT_TRUE(run.FramesUntil(InPlay, 900));
    run.Frames(60);

    // Edit mode: the board waits on the objects bar; lifted up and let go in the middle.
    ASSERT_TRUE(run.Play(TapOnScreenUi(*PlaygroundInFront()->editButton)));
    ASSERT_TRUE(
        run.FramesUntil([] { return PlaygroundInFront() && PlaygroundInFront()->IsInEditMode(); }, 300));
    run.Frames(30);
    auto* placement = engine::GameObject::FindObjectOfType<PlaygroundPlacement>();
    ASSERT_NE(placement, nullptr);
    std::shared_ptr<ObjectsBarItem> entry;
    for (const auto& onBar : placement->onBarItems)
        if (auto typed = std::dynamic_pointer_cast<PlaygroundPlacementItem>(onBar))
            if (typed->ItemContainer() && typed->ItemContainer()->sku() == "item_2048") entry = onBar;
    ASSERT_NE(entry, nullptr) << "the owned board is on the bar";
    const Vector3 onBar =
        placement->CameraForItem(*entry)->WorldToScreenPoint(entry->GetCurrentWorldPosition());
    const Vector2 from(onBar.x, onBar.y);
    const Vector2 to(640, 400);
    std::string lift = "down 0 " + game_run::ScriptPixel(from.x, from.y) + "\nwait 3\n";
    for (int step = 1; step <= 12; ++step) {
        const Vector2 at = from + (to - from) * (float(step) / 12.0f);
        lift += "move 0 " + game_run::ScriptPixel(at.x, at.y) + "\nwait 2\n";
    }
    lift += "wait 10\nup 0\nwait 30\n";
    ASSERT_TRUE(run.Play(lift));
    ASSERT_TRUE(run.Play(
        TapOnScreenUi(engine::ui::RectTransform::Of(PlaygroundInFront()->doneButton->gameObject()))));
    ASSERT_TRUE(run.FramesUntil(InPlay, 600));
    run.Frames(120);
    Two048Item* board = BoardInPlay();
    ASSERT_NE(board, nullptr) << "the board stands in the playground";
    ASSERT_NE(board->ownedInstance, nullptr);
    EXPECT_EQ(board->ownedInstance->ContainedInEnclosureGUID(), enclosure);
    // A new board waits for its first game, unless an amoeba has come to play it meanwhile.
    if (board->users.empty()) {
        EXPECT_TRUE(board->GameEnded());
        EXPECT_TRUE(board->startOverlay->activeInHierarchy());
    }
    run.Play("shot 2048_start.png\nwait 1\n");

    // A tap on the play area starts the game when none runs; swipes slide and merge.
    Vector3 centre = board->PlayAreaCenterPosition();
    ASSERT_TRUE(run.Play(TapAtPixel(PixelOf(centre))));
    run.Frames(5);
    ASSERT_FALSE(board->GameEnded());
    EXPECT_GE(TilesOn(*board), 2);
    const Vector2 ways[4] = {{-200, 0}, {0, -200}, {200, 0}, {0, 200}};
    int swipes = 0;
    bool playerSlid = false;
    for (; swipes < 24 && !(playerSlid && board->currentScore() > 0); ++swipes) {
        centre = board->PlayAreaCenterPosition();
        ASSERT_TRUE(run.Play(Swipe(PixelOf(centre), ways[swipes % 4])));
        // Only the player's slide sets the freeze.
        playerSlid = playerSlid || board->userInteractionFreezeTime > run.Now();
    }
    EXPECT_TRUE(playerSlid) << "after " << swipes << " swipes";
    EXPECT_GT(board->currentScore(), 0) << "after " << swipes << " swipes";
    EXPECT_FALSE(board->CanUse(*game_run::LiveAmoebas().at(0))) << "the player's slide keeps amoebas off";
    run.Play("shot 2048_player.png\nwait 1\n");

    // Ten seconds on, a tap on the board's frame beside the play area calls the nearest amoeba, which plays.
    run.Frames(620);
    const int tiles = TilesOn(*board);
    const int score = board->currentScore();
    const Vector3 strip = board->transform().TransformPoint(Vector3(-26.5f, 0, 0));
    ASSERT_TRUE(run.Play(TapAtPixel(PixelOf(strip))));
    ASSERT_TRUE(run.FramesUntil([&] { return !board->users.empty(); }, 60)) << "an amoeba joins";
    ASSERT_TRUE(
        run.FramesUntil([&] { return TilesOn(*board) != tiles || board->currentScore() != score; }, 60 * 30))
        << "the amoeba slides";
    run.Play("shot 2048_amoeba.png\nwait 1\n");

    // The restart button keeps the score as the best of this size, and so does the next start.
    run.Frames(30);
    const int best = board->currentScore();
    ASSERT_GT(best, 0);
    ASSERT_TRUE(run.Play(TapOnUi(engine::ui::RectTransform::Of(board->restartButton->gameObject()))));
    run.Frames(5);
    EXPECT_EQ(board->currentScore(), 0);
    EXPECT_EQ(board->bestScoreText->text(), engine::StringFormat("{0:n0}", best));
    run.Quit();
    run.Start(LaunchPayload::MakeEnclosurePayload(enclosure));
    ASSERT_TRUE(run.FramesUntil(InPlay, 900));
    run.Frames(30);
    Two048Item* again = BoardInPlay();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->bestScoreText->text(), engine::StringFormat("{0:n0}", best));
}

}  // namespace
