#pragma once
// The fish aquarium from the game's own template in a walled playground on real physics, with the
// pools of temporary items (fish food among them), a fixed seed and a main camera over the origin.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../activity/activity_fixture.h"
#include "activities/toys/aquarium/aquarium/aquarium_behavior.h"
#include "activities/toys/aquarium/aquarium/aquarium_templates.h"
#include "activities/toys/aquarium/aquarium/fish_aquarium_item.h"
#include "activities/toys/aquarium/aquarium/pet_fish.h"
#include "base/records/single_owned_item_instance.h"
#include "engine/core/date_time.h"
#include "world/care/fish_food_item.h"
#include "world/playground/transient_playground_items.h"

namespace aquarium_test {

class AquariumTest : public activity_test::ToyTest {
protected:
    AquariumTest() : ToyTest(40) {}
    void RegisterTemplates() override { AquariumTemplates::Register(); }
    void SetUp() override {
        ToyTest::SetUp();
        GiveEnclosureWallsAndInventory();
        enclosure->enclosureObject = &engine::GameObject::Create("Model", &enclosure->transform());
    }
    // The aquarium from its template at `at`, with an owned instance bought at `bought` that holds
    // `config`, put down in play as the objects bar leaves it. `prepare` runs before it starts.
    FishAquariumItem& MakeAquarium(const std::string& config = "", engine::Vector3 at = {0, 0, 0},
                                   std::optional<engine::DateTime> bought = std::nullopt,
                                   const std::function<void(FishAquariumItem&)>& prepare = nullptr) {
        engine::GameObject* root =
            engine::Templates::Instantiate(AquariumTemplates::FishAquariumTemplate, &enclosure->transform());
        EXPECT_NE(root, nullptr);
        root->transform().setPosition(at);
        FishAquariumItem* item = root->GetComponentInChildren<FishAquariumItem>(true);
        auto instance = std::make_shared<SingleOwnedItemInstance>(bought.value_or(engine::DateTime::Now()),
                                                                  600, engine::Guid(), "item_fishaquarium");
        instance->configString = config;
        item->ownedInstance = instance;
        if (prepare) prepare(*item);
        root->SetActive(true);
        game.Step();
        enclosure->AddTransientPlaygroundItem(*item, "item_fishaquarium", at, false);
        item->SetupForPlayground();
        game.Step();
        return *item;
    }
    FishFoodItem* NewPellet(engine::Vector3 at) {
        PlaygroundItemContainer* box = coins->NewItem<FishFoodItem>(at, false, true);
        return box ? dynamic_cast<FishFoodItem*>(box->playgroundItem.get()) : nullptr;
    }
    int ActivePellets() { return coins->NumberOfActiveItems<FishFoodItem>(false); }
    // A single tap at a world point, as the touch handler hands it to the item.
    static void Tap(FishAquariumItem& item, engine::Vector2 screen) {
        TouchHandler::TouchInfo info(0, screen, engine::TouchPhase::Ended, &item.gameObject(),
                                     TouchHandler::TouchType::Amoeba, nullptr);
        info.touchPosition = screen;
        item.HandleSingleTap(info);
    }
    static engine::Vector3 Local(const FishAquariumItem& item, engine::Vector3 world) {
        return item.fullCollider.get()->transform().InverseTransformPoint(world);
    }
};

}  // namespace aquarium_test
