#pragma once
// The items the player owns. It owns none in this form, so no enclosure is found.
// This is the minimal form that keeps start-up and loading running; the economy subsystem's
// manager replaces it in place.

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

    bool HasEnclosures() const { return false; }
    const SingleOwnedItemInstance* GetOwnedInstanceByGUID(const engine::Guid&) const { return nullptr; }
    // The metadata of every owned enclosure, newest first with `decreasingDate`.
    std::vector<Enclosure::EnclosureMetaData> GetAllOwnedEnclosureMetaData(bool, bool) const { return {}; }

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
