// The drawing book and the crayon in the running game (tools/input_scripts/toys_2_draw.txt): a
// player with 160 coins on the account buys both in the store, which puts them down in the
// playground; a tap on the crayon sends the closest amoeba, which fetches the crayon, carries it
// to the book and draws on the page; when it stops, the page is written as its painting and
// listed in the gallery.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "activities/media/media_manager.h"
#include "activities/toys/activity/drawing/crayon_item.h"
#include "activities/toys/activity/drawing/draw_behavior.h"
#include "activities/toys/activity/drawing/drawing_book_item.h"
#include "backend/sql_database.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game_run/game_run.h"
#include "ledger.h"
#include "script_steps.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_maker.h"

namespace {

using game_run::GameRun;

using game_run::Ledger;

template <class Item>
Item* PlacedToy() {
    for (Item* item : engine::GameObject::FindObjectsOfType<Item>(false))
        if (item->IsInPlaygroundMode() && item->gameObject().activeInHierarchy()) return item;
    return nullptr;
}

DrawBehavior* RunningDraw() {
    for (AmoebaMaker* amoeba : game_run::LiveAmoebas())
        if (BehaviorManager* manager = amoeba->behaviorManager())
            if (auto* draw = manager->GetActiveBehavior<DrawBehavior>(); draw && draw->IsRunning())
                return draw;
    return nullptr;
}

std::vector<MediaManager::MediaEntry> Paintings() {
    MediaManager* media = MediaManager::Manager();
    return media ? media->GetEntriesOfType(MediaManager::MediaType::AmoebaDrawing)
                 : std::vector<MediaManager::MediaEntry>{};
}

TEST(DrawingToys, TheBookAndTheCrayonAreBoughtAndAnAmoebasDrawingIsStoredAsItsPainting) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    run.Frames(60);
    run.Quit();
    Ledger(run.dataFolder()).Column("UPDATE players SET coins = 160");
    run.Start();

    // ---- Bought and standing in the playground.
    game_run::ScriptSteps script("toys_2_draw.txt", "# The home screen");
    // The enclosure's row, and its playground once it has loaded.
    ASSERT_TRUE(script.PlayStep(run));
    ASSERT_TRUE(run.FramesUntil(game_run::InPlay, 1200));
    ASSERT_TRUE(script.PlayUpTo(run, "# A tap on the crayon"));
    ASSERT_TRUE(run.FramesUntil(game_run::InPlay, 600));
    DrawingBookItem* book = nullptr;
    CrayonItem* crayon = nullptr;
    ASSERT_TRUE(run.FramesUntil(
        [&] { return (book = PlacedToy<DrawingBookItem>()) && (crayon = PlacedToy<CrayonItem>()); }, 300));
    EXPECT_EQ(Ledger(run.dataFolder()).Column("SELECT sku FROM purchases ORDER BY sku"),
              (std::vector<std::string>{"item_crayon", "item_drawingbook"}));
    EXPECT_EQ(Ledger(run.dataFolder()).Column("SELECT coins FROM players"), std::vector<std::string>{"0"});
    EXPECT_EQ(book->renderTexture->width(), 1024);
    EXPECT_EQ(book->renderTexture->height(), 768);
    EXPECT_EQ(book->transform().position().z, 30.0f);
    for (AmoebaMaker* amoeba : game_run::LiveAmoebas()) {
        auto* draw = amoeba->behaviorManager()->GetBehavior<DrawBehavior>();
        ASSERT_NE(draw, nullptr);
        EXPECT_GT(draw->GetSelectionWeight(), 0.0f);
    }
    // The script's tap lands on the crayon where the game put it down.
    EXPECT_EQ(game_run::ScriptPoint(crayon->transform().position()), "0.4547 0.2278");
    EXPECT_TRUE(Paintings().empty());

    // ---- The tap on the crayon: the closest amoeba fetches it and draws in the book.
    ASSERT_TRUE(script.PlayStep(run));
    DrawBehavior* draw = nullptr;
    ASSERT_TRUE(run.FramesUntil([&] { return (draw = RunningDraw()) != nullptr; }, 60));
    EXPECT_EQ(draw->crayonItem.get(), crayon);
    EXPECT_EQ(draw->bookItem.get(), book);
    // Ten seconds on, it draws its legs on the page with the crayon in its head: the picture.
    ASSERT_TRUE(script.PlayStep(run));
    ASSERT_TRUE(draw->IsRunning());
    EXPECT_EQ(draw->currentDrawState, DrawBehavior::DrawState::Draw);
    game_run::KeepPictures(run, "draw");
    AmoebaMaker* artist = draw->amoebaMaker();
    ASSERT_NE(artist, nullptr);
    const engine::Guid artistGuid = artist->guid;
    EXPECT_TRUE(draw->HoldsCrayon());
    EXPECT_TRUE(book->hasMarks);

    // ---- The painting: stored for the amoeba once it stops, and listed in the gallery.
    ASSERT_TRUE(run.FramesUntil([&] { return !Paintings().empty(); }, 60 * 60));
    EXPECT_EQ(RunningDraw(), nullptr);
    run.Frames(30);
    const std::vector<MediaManager::MediaEntry> paintings = Paintings();
    ASSERT_EQ(paintings.size(), 1u);
    EXPECT_EQ(paintings[0].amoebaGUIDs, std::vector<engine::Guid>{artistGuid});
    EXPECT_EQ(paintings[0].path.rfind("/drawings/" + artistGuid.ToString() + "/painting-", 0), 0u)
        << paintings[0].path;
    ASSERT_TRUE(run.FramesUntil([&] { return engine::Files::FileExists(paintings[0].GetFullPath()); }, 120));
    const auto stored = AmoebaFile::LoadImage(paintings[0].GetFullPath(), false, false);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->width(), 1024);
    EXPECT_EQ(stored->height(), 768);
    int coloured = 0;
    for (int y = 0; y < 768; y += 8)
        for (int x = 0; x < 1024; x += 8) {
            const engine::Color c = stored->GetPixel(x, y);
            coloured += c.r < 0.9f || c.g < 0.9f || c.b < 0.9f;
        }
    EXPECT_GT(coloured, 100);
}

}  // namespace
