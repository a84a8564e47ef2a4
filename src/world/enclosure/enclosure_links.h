#pragma once
// How the enclosure, its manager and the item pools reach the parts above the world tier: the
// player's inventory, the account and the device, the parental controls and the insects. The
// owners fill the links at program start (the inventory registers itself); tests install their
// own. An empty link reads as "that part is absent".

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "base/records/single_owned_item_instance.h"
#include "engine/core/guid.h"

class PlaygroundItemContainer;

// The inventory's answer to adding an owned item.
enum class InventoryError { None = 0, NotEnoughCoins = 1, SKUDoesNotExist = 2 };

// Told when the inventory has filled the store's list of items (whether or not that succeeded).
class InventoryManagerPopulatedListener {
public:
    virtual void PopulatedInStoreItems(bool successful) = 0;

protected:
    ~InventoryManagerPopulatedListener() = default;
};

// The inventory operations the enclosure and the pools use.
class EnclosureInventory {
public:
    using Instance = std::shared_ptr<SingleOwnedItemInstance>;
    // A store item as the store shows it: its catalogue text, the shown text (which may be a
    // format that the item fills in) and whether it shows.
    struct StoreEntry {
        std::string description;
        std::string originalDescription;
        bool showInStore = false;
    };
    virtual ~EnclosureInventory();

    // The store item of a SKU, or null.
    virtual StoreEntry* GetStoreEntry(const std::string& sku) = 0;

    // A new owned instance of a known SKU at cost 0 with the GUID (a new one when empty), saved
    // with priority High.
    virtual InventoryError AddItem(const std::string& sku, const engine::Guid& guid,
                                   Instance& newInstance) = 0;
    virtual Instance GetOwnedInstanceByGUID(const engine::Guid& guid) = 0;
    // The owned instances whose ContainedInEnclosureGUID names the enclosure, in inventory order.
    virtual std::vector<Instance> GetOwnedItemsInContainingEnclosure(const engine::Guid& enclosure) = 0;
    // The owned placeable items that stand in no enclosure, in inventory order.
    virtual std::vector<Instance> GetOwnedItemsNotInEnclosure() = 0;
    // The catalogue title of a SKU; empty when the catalogue does not know it.
    virtual std::string GetItemTitle(const std::string& sku) = 0;
    virtual bool RemoveItemByGUID(const engine::Guid& guid) = 0;
    // The item template's name for the SKU, or empty when there is none.
    virtual std::string GetItemPrefabBySKU(const std::string& sku, bool includeItemsWithVariants) = 0;
    virtual PlaygroundItemContainer* CreatePlaygroundItemContainerFromSKU(const std::string& sku) = 0;
    virtual PlaygroundItemContainer* CreatePlaygroundItemContainerFromOwnedInstance(
        const Instance& instance) = 0;

    // The listeners told when a filling of the store's list ends; a listener is listed once.
    void AddPopulatedListener(InventoryManagerPopulatedListener& listener);
    void RemovePopulatedListener(InventoryManagerPopulatedListener& listener);
    bool HasPopulatedListener(const InventoryManagerPopulatedListener& listener) const;
    // Tells every listener, over a copy of the list, so that a listener may add or remove
    // listeners while it is told.
    void TellPopulatedListeners(bool successful);

private:
    std::vector<InventoryManagerPopulatedListener*> populatedListeners;
};

struct EnclosureLinks {
    // The registered inventory, or null (the inventory "does not exist").
    static EnclosureInventory* Inventory() { return inventory_; }
    static void SetInventory(EnclosureInventory* inventory);
    static void ClearInventory(EnclosureInventory* inventory);

    // The account and device facts of the daily-alien request.
    static inline std::function<bool()> isAuthenticated;
    static inline std::function<bool()> isInternetReachable;
    static inline std::function<int64_t()> numberOfLaunches;
    static inline std::function<int64_t()> numberOfUniqueDayLaunches;
    // Parental controls switch insect squashing off.
    static inline std::function<bool()> shouldDisableInsectSquashing;
    // Whether an item class is one of the insects' kinds.
    static inline std::function<bool(std::type_index)> isInsectItemType;

    static void Clear();

private:
    static inline EnclosureInventory* inventory_ = nullptr;
};
