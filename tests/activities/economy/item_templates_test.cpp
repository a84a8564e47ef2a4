// Copies of the item templates, named by their store identifier.

#include <gtest/gtest.h>

#include "activities/economy/inventory_manager.h"
#include "engine/core/log.h"
#include "engine/core/templates.h"
#include "engine_test/headless_engine.h"

namespace {

using ItemTemplates = engine_test::EngineTest;

// Makes item containers from registered templates and checks what they carry. A template is
// registered under its SKU, the inventory lists that SKU, and the container made for an owned
// instance hands the instance on to the item inside it. An unknown SKU gives an empty template
// name, no container and a logged error.
TEST_F(ItemTemplates, AContainerIsMadeFromItsSkuAndCarriesTheOwnedInstance) {
    engine::Templates::Register("item_ball", [](engine::GameObject& root) {
        engine::GameObject::Create("Item", &root.transform()).AddComponent<PlaygroundItem>();
        root.AddComponent<PlaygroundItemContainer>();
    });
    InventoryManager inventory;
    inventory.playgroundItemPrefabs = {{"item_ball", {}}};
    auto instance =
        std::make_shared<SingleOwnedItemInstance>(engine::DateTime::Now(), 0, engine::Guid(), "item_ball");
    PlaygroundItemContainer* container = inventory.CreatePlaygroundItemContainerFromOwnedInstance(instance);
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->sku(), "item_ball");
    EXPECT_EQ(container->ownedInstance(), instance);
    ASSERT_NE(container->playgroundItem.get(), nullptr);
    EXPECT_EQ(container->playgroundItem->ownedInstance, instance);
    // Registered templates are shared by the whole process, so they are cleared to keep them out
    // of later tests.
    engine::Templates::Clear();
}

TEST_F(ItemTemplates, AnUnknownSkuIsLoggedAndMakesNothing) {
    // Must exist before the calls, as it is the capture that the error is looked up in.
    engine::LogCapture log;
    InventoryManager inventory;
    EXPECT_EQ(inventory.GetItemPrefabBySKU("item_nothing", true), "");
    EXPECT_EQ(inventory.CreatePlaygroundItemContainerFromSKU("item_nothing"), nullptr);
    EXPECT_TRUE(log.Contains("ERROR: Could not find item SKU to add: item_nothing"));
}

}  // namespace
