// The office desk in the running game (tools/input_scripts/toys_3.txt): after the book, the phone
// and the television, a player with the coins on the account buys the desk in the store and the
// game puts it down in the playground. A tap on it sends the nearest amoeba to work at it: the
// amoeba takes the seat and types, draws or files; a touch at the desk's bell rings it.
//
// The desk is put down at a free place of the playground's choosing; the script's taps on it are
// aimed at where it stands, and the test checks that they land on the desk and its bell.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "activities/toys/activity/desk/desk_behavior.h"
#include "activities/toys/activity/desk/desk_item.h"
#include "backend/sql_database.h"
#include "base/shell/managers/sound_player.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "game_run/game_run.h"
#include "game_run/visibility.h"
#include "ledger.h"
#include "script_steps.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/playground/amoeba_playground.h"

namespace {

using engine::Vector3;
using game_run::GameRun;
using game_run::InPlay;
using game_run::Ledger;
using State = DeskBehavior::DeskState;

constexpr const char* scriptName = "toys_3.txt";

DeskItem* PlacedDesk() {
    for (DeskItem* item : engine::GameObject::FindObjectsOfType<DeskItem>(false))
        if (item->IsInPlaygroundMode() && item->gameObject().activeInHierarchy()) return item;
    return nullptr;
}

DeskBehavior* RunningDeskBehavior() {
    for (AmoebaMaker* amoeba : game_run::LiveAmoebas())
        if (BehaviorManager* manager = amoeba->behaviorManager())
            if (auto* b = manager->GetActiveBehavior<DeskBehavior>(); b && b->IsRunning()) return b;
    return nullptr;
}

// The world point under a view pixel.
Vector3 WorldAt(engine::Vector2 pixel) {
    return engine::Camera::main()->ScreenToWorldPoint(Vector3(pixel.x, pixel.y, 0));
}

bool BellSounds(const DeskItem& desk) {
    AmoebaPlayground* playground = game_run::PlaygroundInFront();
    SoundPlayer* player = playground ? playground->soundPlayer.get() : nullptr;
    if (!player || !desk.ringBellClip) return false;
    for (const auto& source : player->audioSources())
        if (source->audioSource && source->audioSource->clip() == desk.ringBellClip &&
            source->audioSource->isPlaying())
            return true;
    return false;
}

TEST(DeskInPlay, TheBoughtDeskIsTappedAnAmoebaWorksAtItAndTheBellRings) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    run.Frames(60);
    run.Quit();
    Ledger(run.dataFolder()).Column("UPDATE players SET coins = 1200");
    run.Start();

    // The book, the phone and the television, as the script buys and uses them.
    game_run::ScriptSteps steps(scriptName, "");
    ASSERT_TRUE(steps.PlayUpTo(run, "# ---- The book and the phone"));
    ASSERT_TRUE(run.FramesUntil(InPlay, 1200));
    ASSERT_TRUE(steps.PlayUpTo(run, "# The book's row"));
    ASSERT_TRUE(steps.BuyAtRows(run, {"Book", "Phone"}));
    ASSERT_TRUE(steps.PlayUpTo(run, "# ---- The television"));
    ASSERT_TRUE(run.FramesUntil(InPlay, 600));
    ASSERT_TRUE(steps.PlayUpTo(run, "# The television's row"));
    ASSERT_TRUE(steps.BuyAtRows(run, {"Television"}));
    ASSERT_TRUE(steps.PlayUpTo(run, "# A tap on the television"));
    ASSERT_TRUE(run.FramesUntil(InPlay, 600));
    ASSERT_TRUE(steps.PlayUpTo(run, "# ---- The office desk"));
    ASSERT_TRUE(run.FramesUntil(InPlay, 600));

    // ---- Bought for its 400 coins, standing in the playground.
    ASSERT_TRUE(steps.PlayUpTo(run, "# The desk's row"));
    ASSERT_TRUE(steps.BuyAtRows(run, {"Office Desk"}));
    ASSERT_TRUE(steps.PlayUpTo(run, "# The badge"));
    ASSERT_TRUE(run.FramesUntil(InPlay, 600));
    DeskItem* desk = nullptr;
    ASSERT_TRUE(run.FramesUntil([&] { return (desk = PlacedDesk()) != nullptr; }, 300));
    EXPECT_EQ(Ledger(run.dataFolder()).Column("SELECT sku FROM purchases ORDER BY rowid"),
              (std::vector<std::string>{"item_book", "item_phone", "item_tv", "item_officedesk"}));
    ASSERT_NE(desk->ownedInstance, nullptr);
    EXPECT_EQ(desk->ownedInstance->sku, "item_officedesk");
    EXPECT_TRUE(desk->drawerClosed);
    EXPECT_NE(desk->drawableItem.get(), nullptr);
    EXPECT_NE(desk->ringBellClip, nullptr);
    EXPECT_NE(desk->typingAudioClip, nullptr);
    EXPECT_NE(desk->drawingAudioClip, nullptr);

    // The badge's popup closed, the tap aimed at the desk lands on it, and the touch aimed at the
    // bell within three bell radii of it.
    ASSERT_TRUE(steps.PlayUpTo(run, "# A tap on the desk"));
    const engine::Vector2 deskAt = game_run::PixelOf(desk->transform().position());
    const Vector3 tap = desk->transform().InverseTransformPoint(WorldAt(deskAt));
    EXPECT_LT(std::abs(tap.x), 20.0f) << game_run::ScriptPoint(desk->transform().position());
    EXPECT_LT(std::abs(tap.y), 12.0f) << game_run::ScriptPoint(desk->transform().position());
    AmoebaMaker* anyone = game_run::LiveAmoebas().front();
    const Vector3 bell = desk->GetBellPosition(*anyone);
    const engine::Vector2 bellAt = game_run::PixelOf(bell);
    const Vector3 touch = WorldAt(bellAt);
    EXPECT_LT(glm::length(Vector3(touch.x - bell.x, touch.y - bell.y, 0)), 1.8f * 3)
        << game_run::ScriptPoint(bell);

    // ---- The tap sends the nearest amoeba, which takes the seat.
    ASSERT_TRUE(steps.PlayUpToAimedAt(run, "# A touch at the desk's bell", deskAt));
    DeskBehavior* worker = nullptr;
    ASSERT_TRUE(run.FramesUntil([&] { return (worker = RunningDeskBehavior()) != nullptr; }, 60));
    EXPECT_EQ(worker->currentDesk.get(), desk);
    EXPECT_TRUE(desk->IsSittingAmoeba(*worker->amoebaMaker()));

    // ---- The touch at the bell rings it.
    ASSERT_TRUE(steps.PlayUpToAimedAt(run, "# The amoeba at work", bellAt));
    EXPECT_TRUE(BellSounds(*desk));

    // The worker reaches its seat, takes up the first action of its stay and draws on the paper:
    // a pen of the amoeba's own colour scribbles along the head's tip.
    ASSERT_TRUE(
        run.FramesUntil([&] { return worker->IsRunning() && worker->currentState == State::Draw; }, 60 * 10))
        << int(worker->currentState);
    EXPECT_EQ(worker->lastStateAction, State::DrawPrepare);
    EXPECT_TRUE(desk->IsAudioPlaying());
    EXPECT_FALSE(worker->AllowPetting());
    ASSERT_TRUE(run.Play("wait 120\n"));
    run.Frames(1);
    EXPECT_TRUE(desk->drawableItem->hasMarks);
    EXPECT_EQ(worker->currentState, State::Draw);
    // The worker is seen at the desk, drawn over the desktop and its paper.
    EXPECT_TRUE(game_run::Seen(worker->amoebaMaker()->gameObject()));
    ASSERT_TRUE(run.Play("shot desk_in_play.png\n"));
    game_run::KeepPictures(run, "desk_");
}

}  // namespace
