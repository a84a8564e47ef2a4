#pragma once
// An inventory for the world's own tests and benchmarks, which run without the economy above them:
// the owned-item records of the "inventory" folder, loaded on request, and a small built-in
// catalogue of the enclosure's and the playground's store identifiers. Item containers are made
// from the engine template of the SKU. The game itself uses the economy's InventoryManager.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "world/enclosure/enclosure_links.h"

class StandInInventory : public EnclosureInventory {
public:
    // One entry of the built-in catalogue.
    struct CatalogueItem {
        std::string sku;
        std::string title;
        std::string description;
        std::string category;
        int price = 0;
    };
    static const std::vector<CatalogueItem>& Catalogue();
    static const CatalogueItem* FindCatalogueItem(const std::string& sku);

    std::vector<Instance> ownedItems;

    StoreEntry* GetStoreEntry(const std::string& sku) override;

    // Reads every owned-item record of the current account's "inventory" folder (replacing the
    // list); unreadable files are skipped (the storage layer logs them). Returns how many loaded.
    int LoadFromDisk();

    InventoryError AddItem(const std::string& sku, const engine::Guid& guid, Instance& newInstance) override;
    Instance GetOwnedInstanceByGUID(const engine::Guid& guid) override;
    std::vector<Instance> GetOwnedItemsInContainingEnclosure(const engine::Guid& enclosure) override;
    std::vector<Instance> GetOwnedItemsNotInEnclosure() override;
    std::string GetItemTitle(const std::string& sku) override;
    bool RemoveItemByGUID(const engine::Guid& guid) override;
    std::string GetItemPrefabBySKU(const std::string& sku, bool includeItemsWithVariants) override;
    PlaygroundItemContainer* CreatePlaygroundItemContainerFromSKU(const std::string& sku) override;
    // A new item container from the item's template, named by its SKU; none (logged) when there is
    // no such template.
    static PlaygroundItemContainer* ContainerFromTemplate(const std::string& sku);
    PlaygroundItemContainer* CreatePlaygroundItemContainerFromOwnedInstance(
        const Instance& instance) override;

private:
    std::map<std::string, StoreEntry> storeEntries;
};
