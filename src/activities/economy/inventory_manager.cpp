#include "activities/economy/inventory_manager.h"

#include "activities/economy/iap_manager.h"

#include "base/storage/amoeba_file.h"
#include "engine/core/engine.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/templates.h"
#include "world/playground/amoeba_playground.h"

#include <algorithm>

void InventoryManager::Awake() {
    if (!AwakeSingleton()) return;
    singletonLoadingWeight = 5.0f;
    isSingletonLoaded = false;
    singletonLoadingPercentComplete = 0.0f;
    ownedItems.LoadFromDisk();
    EnclosureLinks::SetInventory(&ownedItems);
    PlaygroundItem::dragPhysicsMaterial = playgroundItemDragPhysicsMaterial;
}

void InventoryManager::OnDestroy() {
    // The singleton's own instance only: a second manager that gave way changed nothing.
    if (EnclosureLinks::Inventory() == &ownedItems) PlaygroundItem::dragPhysicsMaterial.reset();
    EnclosureLinks::ClearInventory(&ownedItems);
    SingletonBehaviour::OnDestroy();
}

void InventoryManager::Start() {
    SingletonBehaviour::Start();
    StartRoutine(Preload());
}

// Nothing to pre-load in this form; the turn is still taken so that the loading order holds. The
// store's list is the built-in catalogue, so it is filled once loading ends.
engine::Routine InventoryManager::Preload() {
    co_await engine::WaitUntil{[this] { return CanPreload; }};
    singletonLoadingPercentComplete = 100.0f;
    isSingletonLoaded = true;
    ownedItems.TellPopulatedListeners(true);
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

void InventoryManager::StartBuyItemWorkflow(engine::Component*, BuyItemWorkflow& workflow,
                                            const std::string& sku) {
    if (purchaseInProgress) {
        workflow.BuyItemFailed(sku, purchasePendingMessage);
        return;
    }
    const OwnedItemsInventory::CatalogueItem* item = OwnedItemsInventory::FindCatalogueItem(sku);
    if (!item) {
        engine::Log::Error("ERROR: Could not find item SKU to buy: " + sku);
        workflow.BuyItemFailed(sku, "This item is not in the store.");
        return;
    }
    IAPManager* coins = IAPManager::Manager();
    if (item->price > 0 && (!coins || !coins->SpendCoins(item->price))) {
        workflow.BuyItemFailed(sku, notEnoughCoinsMessage);
        return;
    }
    purchaseInProgress = true;
    std::shared_ptr<SingleOwnedItemInstance> instance;
    const InventoryError error = ownedItems.AddItem(sku, engine::Guid(), instance);
    purchaseInProgress = false;
    if (error != InventoryError::None || !instance) {
        if (coins && item->price > 0) coins->AwardFreeCoins(item->price, "Refund " + sku, {});
        workflow.BuyItemFailed(sku, "The item could not be added.");
        return;
    }
    workflow.BuyItemSucceeded(sku, instance, "You bought " + item->title + ".");
}

std::string InventoryManager::CoinsString(int64_t cost, bool includeCoinsText) {
    return AmoebaPlayground::CoinsString(cost, includeCoinsText);
}

std::vector<Enclosure::EnclosureMetaData> InventoryManager::GetAllOwnedEnclosureMetaData(bool decreasingDate,
                                                                                         bool) const {
    std::vector<Enclosure::EnclosureMetaData> out;
    const std::string root = AmoebaFile::CurrentRoot();
    if (root.empty()) return out;
    const std::string folder =
        root + AmoebaFile::GetDataFileSubDirectory(AmoebaFile::amoebaEnclosuresDirectory);
    if (!engine::Files::DirectoryExists(folder)) return out;
    for (const std::string& path : engine::Files::ListDirectories(folder)) {
        const std::string name = engine::Files::FileName(path);
        const std::optional<engine::Guid> guid = engine::Guid::Parse(name);
        if (!guid || guid->IsEmpty()) continue;  // not an enclosure's folder
        std::optional<Enclosure::EnclosureMetaData> meta =
            AmoebaFile::LoadEnclosureMetaData<Enclosure::EnclosureMetaData>(*guid);
        const bool groupLoads = meta && AmoebaFile::LoadAmoebaGroup(meta->amoebaGroupGUID).has_value();
        if (!groupLoads) {
            engine::Log::Error("Skipping enclosure that failed to load, GUID: " + guid->ToString() +
                               ", data: " + (meta ? "True" : "False"));
            continue;
        }
        out.push_back(std::move(*meta));
    }
    std::stable_sort(out.begin(), out.end(), [decreasingDate](const auto& a, const auto& b) {
        return decreasingDate ? b.creationDate < a.creationDate : a.creationDate < b.creationDate;
    });
    return out;
}
