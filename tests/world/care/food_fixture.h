#pragma once
// Food in a walled playground: the care fixture with the real eating behaviour in its row, foods
// made from their templates with owned instances, and the slicer's groups in plain numbers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "care_fixture.h"
#include "engine/render/mesh_renderer.h"
#include "world/care/eat_food_behavior.h"
#include "world/care/food_item.h"
#include "world/care/food_templates.h"
#include "world/care/seek_pellet_behavior.h"
#include "world/playground/playground_item_container.h"

namespace care_test {

class FoodTest : public CareTest {
protected:
    void SetUp() override {
        CareTest::SetUp();
        BehaviorCatalogue::Register<EatFoodBehavior>("Eat Food");
    }

    // A food of the template at the point, started and in playground mode.
    FoodItem& MakeFood(std::string_view sku = FoodTemplates::AppleTemplate, engine::Vector3 at = {0, 0, 0},
                       const std::string& configString = "", float scale = 1) {
        engine::GameObject* root = engine::Templates::Instantiate(sku, &enclosure->transform());
        EXPECT_NE(root, nullptr);
        root->transform().setPosition(at);
        root->transform().setLocalScale(engine::Vector3(scale, scale, 1));
        auto* food = root->GetComponentInChildren<FoodItem>(true);
        auto instance = Instance(std::string(sku), configString);
        root->GetComponent<PlaygroundItemContainer>()->setOwnedInstance(instance);
        food->SetOwnedInstance(instance);
        enclosure->InitializeNewPlaygroundItem(*root->GetComponent<PlaygroundItemContainer>(), at,
                                               std::string(sku), false);
        game.Step();
        if (!food->IsInPlaygroundMode()) food->SetupForPlayground();
        return *food;
    }
    static FoodSlicer& Slicer(FoodItem& food) { return *food.slicer.get(); }
    static std::vector<int> GroupNumbers(FoodItem& food) {
        std::vector<int> numbers;
        for (const auto& group : Slicer(food).sliceGroups) numbers.push_back(group.groupNumber);
        return numbers;
    }
    // The summed box area of a group's live slices.
    static float GroupArea(FoodItem& food, size_t group) {
        float area = 0;
        for (const auto& slice : Slicer(food).sliceGroups[group].slices)
            if (auto* object = slice.get(); object && !object->isDestroyQueued()) {
                const engine::Bounds box = FoodSlicer::SliceBounds(*object);
                area += box.size().x * box.size().y;
            }
        return area;
    }
    static size_t SliceCount(FoodItem& food, size_t group) {
        size_t count = 0;
        for (const auto& slice : Slicer(food).sliceGroups[group].slices)
            if (auto* object = slice.get(); object && !object->isDestroyQueued()) ++count;
        return count;
    }
    // A bite where the slicer says the next one goes, with a head of radius 2.25 (bite radius 1.375).
    static std::optional<FoodItem::StateUnits> BiteFront(FoodItem& food, float head = 2.25f) {
        engine::Vector3 at;
        if (!Slicer(food).GetRandomBitePosition(at)) return std::nullopt;
        return food.BiteAt(at, head, food.GetEatDirection());
    }
};

}  // namespace care_test
