// The picture book and the phone in the running game: bought in the store with the coins on the
// player's account and put down in the playground (tools/input_scripts/toys_3.txt), then
// used: a finger turns the book's right page over the spine, which calls the nearest amoeba to
// read, and the reader pushes pages with its head; a tap on the phone calls the nearest amoeba,
// which picks the phone up and talks on it with the display naming the other side.
//
// The toys are put down at a free place of the playground's choosing; the script's touches on them
// are aimed at where they stand, and the test checks that they land on the toys.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "activities/toys/activity/book/book_item.h"
#include "activities/toys/activity/book/read_book_behavior.h"
#include "activities/toys/activity/phone/phone_behavior.h"
#include "activities/toys/activity/phone/phone_item.h"
#include "backend/sql_database.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "game_run/game_run.h"
#include "ledger.h"
#include "script_steps.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/playground/picked_up_items.h"

namespace {

using engine::Vector3;
using game_run::GameRun;

constexpr const char* scriptName = "toys_3.txt";

using game_run::Ledger;

template <class Item>
Item* PlacedToy() {
    for (Item* item : engine::GameObject::FindObjectsOfType<Item>(false))
        if (item->IsInPlaygroundMode() && item->gameObject().activeInHierarchy()) return item;
    return nullptr;
}

template <class Behavior>
Behavior* RunningBehavior() {
    for (AmoebaMaker* amoeba : game_run::LiveAmoebas())
        if (BehaviorManager* manager = amoeba->behaviorManager())
            if (Behavior* b = manager->GetActiveBehavior<Behavior>(); b && b->IsRunning()) return b;
    return nullptr;
}

// The world point under a view pixel.
Vector3 WorldAt(engine::Vector2 pixel) {
    return engine::Camera::main()->ScreenToWorldPoint(Vector3(pixel.x, pixel.y, 0));
}

TEST(BookAndPhoneInPlay, TheBookAndThePhoneAreBoughtPutDownAndUsed) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    run.Frames(60);
    run.Quit();
    Ledger(run.dataFolder()).Column("UPDATE players SET coins = 1000");
    run.Start();

    // ---- Both bought and standing in the playground.
    game_run::ScriptSteps steps(scriptName, "");
    ASSERT_TRUE(steps.PlayUpTo(run, "# ---- The book and the phone"));
    ASSERT_TRUE(run.FramesUntil(game_run::InPlay, 1200));
    ASSERT_TRUE(steps.PlayUpTo(run, "# The book's row"));
    ASSERT_TRUE(steps.BuyAtRows(run, {"Book", "Phone"}));
    ASSERT_TRUE(steps.PlayUpTo(run, "# ---- A page turned"));
    ASSERT_TRUE(run.FramesUntil(game_run::InPlay, 600));
    BookItem* book = nullptr;
    PhoneItem* phone = nullptr;
    ASSERT_TRUE(run.FramesUntil([&] { return (book = PlacedToy<BookItem>()) != nullptr; }, 300));
    ASSERT_TRUE(run.FramesUntil([&] { return (phone = PlacedToy<PhoneItem>()) != nullptr; }, 300));
    EXPECT_EQ(Ledger(run.dataFolder()).Column("SELECT sku FROM purchases ORDER BY rowid"),
              (std::vector<std::string>{"item_book", "item_phone"}));
    // The book of eight pages opens at its middle spread; the phone is on no line.
    ASSERT_EQ(book->pages.size(), 8u);
    EXPECT_EQ(book->CurrentLeftPage(), 2);
    EXPECT_EQ(phone->CurrentPhoneState(), PhoneItem::PhoneState::Disconnected);
    EXPECT_EQ(phone->babbleAudio.size(), 4u);

    // ---- The player's finger turns the right page over the spine, taking it near its lower
    // outer corner.
    const engine::Vector2 grab = game_run::PixelOf(
        book->transform().TransformPoint(Vector3(0.7f * book->PageWidth(), -0.25f * book->PageHeight(), 0)));
    const engine::Vector2 frac = book->GetDragFracPosition(WorldAt(grab));
    EXPECT_GT(frac.x, 0.75f);
    EXPECT_LT(frac.x, 1.0f);
    EXPECT_GT(frac.y, 0.0f);
    EXPECT_LT(frac.y, 0.5f);
    ASSERT_TRUE(steps.PlayUpTo(run, "# A finger on the book"));
    ASSERT_TRUE(run.Play("shot dbg_a.png\n"));
    ASSERT_TRUE(steps.PlayUpToAimedAt(run, "# The amoeba reads", grab));
    // Let go past the spine, the page finishes its turn by itself: the next spread.
    ASSERT_TRUE(run.FramesUntil([&] { return !book->IsTurning(); }, 120));
    EXPECT_EQ(book->CurrentLeftPage(), 4);

    // The touch called the nearest amoeba, which reads and pushes a page with its head.
    ReadBookBehavior* reader = nullptr;
    ASSERT_TRUE(
        run.FramesUntil([&] { return (reader = RunningBehavior<ReadBookBehavior>()) != nullptr; }, 60));
    EXPECT_EQ(reader->currentBook.get(), book);
    ASSERT_TRUE(run.FramesUntil(
        [&] {
            return reader->IsRunning() && book->IsTurning() && !book->isAutoAnimating &&
                   book->pageCurled.get()->gameObject().activeSelf() &&
                   std::abs(book->dragUseFracPosition.x - 0.5f) < 0.25f;
        },
        60 * 40))
        << int(reader->readingState);
    ASSERT_TRUE(run.Play("wait 1\nshot bookphone_book.png\n"));
    const int before = book->CurrentLeftPage();
    ASSERT_TRUE(run.FramesUntil([&] { return !book->IsTurning(); }, 60 * 5));
    EXPECT_NE(book->CurrentLeftPage() % 2, 1);
    EXPECT_LE(std::abs(book->CurrentLeftPage() - before), 2);

    // ---- A tap on the phone: the nearest amoeba takes it up and talks.
    const engine::Vector2 tap = game_run::PixelOf(phone->transform().position());
    const Vector3 local = phone->transform().InverseTransformPoint(WorldAt(tap));
    EXPECT_LT(std::abs(local.x), 2.5f);
    EXPECT_LT(std::abs(local.y), 3.5f);
    // The script's own pictures wait fixed times; this run takes them at the moment they show.
    game_run::ScriptSteps phoneSteps(scriptName, "# ---- The phone tapped");
    ASSERT_TRUE(phoneSteps.PlayUpToAimedAt(run, "# The amoeba holds", tap));
    PhoneBehavior* caller = nullptr;
    ASSERT_TRUE(run.FramesUntil([&] { return (caller = RunningBehavior<PhoneBehavior>()) != nullptr; }, 60));
    ASSERT_TRUE(run.FramesUntil(
        [&] { return caller->IsRunning() && caller->currentState == PhoneBehavior::PhoneState::TalkOnPhone; },
        60 * 40))
        << int(caller->currentState);
    run.Frames(10);
    EXPECT_TRUE(phone->IsOnline());
    ASSERT_TRUE(phone->display.get()->activeSelf());
    EXPECT_EQ(phone->displayText.get()->text().rfind("Talking to ", 0), 0u)
        << phone->displayText.get()->text();
    EXPECT_GT(phone->displayText.get()->text().size(), std::string("Talking to ").size());
    ASSERT_TRUE(run.Play("wait 1\nshot bookphone_phone.png\n"));
    // The call ends: the amoeba hangs up and puts the phone down.
    ASSERT_TRUE(run.FramesUntil([&] { return !caller->IsRunning(); }, 60 * 20));
    EXPECT_TRUE(phone->IsDisconnected());
    EXPECT_FALSE(phone->display.get()->activeSelf());
    EXPECT_EQ(phone->NumberInUse(), 0);
    game_run::KeepPictures(run, "bookphone_");
}

}  // namespace
