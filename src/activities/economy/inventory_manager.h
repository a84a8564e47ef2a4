#pragma once
// The items the player owns. This is the minimal form that keeps start-up and loading running; the
// economy subsystem's manager replaces it in place. It owns no items of its own; the player's
// enclosures are the ones stored in the data folder.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/records/single_owned_item_instance.h"
#include "base/shell/managers/singleton_behaviour.h"
#include "engine/core/guid.h"
#include "engine/physics/physics_types.h"
#include "world/enclosure/enclosure.h"
#include "world/enclosure/owned_items_inventory.h"
#include "world/playground/playground_item.h"

class InventoryManager : public Singleton<InventoryManager> {
public:
    using SingleOwnedItemInstance = ::SingleOwnedItemInstance;

    // The owned items, loaded when the manager is created and registered as the enclosure's
    // inventory.
    OwnedItemsInventory ownedItems;

    // The material a playground item takes while the player drags it (set on the template).
    engine::PhysicsMaterial2D playgroundItemDragPhysicsMaterial;

    // Told when a filling of the store's list ends. In this form the list is the built-in
    // catalogue, filled when the manager has loaded.
    using InventoryManagerPopulatedListener = ::InventoryManagerPopulatedListener;
    void AddPopulatedListener(InventoryManagerPopulatedListener& listener) {
        ownedItems.AddPopulatedListener(listener);
    }
    void RemovePopulatedListener(InventoryManagerPopulatedListener& listener) {
        ownedItems.RemovePopulatedListener(listener);
    }

    // Some stored enclosure loads, with its amoeba group.
    bool HasEnclosures() const { return !GetAllOwnedEnclosureMetaData(false, false).empty(); }
    // The owned item with that GUID (an enclosure too), or null.
    const SingleOwnedItemInstance* GetOwnedInstanceByGUID(const engine::Guid& guid) {
        return ownedItems.GetOwnedInstanceByGUID(guid).get();
    }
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

    // ---- Buying with coins. Minimal form: the catalogue price is paid from the local balance at
    // once; the economy's manager replaces it with the backend's purchase.
    class BuyItemWorkflow {
    public:
        virtual ~BuyItemWorkflow() = default;
        virtual void BuyItemSucceeded(const std::string& sku,
                                      std::shared_ptr<SingleOwnedItemInstance> newInstance,
                                      const std::string& successMessage) = 0;
        virtual void BuyItemFailed(const std::string& sku, const std::string& reason) = 0;
        virtual void BuyItemCancelledByUser(const std::string& sku) = 0;
    };
    static constexpr const char* purchasePendingMessage =
        "A previous purchase has not yet completed. Please wait and try again.";
    static constexpr const char* notEnoughCoinsMessage = "You do not have enough coins.";
    bool purchaseInProgress = false;
    // Answers through the workflow before it returns.
    void StartBuyItemWorkflow(engine::Component* callingScript, BuyItemWorkflow& workflow,
                              const std::string& sku);
    // The amount with thousands separators, then " coin" for 1 and " coins" otherwise when asked.
    static std::string CoinsString(int64_t cost, bool includeCoinsText);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine Preload();
};
