// Feeding in the real playground: after hours of play without food an amoeba is hungry, and the
// player buys an apple in the store, which the game puts down in the playground. A hungry amoeba
// goes to it and eats it bite by bite, and the player sees it: the apple drawn whole, then with the
// holes bitten into it, less of it drawn strip by strip, until the last bite takes it out of the
// playground and the inventory. The amoebas that ate are less hungry than when it came.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "activities/economy/inventory_manager.h"
#include "aim_at_items.h"
#include "buy_from_play.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "game_run/game_run.h"
#include "game_run/visibility.h"
#include "ledger.h"
#include "online_play.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/life/amoeba_state_dynamics.h"
#include "world/amoeba/life/scene/amoeba_monitor.h"
#include "world/care/eat_food_behavior.h"
#include "world/care/food_item.h"
#include "world/care/food_slicer.h"

namespace {

using game_run::GameRun;

float Hunger(AmoebaMaker& amoeba) {
    return amoeba.StateDynamics()->GetStateValue("hun", false);
}

bool SomeAmoebaBadlyHungry() {
    for (AmoebaMaker* amoeba : game_run::LiveAmoebas())
        if (amoeba->Monitor() && amoeba->Monitor()->IsBadHunger()) return true;
    return false;
}

// The amoeba eats this food now: its eating runs with the food as its own, on its way to it or
// at it.
bool Eats(AmoebaMaker& amoeba, const FoodItem& food) {
    EatFoodBehavior* eat = amoeba.behaviorManager()->GetActiveBehavior<EatFoodBehavior>();
    return eat && eat->IsRunning() && eat->currentItem.get() == &food;
}

int OwnedApples() {
    InventoryManager* inventory = InventoryManager::Manager();
    return inventory ? inventory->GetNumberOfOwnedItemsBySKU("item_foodapple") : -1;
}

// How far the apple is eaten: the strip at its front (0 to 9, the whole apple at 0) and the bites
// taken from it.
std::string Eaten(FoodItem& food) {
    FoodSlicer* slicer = food.slicer.get();
    return slicer ? slicer->EatenAmountString() : std::string("no slicer");
}

TEST(EatFoodInPlay, AHungryAmoebaEatsABoughtAppleBiteByBiteUntilItIsGone) {
    GameRun run;
    ASSERT_TRUE(game_run::StartAfterFirstPondWithCoins(run, 3000));
    online_play::IntoTheEnclosure(run);
    ASSERT_TRUE(game_run::InPlay());
    // Hours of play without food, an hour in half a second of frames, until an amoeba is badly
    // hungry (the growth of the babies costs them hunger).
    for (int hour = 0; hour < 48 && !SomeAmoebaBadlyHungry(); ++hour) run.PassTime(3600, 120);
    ASSERT_TRUE(SomeAmoebaBadlyHungry());
    game_run::FramesUntilKeptClear(
        run, [] { return false; }, 120);

    const int applesBefore = OwnedApples();
    ASSERT_GE(applesBefore, 0);
    ASSERT_TRUE(game_run::BuyFromThePlayground(run, "Apple"));
    FoodItem* apple = nullptr;
    ASSERT_TRUE(run.FramesUntil([&] { return (apple = game_run::PlacedItem<FoodItem>()) != nullptr; }, 300))
        << "the apple is not put down in the playground";
    const engine::Ref<FoodItem> placed(apple);
    EXPECT_EQ(OwnedApples(), applesBefore + 1);
    std::map<AmoebaMaker*, float> hungerWhenBought;
    for (AmoebaMaker* amoeba : game_run::LiveAmoebas()) hungerWhenBought[amoeba] = Hunger(*amoeba);
    const auto gone = [&] { return placed.get() == nullptr || !placed.get()->IsInPlaygroundMode(); };

    // What the player keeps an eye on meanwhile: which amoebas come to eat the apple, and how
    // hungry each is as it sets out.
    std::map<AmoebaMaker*, float> hungerAsItCame;
    const auto watch = [&] {
        if (FoodItem* food = placed.get())
            for (AmoebaMaker* amoeba : game_run::LiveAmoebas())
                if (Eats(*amoeba, *food) && !hungerAsItCame.count(amoeba))
                    hungerAsItCame[amoeba] = Hunger(*amoeba);
    };

    // The whole apple, seen as it was put down (an amoeba passing over it is waited for).
    game_run::Sight whole;
    ASSERT_TRUE(game_run::FramesUntilKeptClear(run,
                                               [&] {
                                                   watch();
                                                   if (gone() || Eaten(*placed.get()) != "0,0,0") return true;
                                                   whole = game_run::Look(placed.get()->gameObject());
                                                   return bool(game_run::Seen(placed.get()->gameObject()));
                                               },
                                               60 * 10, {apple}))
        << whole.Report();
    ASSERT_FALSE(gone());
    ASSERT_EQ(Eaten(*placed.get()), "0,0,0") << "bitten before the player saw it whole";

    // A hungry amoeba comes and bites: the first strips go, and the apple is seen with the holes
    // in it, less of it drawn than whole; again once half of it is eaten.
    for (const int front : {2, 5}) {
        game_run::Sight bitten;
        const bool seen =
            game_run::FramesUntilKeptClear(run,
                                           [&] {
                                               watch();
                                               if (gone()) return true;
                                               FoodSlicer* slicer = placed.get()->slicer.get();
                                               if (slicer->PrimaryGroupNumber() < front) return false;
                                               bitten = game_run::Look(placed.get()->gameObject());
                                               return bool(game_run::Seen(placed.get()->gameObject()));
                                           },
                                           60 * 60 * 4, {apple});
        ASSERT_TRUE(seen && !gone()) << "strip " << front << " never came to the front and was seen: "
                                     << (gone() ? "the apple is gone" : Eaten(*placed.get())) << "; "
                                     << bitten.Report() << game_run::Doings();
        EXPECT_LT(bitten.own, whole.own) << "strip " << front << ": " << bitten.Report();
        whole = bitten;
    }

    // Half the apple has filled the amoebas that came: together they are less hungry by ten bites
    // at the least, at the lowest sensitivity (a bite of apple is 4 units of hunger, 1 unit moving
    // it by 2 x 0.6 x 0.5 x 0.01).
    ASSERT_FALSE(hungerAsItCame.empty()) << "no amoeba came to eat the apple";
    float hungriest = 0, before = 0, now = 0;
    for (const auto& [amoeba, hunger] : hungerAsItCame) {
        hungriest = std::max(hungriest, hunger);
        before += hungerWhenBought[amoeba];
        now += Hunger(*amoeba);
    }
    EXPECT_GT(hungriest, 0.7f) << "no badly hungry amoeba came to the apple";
    EXPECT_LT(now, before - 10 * 4 * 2 * 0.6f * 0.5f * 0.01f);

    // Full, they leave the rest for later: the player plays on, a minute at a time with an hour
    // between, while they grow hungry again and come back to it, until the last bite takes the
    // apple out of the playground and out of the inventory.
    for (int hour = 0; hour < 24 && !gone(); ++hour) {
        if (game_run::FramesUntilKeptClear(run, gone, 60 * 60, {apple})) break;
        run.PassTime(3600, 120);
    }
    ASSERT_TRUE(gone()) << "the apple is not eaten up: " << Eaten(*placed.get()) << game_run::Doings();
    run.Frames(30);
    EXPECT_EQ(placed.get(), nullptr) << "the eaten apple's object is still there";
    EXPECT_TRUE(game_run::PlacedItems<FoodItem>().empty());
    EXPECT_EQ(OwnedApples(), applesBefore);
}

}  // namespace
