// The fish aquarium in the running game (tools/input_scripts/toys_2_aquarium.txt): a player with
// the aquarium's 500 coins buys it in the store and the game puts it down in the playground, its
// six fish in the colours its settings keep; a tap in the water drops a pellet there and calls the
// nearest amoeba, which carries a pellet into the tank, pushing its head in over the edge, and a
// fish eats it. The picture of the feeding is kept for tools/make_screenshots.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "activities/economy/iap_manager.h"
#include "activities/toys/aquarium/aquarium/aquarium_behavior.h"
#include "activities/toys/aquarium/aquarium/fish_aquarium_item.h"
#include "activities/toys/aquarium/aquarium/pet_fish.h"
#include "backend/sql_database.h"
#include "base/shell/screens/screen_base.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "game_run/game_run.h"
#include "ledger.h"
#include "script_steps.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"

namespace {

using engine::Vector3;
using game_run::GameRun;
using State = AquariumBehavior::AquariumState;

using game_run::Ledger;

FishAquariumItem* PlacedAquarium() {
    for (FishAquariumItem* item : engine::GameObject::FindObjectsOfType<FishAquariumItem>(false))
        if (item->IsInPlaygroundMode() && item->gameObject().activeInHierarchy()) return item;
    return nullptr;
}

std::vector<AquariumBehavior*> Feeders() {
    std::vector<AquariumBehavior*> running;
    for (AmoebaMaker* amoeba : game_run::LiveAmoebas())
        if (auto* b = amoeba->behaviorManager()->GetActiveBehavior<AquariumBehavior>(); b && b->IsRunning())
            running.push_back(b);
    return running;
}

// A feeding amoeba pushing its head over the tank's edge, its pellet with it.
AquariumBehavior* HeadInTheTank(FishAquariumItem& tank) {
    const engine::BoxCollider2D& box = *tank.fullCollider.get();
    for (AquariumBehavior* b : Feeders()) {
        AmoebaSphere* head = b->amoebaController()->head.get();
        if (b->currentState != State::FeedFish || !b->pickupFood.get() || !head) continue;
        const Vector3 p = box.transform().InverseTransformPoint(head->transform().position());
        const float r = head->Radius();
        if (std::abs(p.x) < box.size().x / 2 + r && std::abs(p.y) < box.size().y / 2 + r) return b;
    }
    return nullptr;
}

TEST(AquariumInPlay, TheAquariumIsBoughtPutDownAndAnAmoebaFeedsItsFish) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    run.Frames(60);
    run.Quit();
    Ledger(run.dataFolder()).Column("UPDATE players SET coins = 500");
    run.Start();

    // ---- Bought in the store and standing in the playground.
    ASSERT_TRUE(run.Play(game_run::InputScriptUpTo("toys_2_aquarium.txt", "# The playground's hint")));
    ASSERT_TRUE(run.FramesUntil(game_run::InPlay, 600))
        << (game_run::ScreenInFront() ? game_run::ScreenInFront()->gameObject().name() : "none") << " "
        << Ledger(run.dataFolder()).Column("SELECT sku FROM purchases").size();
    FishAquariumItem* tank = nullptr;
    ASSERT_TRUE(run.FramesUntil([&] { return (tank = PlacedAquarium()) != nullptr; }, 300));
    EXPECT_EQ(Ledger(run.dataFolder()).Column("SELECT sku FROM purchases"),
              std::vector<std::string>{"item_fishaquarium"});
    EXPECT_EQ(IAPManager::Manager()->NumberOfCoins(), 0);
    // Its fish wear the looks its settings keep, one segment a fish.
    ASSERT_EQ(tank->petFish.size(), 6u);
    const std::string config = tank->ownedInstance->ConfigString();
    size_t at = 0;
    for (const auto& ref : tank->petFish) {
        const size_t body = config.find("body=", at);
        ASSERT_NE(body, std::string::npos);
        const size_t end = config.find(';', body);
        const engine::Color colour = FishAquariumItem::StringToColor(config.substr(body + 5, end - body - 5));
        EXPECT_EQ(ref.get()->bodyColor(), colour);
        EXPECT_EQ(ref.get()->mainBody.get()->color, colour);
        at = end;
    }
    for (AmoebaMaker* amoeba : game_run::LiveAmoebas())
        EXPECT_EQ(amoeba->behaviorManager()->GetBehavior<AquariumBehavior>()->allAquariums.size(), 1u);

    // ---- A tap in the water: a pellet hangs where the finger was and the nearest amoeba comes.
    game_run::ScriptSteps script("toys_2_aquarium.txt", "# The playground's hint");
    ASSERT_TRUE(script.PlayUpTo(run, "# The playground's second hint"));
    ASSERT_FALSE(tank->containedFood.empty());
    const Vector3 pellet = tank->containedFood[0].food.get()->transform().position();
    const Vector3 water = tank->swimmableCollider.get()->transform().position();
    EXPECT_LT(std::hypot(pellet.x - water.x, pellet.y - water.y), 3.0f);
    ASSERT_EQ(Feeders().size(), 1u);

    // ---- A fish eats the tapped pellet (its record leaves the water; the pool may hand the pellet
    // out again at once).
    FishFoodItem* tapped = tank->containedFood[0].food.get();
    auto inWater = [&](FishFoodItem* pellet) {
        for (const auto& record : tank->containedFood)
            if (record.food.get() == pellet) return true;
        return false;
    };
    EXPECT_TRUE(run.FramesUntil([&] { return !inWater(tapped); }, 60 * 20));

    // ---- The amoeba carries a pellet to the tank, pushes its head over the edge and lets the
    // pellet go there: into the water, or, let go over the rim, pushed off the tank to be fetched
    // again.
    ASSERT_TRUE(script.PlayUpTo(run, "# The amoeba carries"));
    AquariumBehavior* feeder = nullptr;
    ASSERT_TRUE(run.FramesUntil([&] { return (feeder = HeadInTheTank(*tank)) != nullptr; }, 60 * 60));
    // The picture of this moment, kept for tools/make_screenshots.
    ASSERT_TRUE(run.Play("shot aquarium.png\n"));
    game_run::KeepPictures(run, "aquarium");
    FishFoodItem* carried = feeder->pickupFood.get();
    EXPECT_TRUE(carried->IsPickedUp());
    EXPECT_GE(feeder->collisionJoints.size(), 2u);
    ASSERT_TRUE(run.FramesUntil([&] { return feeder->currentState != State::FeedFish; }, 60 * 3));
    EXPECT_EQ(feeder->currentState, State::BackupAfterFeeding);
    EXPECT_FALSE(carried->IsPickedUp());
    bool pushedOff = false;
    for (const auto& record : tank->expellingFood) pushedOff = pushedOff || record.food.get() == carried;
    EXPECT_TRUE(inWater(carried) || pushedOff);
    // Backed out, it watches without its springs to the tank.
    ASSERT_TRUE(run.FramesUntil([&] { return feeder->currentState != State::BackupAfterFeeding; }, 60));
    EXPECT_EQ(feeder->currentState, State::WatchFeed);
    EXPECT_TRUE(feeder->collisionJoints.empty());
}

}  // namespace
