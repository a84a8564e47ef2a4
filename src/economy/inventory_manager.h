#pragma once
// The items the player owns. This is the minimal form that keeps start-up and loading running; the
// economy subsystem's manager replaces it in place. It owns no items of its own; the player's
// enclosures are the ones stored in the data folder.

#include <memory>
#include <string>
#include <vector>

#include "enclosure/enclosure.h"
#include "enclosure/owned_items_inventory.h"
#include "engine/core/guid.h"
#include "playground/playground_item.h"
#include "records/single_owned_item_instance.h"
#include "shell/managers/singleton_behaviour.h"

class InventoryManager : public Singleton<InventoryManager> {
public:
    using SingleOwnedItemInstance = ::SingleOwnedItemInstance;

    // The owned items, loaded when the manager is created and registered as the enclosure's
    // inventory.
    OwnedItemsInventory ownedItems;

    // Some stored enclosure loads, with its amoeba group.
    bool HasEnclosures() const { return !GetAllOwnedEnclosureMetaData(false, false).empty(); }
    const SingleOwnedItemInstance* GetOwnedInstanceByGUID(const engine::Guid&) const { return nullptr; }
    // The metadata of every stored enclosure whose record and amoeba group both load, by creation
    // date (newest first with `decreasingDate`). One that does not load is left out and logged,
    // never deleted, whatever `deleteNonExisting` asks: without the owned items this form cannot
    // tell a damaged enclosure from one it failed to read for a moment, and a player's enclosure is
    // not to be lost to a passing failure.
    std::vector<Enclosure::EnclosureMetaData> GetAllOwnedEnclosureMetaData(bool decreasingDate,
                                                                           bool deleteNonExisting) const;

    // The item templates by store identifier. Minimal form: a template is the engine template of
    // that name; the store catalogue builds the full registry.
    // The name of the item template of the SKU, or empty when there is none.
    static std::string GetItemPrefabBySKU(const std::string& sku, bool includeItemsWithVariants);
    // A new container made from the SKU's template and named after it; null (logged) without one.
    static PlaygroundItemContainer* CreatePlaygroundItemContainerFromSKU(const std::string& sku);
    // The same for an owned instance's SKU, with the instance attached to the container.
    static PlaygroundItemContainer* CreatePlaygroundItemContainerFromOwnedInstance(
        const std::shared_ptr<SingleOwnedItemInstance>& ownedInstance);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine Preload();
};
