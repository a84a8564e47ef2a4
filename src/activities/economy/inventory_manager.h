#pragma once
// The store catalogue and everything the player owns. At start-up the manager reads the item
// table (text/store_items.txt), loads the owned items of the "inventory" folder and mends them,
// and once the player is logged in it asks the backend for the store's virtual goods, which give
// the digital entries their prices and decide what the store shows. It buys items with coins
// through the backend ("BuyStoreItemWithScore"), one purchase at a time, and drops bought items
// into the open playground. It is the enclosure's inventory (EnclosureInventory) and the storage
// layer's (InventoryLink).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "activities/economy/inventory_item.h"
#include "base/online_events/backend_event_response.h"
#include "base/records/delete_item.h"
#include "base/records/single_owned_item_instance.h"
#include "base/shell/managers/singleton_behaviour.h"
#include "base/storage/inventory_link.h"
#include "engine/core/guid.h"
#include "engine/physics/physics_types.h"
#include "world/enclosure/enclosure.h"
#include "world/enclosure/enclosure_links.h"
#include "world/playground/playground_item_container.h"

struct VirtualGoodsResponse;

class InventoryManager : public Singleton<InventoryManager>,
                         public EnclosureInventory,
                         public InventoryLink,
                         public InventoryManagerPopulatedListener {
public:
    using SingleOwnedItemInstance = ::SingleOwnedItemInstance;
    using DeleteItem = ::DeleteItem;
    using InventoryError = ::InventoryError;
    using InventoryManagerPopulatedListener = ::InventoryManagerPopulatedListener;
    using Instance = std::shared_ptr<SingleOwnedItemInstance>;

    // The manager owns its catalogue entries and owned items: it is made, never copied.
    InventoryManager() = default;
    InventoryManager(const InventoryManager&) = delete;
    InventoryManager& operator=(const InventoryManager&) = delete;

    // The columns of the item table, in order; their number is the table's column count.
    enum class StoreItemsColumns {
        SKU = 0,
        MaxPerEnclosure = 1,
        BackendTag = 2,
        StoreCategory = 3,
        Category = 4,
        Title = 5,
        ExtraGUIDs = 6,
        ShowInStore = 7,
        StoreIcon = 8,
        AltTutorialIcon = 9,
        Description = 10,
        Tutorial = 11,
    };
    static constexpr int storeItemsColumnCount = 12;

    // A playground item template: the engine template named by the SKU, and the variants it
    // stands for (a family of items, each with a template and an entry of its own).
    struct PlaygroundItemPrefab {
        std::string sku;
        std::vector<PlaygroundItemContainer::ItemVariant> itemVariants;
    };

    // One SKU the player owns, with its instances in order of addition.
    struct OwnedItem {
        std::string sku;
        std::vector<Instance> ownedInstances;
        InventoryItem* inventoryItem = nullptr;
    };
    struct InventoryOwnedItems {
        std::vector<std::unique_ptr<OwnedItem>> ownedItems;
        void MarkAllModified(UploadPriority uploadPriority);
    };

    // Hears the outcome of a purchase: exactly one of the three, once.
    class BuyItemWorkflow {
    public:
        virtual ~BuyItemWorkflow() = default;
        virtual void BuyItemSucceeded(InventoryItem& item, Instance newInstance,
                                      const std::string& successMessage) = 0;
        virtual void BuyItemFailed(InventoryItem& item, const std::string& reason) = 0;
        virtual void BuyItemCancelledByUser(InventoryItem& item) = 0;
    };

    // ---- Template settings
    // The item table's text; empty: assets/text/store_items.txt.
    std::string storeItemsAsset;
    // The item templates; empty: every SKU of the table that has an engine template.
    std::vector<PlaygroundItemPrefab> playgroundItemPrefabs;
    engine::PhysicsMaterial2D playgroundItemDragPhysicsMaterial;
    // The store list is asked again this long after a failed or empty answer, doubling each time.
    double populateRetrySeconds = 10.0;
    double populateRetryMaxSeconds = 300.0;

    // ---- Catalogue
    std::vector<std::unique_ptr<InventoryItem>> availableItems;
    std::vector<std::unique_ptr<InventoryItem>> availableMerchandiseItems;
    std::vector<std::unique_ptr<InventoryItem>> availableClothesItems;
    std::vector<InventoryItem*> inStoreItems;
    bool isPopulatingFromBackend = false;

    InventoryItem* GetInventoryItemBySKU(const std::string& sku) const;
    bool IsPopulated() const { return !inStoreItems.empty(); }
    bool PopulateFromBackend(bool forceRepopulate);
    // How long after the last failed or empty answer the store list is asked again; 0 after a
    // good one.
    double PopulateRetryDelay() const { return populateRetryDelay; }
    bool CanPopulateFromBackend() const;
    InventoryItem& AddClothesItem(const std::string& sku, const std::string& title,
                                  const std::string& description, int cost, bool showInStore);
    InventoryItem& AddMerchandiseItem(const std::string& sku, const std::string& title,
                                      const std::string& description);
    void HideFromStore(InventoryItem& item) { item.showInStore = false; }
    void ShowInStore(InventoryItem& item) { item.showInStore = true; }
    static bool ShouldShowOwnedCountInStore(const InventoryItem& item) {
        return item.category != InventoryItem::Category::Custom;
    }
    static std::string CoinsString(int64_t cost, bool includeCoinsText);
    static std::string RealWorldCostString(double cost);
    const PlaygroundItemPrefab* GetItemPrefab(const std::string& sku, bool includeItemsWithVariants) const;
    static std::string GetSKUFromName(const std::string& name);
    const std::vector<std::type_index>& FoodItemTypes() const { return foodItemTypes; }

    // Reads the item table's text into the catalogue lists (the start-up load, and tests).
    void PopulateAvailable(const std::string& tableText);
    // Applies the backend's answer to the store list request.
    void ApplyVirtualGoods(const VirtualGoodsResponse& response);

    // ---- Owned items
    InventoryOwnedItems inventoryAllOwnedItems;
    std::vector<DeleteItem> deleteItemsFromServer;

    InventoryError AddItem(const std::string& sku, const engine::Guid& guid, Instance& newInstance) override;
    InventoryError BuyItem(const std::string& sku, const engine::Guid& guid, Instance& newInstance,
                           int overrideCost);
    InventoryError AddItemWithCost(const std::string& sku, int cost, const engine::Guid& guid,
                                   Instance& newInstance);
    void SingleOwnedItemInstanceModified(SingleOwnedItemInstance& ownedItem, UploadPriority uploadPriority) {
        ownedItem.MarkModified(true, uploadPriority);
    }
    bool RemoveItemByGUID(const engine::Guid& guid) override;
    void InventoryItemDeletedOnServer(const engine::Guid& guid, engine::DateTime updateTime);
    bool OwnsItemWithSKU(const std::string& sku) const;
    int GetNumberOfOwnedItemsBySKU(const std::string& sku) const;
    Instance GetOwnedInstanceByGUID(const engine::Guid& guid) override;
    std::vector<OwnedItem*> GetOwnedItemsInCategory(InventoryItem::Category category) const;
    std::vector<OwnedItem*> GetOwnedItemsNotInCategory(InventoryItem::Category category) const;
    std::vector<engine::Guid> GetOwnedGUIDsInCategory(InventoryItem::Category category) const;
    std::vector<engine::Guid> GetOwnedGUIDsNotInCategory(InventoryItem::Category category) const;
    std::vector<Instance> GetOwnedItemsNotInEnclosure() override;
    std::vector<Instance> GetOwnedItemsInContainingEnclosure(const engine::Guid& containingGUID) override;
    // The metadata of the owned enclosures that load, by creation date. With `deleteNonExisting`
    // an enclosure whose metadata file is gone is deleted; one whose files are there but do not
    // read is only left out.
    std::vector<Enclosure::EnclosureMetaData> GetAllOwnedEnclosureMetaData(bool decreasingDate,
                                                                           bool deleteNonExisting);
    bool HasEnclosures() const;
    bool HasFreeEnclosure() const;
    bool HasInventory() const;
    void DeleteAllItemsInEnclosure(const engine::Guid& enclosureGUID);
    void DeleteAllItemsNotInEnclosure();
    // Loads every owned item of the "inventory" folder and mends them (the start-up load).
    void LoadFullInventoryFromDisk();
    void AddSingleOwnedInstance(const Instance& instance);

    // ---- Buying
    InventoryItem* buyItemInProgress = nullptr;
    InventoryItem* buyItemWhenInStoreListPopulated = nullptr;
    int buyItemWhenInStoreListPopulatedCost = 0;
    BuyItemWorkflow* buyItemWorkflow = nullptr;
    engine::Ref<engine::Component> buyItemCallingScript;

    static constexpr const char* previousPurchaseMessage =
        "A previous purchase has not yet completed. Please wait and try again.";
    static constexpr const char* retrievingStoreDataMessage =
        "In the process of retrieving store data from the internet. Please wait and try again.";
    static constexpr const char* couldNotConnectMessage =
        "Could not connect with server. Ensure you are connected to the Internet and try again.";
    static constexpr const char* purchaseErrorMessage = "An error occurred while purchasing your item";

    bool StartBuyItemWorkflow(engine::Component* callingScript, BuyItemWorkflow& workflow,
                              InventoryItem& item);
    void PopulatedInStoreItems(bool successful) override;
    Instance BuyItemImmediate(InventoryItem& item, int overrideCost, const engine::Guid& guid);
    void BuyItemSucceededAndTerminate(const Instance& newInstance);
    void BuyItemFailedAndTerminate(const std::string& reason);
    void BuyItemCancelledByUserAndTerminate();
    // The player's reason for a "buy-error" cause.
    static std::string BuyErrorReason(const std::string& buyError);
    // Applies the backend's answer to "BuyStoreItemWithScore" for the entry bought with `guid`.
    void HandleBuyReply(InventoryItem& item, const engine::Guid& guid, const BackendEventResponse& response);

    // ---- Items into the playground
    PlaygroundItemContainer* CreatePlaygroundItemContainerFromSKU(const std::string& sku) override;
    PlaygroundItemContainer* CreatePlaygroundItemContainerFromOwnedInstance(
        const Instance& ownedInstance) override;
    PlaygroundItemContainer* AddItemToCurrentPlayground(const Instance& instance, bool saveEnclosure,
                                                        bool showTutorial, bool markRequiresPlacement);
    void HandleBuyCustomItem(const Instance& instance);

    // ---- EnclosureInventory and InventoryLink
    StoreEntry* GetStoreEntry(const std::string& sku) override { return GetInventoryItemBySKU(sku); }
    std::string GetItemTitle(const std::string& sku) override;
    std::string GetItemPrefabBySKU(const std::string& sku, bool includeItemsWithVariants) override;
    bool HasOwnedInstance(const engine::Guid& item) override {
        return GetOwnedInstanceByGUID(item) != nullptr;
    }
    void ReturnToInventory(const engine::Guid& item) override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine Preload();
    void PopulateFoodItemTypes();
    void DeleteAndAddDeleteItem(const DeleteItem& deleteItem);
    void FinalizeBackendBuyItem(InventoryItem& item);
    Instance AddItemChargedByBackend(const std::string& sku, int cost, const engine::Guid& guid);
    InventoryItem* DrawVariant(InventoryItem& item);
    void ClearPurchase();

    std::vector<std::type_index> foodItemTypes;
    // When the store list may be asked again after a failed or empty answer (unscaled seconds).
    double nextPopulateTime = 0.0;
    double populateRetryDelay = 0.0;
    // Enclosures left out because their files do not read, logged once per run.
    std::vector<engine::Guid> unreadableEnclosuresLogged;
};
