#include <gtest/gtest.h>

#include <memory>

#include "activities/clothes/clothes_accessory_item.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine_test/headless_engine.h"

namespace {

TEST(ClothesAccessoryItem, ClothesWithoutPlacementSwitchTheItemOff) {
    engine_test::HeadlessEngine game;
    auto& object = engine::GameObject::Create("hats.cap");
    object.transform().setPosition(engine::Vector3(3, 4, 0));
    auto& item = object.AddComponent<ClothesAccessoryItem>();
    auto instance = std::make_shared<ClothesInstance>();
    instance->fullClothesId = "hats.cap";
    engine::LogCapture log;
    item.setClothes(instance);
    EXPECT_TRUE(log.Contains("No positioning info for wearable when setting clothes"));
    EXPECT_FALSE(object.activeSelf());
    EXPECT_EQ(item.clothes(), instance);  // the very instance, not a copy
    EXPECT_FALSE(item.HasBounds());
    EXPECT_EQ(item.Bounds().center, engine::Vector3(3, 4, 0));
    EXPECT_EQ(item.Bounds().extents, engine::Vector3(0.0f));
}

}  // namespace
