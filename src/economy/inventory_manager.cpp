#include "economy/inventory_manager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/templates.h"

void InventoryManager::Awake() {
    if (!AwakeSingleton()) return;
    singletonLoadingWeight = 5.0f;
    isSingletonLoaded = false;
    singletonLoadingPercentComplete = 0.0f;
    ownedItems.LoadFromDisk();
    EnclosureLinks::SetInventory(&ownedItems);
}

void InventoryManager::OnDestroy() {
    EnclosureLinks::ClearInventory(&ownedItems);
    SingletonBehaviour::OnDestroy();
}

void InventoryManager::Start() {
    SingletonBehaviour::Start();
    StartRoutine(Preload());
}

// Nothing to pre-load in this form; the turn is still taken so that the loading order holds.
engine::Routine InventoryManager::Preload() {
    co_await engine::WaitUntil{[this] { return CanPreload; }};
    singletonLoadingPercentComplete = 100.0f;
    isSingletonLoaded = true;
}

std::string InventoryManager::GetItemPrefabBySKU(const std::string& sku, bool) {
    return engine::Templates::Has(sku) ? sku : std::string();
}

PlaygroundItemContainer* InventoryManager::CreatePlaygroundItemContainerFromSKU(const std::string& sku) {
    return OwnedItemsInventory::ContainerFromTemplate(sku);
}

PlaygroundItemContainer* InventoryManager::CreatePlaygroundItemContainerFromOwnedInstance(
    const std::shared_ptr<SingleOwnedItemInstance>& ownedInstance) {
    if (!ownedInstance) return nullptr;
    PlaygroundItemContainer* container = CreatePlaygroundItemContainerFromSKU(ownedInstance->sku);
    if (container) container->setOwnedInstance(ownedInstance);
    return container;
}
