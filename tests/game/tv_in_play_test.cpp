// The television in the running game (tools/input_scripts/toys_3.txt): after the book and the
// phone, a player with the coins on the account buys it in the store and the game puts it down in
// the playground; a tap on it switches its clip on and calls every amoeba, which line up below the
// screen and watch it.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "activities/economy/iap_manager.h"
#include "activities/toys/activity/television/tv_behavior.h"
#include "activities/toys/activity/television/tv_item.h"
#include "aim_at_items.h"
#include "backend/sql_database.h"
#include "base/records/single_owned_item_instance.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "game_run/game_run.h"
#include "ledger.h"
#include "script_steps.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/playground/amoeba_playground.h"

namespace {

using game_run::GameRun;
using game_run::InPlay;

using game_run::Ledger;

TVItem* PlacedTV() {
    for (TVItem* item : engine::GameObject::FindObjectsOfType<TVItem>(false))
        if (item->IsInPlaygroundMode() && item->gameObject().activeInHierarchy()) return item;
    return nullptr;
}

TEST(TVInPlay, TheBoughtTelevisionIsSwitchedOnByATapAndTheAmoebasWatchIt) {
    GameRun run;
    ASSERT_TRUE(game_run::StartAfterFirstPondWithCoins(run, 1200));

    // The book and the phone as the script buys and uses them; then the television, bought in the
    // store for its 500 coins, stands dark in the playground.
    game_run::ScriptSteps steps("toys_3.txt", "");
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
    EXPECT_EQ(Ledger(run.dataFolder()).Column("SELECT sku FROM purchases ORDER BY rowid"),
              (std::vector<std::string>{"item_book", "item_phone", "item_tv"}));
    EXPECT_EQ(IAPManager::Manager()->NumberOfCoins(), 1200 - 80 - 200 - 500);
    TVItem* tv = PlacedTV();
    ASSERT_NE(tv, nullptr);
    ASSERT_NE(tv->ownedInstance, nullptr);
    EXPECT_EQ(tv->ownedInstance->sku, "item_tv");
    for (AmoebaMaker* amoeba : game_run::LiveAmoebas())
        EXPECT_EQ(amoeba->behaviorManager()->GetBehavior<TVBehavior>()->tvItems.size(), 1u);

    // The tap, aimed at the set where it stands, lands on it; it switches the clip on and calls
    // both amoebas, which line up and watch.
    const engine::Vector2 tap = game_run::PixelOf(tv->transform().position());
    const engine::Vector3 local = tv->transform().InverseTransformPoint(
        engine::Camera::main()->ScreenToWorldPoint(engine::Vector3(tap.x, tap.y, 0)));
    EXPECT_LT(std::abs(local.x), 10.0f) << game_run::ScriptPoint(tv->transform().position());
    EXPECT_LT(std::abs(local.y), 7.5f) << game_run::ScriptPoint(tv->transform().position());
    ASSERT_TRUE(steps.PlayUpToAimedAt(run, "# ---- The office desk", tap));
    // The amoebas watching it, both lined up below the screen.
    std::vector<TVBehavior*> watchers;
    const auto bothWatch = [&] {
        watchers.clear();
        for (AmoebaMaker* amoeba : game_run::LiveAmoebas())
            if (auto* b = amoeba->behaviorManager()->GetActiveBehavior<TVBehavior>();
                b && b->IsRunning() && b->currentState == TVBehavior::TVState::Watch)
                watchers.push_back(b);
        return watchers.size() == 2;
    };
    // A hint that came over the playground may have taken the tap, and an amoeba may have been
    // called off the set by something else before it sat down: the player closes the hints and
    // taps the set again where it stands, twice when it plays (off, and on again to call both).
    const auto tapTheSet = [&] {
        game_run::CloseShownHints(run);
        return run.Play("down 0 " + game_run::ScriptPoint(tv->transform().position()) +
                        "\nwait 3\nup 0\nwait 30\n");
    };
    for (int attempt = 0; attempt < 4 && !bothWatch(); ++attempt) {
        if (run.FramesUntil([&] { return tv->videoPlayer->isPlaying(); }, 600) &&
            run.FramesUntil(bothWatch, 60 * 20))
            break;
        if (tv->IsPlaying()) {
            ASSERT_TRUE(tapTheSet());
        }
        ASSERT_TRUE(tapTheSet());
    }
    ASSERT_TRUE(tv->videoPlayer->isPlaying()) << game_run::Doings();
    ASSERT_TRUE(bothWatch()) << game_run::Doings();
    ASSERT_TRUE(run.Play("wait 1\nshot tv_in_play.png\n"));
    EXPECT_TRUE(tv->videoPlayer->isPlaying());
    EXPECT_GE(tv->videoPlayer->frame(), 0);
    EXPECT_NE(tv->screenRenderer->sprite, nullptr);
    EXPECT_EQ(tv->NumberInUse(), 2);
    game_run::KeepPictures(run, "tv_");
}

}  // namespace
