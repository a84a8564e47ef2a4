// The items the player owns: loading and mending them at start-up, adding, removing until the
// backend confirms, and the questions the rest of the game asks about them.

#include <algorithm>
#include <set>

#include "activities/economy/iap_manager.h"
#include "activities/economy/inventory_manager.h"
#include "activities/online/account_manager.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "world/enclosure/enclosure_manager.h"

namespace {

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

// The enclosure's record is on disk: the file itself, a damaged copy the storage layer moved
// aside beside it, or anything else standing in its place (a folder is a record that cannot be
// read, not a missing one).
bool EnclosureRecordOnDisk(const engine::Guid& guid) {
    // With no data root there is nothing to look in, so the answer is true: the caller deletes an
    // enclosure only when its record is certainly gone.
    const std::string root = AmoebaFile::CurrentRoot();
    if (root.empty()) return true;
    const std::string folder =
        root + AmoebaFile::GetDataFileSubDirectory(AmoebaFile::amoebaEnclosuresDirectory, guid.ToString());
    const std::string record = engine::Files::Combine(folder, AmoebaFile::enclosureFile);
    if (engine::Files::FileExists(record) || engine::Files::DirectoryExists(record)) return true;
    // A match at position 0 means the name starts with the record's own name, so a copy with
    // something appended still counts, while a file that merely contains the name further in does
    // not.
    for (const std::string& path : engine::Files::ListFiles(folder, "*"))
        if (engine::Files::FileName(path).rfind(AmoebaFile::enclosureFile, 0) == 0) return true;
    return false;
}

}  // namespace

// Covers the instances still owned. Removed ones have left these lists and are tracked in
// deleteItemsFromServer instead.
void InventoryManager::InventoryOwnedItems::MarkAllModified(UploadPriority uploadPriority) {
    for (const auto& owned : ownedItems)
        for (const Instance& instance : owned->ownedInstances) instance->MarkModified(true, uploadPriority);
}

// ---- Loading

void InventoryManager::LoadFullInventoryFromDisk() {
    // The catalogue must be filled before this runs: entries are matched by SKU, and with an empty
    // catalogue the last step would drop every owned item from memory. Clearing also destroys the
    // OwnedItem objects, so pointers handed out earlier by GetOwnedItemsInCategory must not be
    // kept across a load.
    inventoryAllOwnedItems.ownedItems.clear();
    for (const std::string& file : AmoebaFile::GetInventoryOwnedItemsFiles()) {
        std::optional<SingleOwnedItemInstance> loaded = AmoebaFile::LoadOwnedInstance(file);
        if (!loaded) {
            // The storage layer kept a file it could not open as it is, and moved a damaged one
            // aside, each logged and told; what is left is never deleted, so that the item (an
            // enclosure with its amoebas, say) is back once its record reads again.
            engine::Log::Error("Leaving out an owned item that failed to load: " + file +
                               "; its file is kept");
            continue;
        }
        AddSingleOwnedInstance(std::make_shared<SingleOwnedItemInstance>(std::move(*loaded)));
    }

    // Deletes the backend has not confirmed yet are taken up again. Each goes through the same
    // helper as a fresh removal, which also deletes the item's own file should it still be there.
    deleteItemsFromServer.clear();
    for (const DeleteItem& deleteItem : AmoebaFile::LoadDeleteItems<DeleteItem>())
        DeleteAndAddDeleteItem(deleteItem);

    // Items in an enclosure the player no longer owns go back among the unplaced items.
    std::set<engine::Guid> enclosures;
    for (const OwnedItem* owned : GetOwnedItemsInCategory(InventoryItem::Category::Enclosures))
        for (const Instance& instance : owned->ownedInstances) enclosures.insert(instance->guid);
    for (const auto& owned : inventoryAllOwnedItems.ownedItems) {
        // Enclosures are not placed inside one another, so they are passed over. An item without a
        // catalogue entry keeps its recorded container, since it is about to be hidden and its SKU
        // may be back in a later run.
        if (!owned->inventoryItem || owned->inventoryItem->category == InventoryItem::Category::Enclosures)
            continue;
        for (const Instance& instance : owned->ownedInstances) {
            const engine::Guid& container = instance->ContainedInEnclosureGUID();
            if (!container.IsEmpty() && !enclosures.count(container))
                instance->SetContainedInEnclosureGUID(engine::Guid());
        }
    }

    // An SKU that left the catalogue is hidden for this run; its files stay for a later one.
    for (const auto& owned : inventoryAllOwnedItems.ownedItems)
        owned->inventoryItem = GetInventoryItemBySKU(owned->sku);
    // Only the entries in memory go. RemoveItemByGUID is not used here, because it would record a
    // delete for the backend and remove the file.
    std::erase_if(inventoryAllOwnedItems.ownedItems,
                  [](const std::unique_ptr<OwnedItem>& owned) { return owned->inventoryItem == nullptr; });
}

// Keeps one OwnedItem for each SKU, which the counting and lookup methods rely on. The first
// instance of an SKU creates the entry; its inventoryItem stays null when the catalogue does not
// know the SKU, so readers test it before use. The entries are held by unique_ptr, so their
// addresses survive growth of the list.
void InventoryManager::AddSingleOwnedInstance(const Instance& instance) {
    if (!instance) return;
    OwnedItem* owned = nullptr;
    for (const auto& candidate : inventoryAllOwnedItems.ownedItems)
        if (candidate->sku == instance->sku) {
            owned = candidate.get();
            break;
        }
    if (!owned) {
        auto created = std::make_unique<OwnedItem>();
        created->sku = instance->sku;
        created->inventoryItem = GetInventoryItemBySKU(instance->sku);
        owned = created.get();
        inventoryAllOwnedItems.ownedItems.push_back(std::move(created));
    }
    // Compares pointers, not GUIDs: adding the same object twice has no effect, but two objects
    // carrying the same GUID are both kept.
    if (std::find(owned->ownedInstances.begin(), owned->ownedInstances.end(), instance) ==
        owned->ownedInstances.end())
        owned->ownedInstances.push_back(instance);
}

// ---- Adding

InventoryError InventoryManager::AddItem(const std::string& sku, const engine::Guid& guid,
                                         Instance& newInstance) {
    // A cost of 0 passes the balance check even with no coins, so the only failure left is an SKU
    // that is not among the digital items.
    return AddItemWithCost(sku, 0, guid, newInstance);
}

// An overrideCost of 0 or more replaces the catalogue price, and a negative one means "use the
// catalogue price". For an item priced at 50, passing -1 charges 50, passing 20 charges 20 and
// passing 0 gives it away.
InventoryError InventoryManager::BuyItem(const std::string& sku, const engine::Guid& guid,
                                         Instance& newInstance, int overrideCost) {
    newInstance = nullptr;
    const InventoryItem* item = GetInventoryItemBySKU(sku);
    if (!item) return InventoryError::SKUDoesNotExist;
    return AddItemWithCost(sku, overrideCost >= 0 ? overrideCost : item->coinsCost, guid, newInstance);
}

// All checks come before the first change, so on an error nothing has been added or charged and
// newInstance is null. With 120 coins and a cost of 50 the item is added and the balance set to
// 70; with 30 coins the result is NotEnoughCoins and the 30 stay.
InventoryError InventoryManager::AddItemWithCost(const std::string& sku, int cost, const engine::Guid& guid,
                                                 Instance& newInstance) {
    newInstance = nullptr;
    // Only availableItems is searched, so clothes and merchandise that are not also listed there
    // are refused with SKUDoesNotExist.
    const bool digital =
        std::any_of(availableItems.begin(), availableItems.end(),
                    [&](const std::unique_ptr<InventoryItem>& item) { return item->sku == sku; });
    if (!digital) return InventoryError::SKUDoesNotExist;
    // The clamped cost is also what the new instance records, so a negative price never reaches
    // it.
    cost = std::max(cost, 0);
    IAPManager* coins = IAPManager::Manager();
    // Without a coin manager the balance counts as 0: free items can still be added, priced ones
    // are refused.
    const int64_t balance = coins ? coins->NumberOfCoins() : 0;
    if (balance < cost) return InventoryError::NotEnoughCoins;
    newInstance = std::make_shared<SingleOwnedItemInstance>(engine::DateTime::Now(), cost, guid, sku);
    AddSingleOwnedInstance(newInstance);
    newInstance->MarkModified(true, UploadPriority::High);
    if (coins && cost > 0) coins->SetNumberOfCoins(balance - cost);
    return InventoryError::None;
}

// ---- Removing

bool InventoryManager::RemoveItemByGUID(const engine::Guid& guid) {
    for (const auto& owned : inventoryAllOwnedItems.ownedItems) {
        auto found = std::find_if(owned->ownedInstances.begin(), owned->ownedInstances.end(),
                                  [&](const Instance& instance) { return instance->guid == guid; });
        if (found == owned->ownedInstances.end()) continue;
        // This copy of the shared pointer keeps the instance alive past the erase, which drops the
        // list's own reference and invalidates the iterator. The delete record below still reads
        // its SKU and GUID.
        const Instance instance = *found;
        // Code elsewhere may still hold this shared instance; the flag tells it that the item is
        // no longer owned.
        instance->deleted = true;
        // The OwnedItem stays even when its last instance goes, so an entry in the list does not
        // prove ownership. That is why HasEnclosures and HasInventory look for a non-empty
        // instance list.
        owned->ownedInstances.erase(found);
        DeleteItem deleteItem;
        deleteItem.sku = instance->sku;
        deleteItem.guid = instance->guid;
        deleteItem.requestTime = engine::DateTime::Now();
        DeleteAndAddDeleteItem(deleteItem);
        return true;
    }
    engine::Log::Error("Could not remove item by GUID: " + guid.ToString());
    return false;
}

// Used for fresh removals and for records read back at load. The file is named after the GUID, so
// a reloaded record replaces itself rather than adding a second one. The delete record is saved
// before the item's file is removed: if the run ends between the two, the next load finds the
// record and finishes the removal.
void InventoryManager::DeleteAndAddDeleteItem(const DeleteItem& deleteItem) {
    deleteItemsFromServer.push_back(deleteItem);
    const std::string guid = deleteItem.guid.ToString();
    AmoebaFile::SaveObjectToDisk(deleteItem, AmoebaFile::inventoryDeleteDirectory, std::string_view(),
                                 guid + ".dat", UploadPriority::High);
    AmoebaFile::DeleteOwnedInstanceFromDisk(guid);
}

// Ends what RemoveItemByGUID began: once the backend confirms, the record leaves both the disk and
// the pending list, so the next load no longer takes it up. Every pending entry with this GUID is
// cleared, and an unknown GUID changes nothing.
void InventoryManager::InventoryItemDeletedOnServer(const engine::Guid& guid, engine::DateTime) {
    std::vector<DeleteItem> confirmed;
    for (const DeleteItem& item : deleteItemsFromServer)
        if (item.guid == guid) confirmed.push_back(item);
    for (const DeleteItem& item : confirmed) AmoebaFile::DeleteDeleteItemFromDisk(item.guid.ToString());
    std::erase_if(deleteItemsFromServer, [&](const DeleteItem& item) { return item.guid == guid; });
}

// An empty container GUID is what marks an item as unplaced. The item stays owned, and a GUID that
// is not owned is ignored.
void InventoryManager::ReturnToInventory(const engine::Guid& item) {
    if (Instance instance = GetOwnedInstanceByGUID(item))
        instance->SetContainedInEnclosureGUID(engine::Guid());
}

// ---- Questions

bool InventoryManager::OwnsItemWithSKU(const std::string& sku) const {
    return GetNumberOfOwnedItemsBySKU(sku) > 0;
}

// Counts placed and unplaced instances alike. The first match is enough because
// AddSingleOwnedInstance keeps a single entry per SKU.
int InventoryManager::GetNumberOfOwnedItemsBySKU(const std::string& sku) const {
    for (const auto& owned : inventoryAllOwnedItems.ownedItems)
        if (owned->sku == sku) return static_cast<int>(owned->ownedInstances.size());
    return 0;
}

// Returns null for an unknown GUID, and for an item already removed even while the backend has yet
// to confirm its delete.
InventoryManager::Instance InventoryManager::GetOwnedInstanceByGUID(const engine::Guid& guid) {
    for (const auto& owned : inventoryAllOwnedItems.ownedItems)
        for (const Instance& instance : owned->ownedInstances)
            if (instance->guid == guid) return instance;
    return nullptr;
}

// The pointers belong to inventoryAllOwnedItems and hold only until their entry is erased or the
// inventory is loaded again. Entries without instances are included.
std::vector<InventoryManager::OwnedItem*> InventoryManager::GetOwnedItemsInCategory(
    InventoryItem::Category category) const {
    std::vector<OwnedItem*> found;
    for (const auto& owned : inventoryAllOwnedItems.ownedItems)
        if (owned->inventoryItem && owned->inventoryItem->category == category) found.push_back(owned.get());
    return found;
}

// The exact complement of GetOwnedItemsInCategory: an entry without a catalogue item has no
// category and therefore lands here.
std::vector<InventoryManager::OwnedItem*> InventoryManager::GetOwnedItemsNotInCategory(
    InventoryItem::Category category) const {
    std::vector<OwnedItem*> found;
    for (const auto& owned : inventoryAllOwnedItems.ownedItems)
        if (!owned->inventoryItem || owned->inventoryItem->category != category) found.push_back(owned.get());
    return found;
}

// Returns copies of the GUIDs, so a caller can delete items while walking the result without
// disturbing its own loop.
std::vector<engine::Guid> InventoryManager::GetOwnedGUIDsInCategory(InventoryItem::Category category) const {
    std::vector<engine::Guid> guids;
    for (const OwnedItem* owned : GetOwnedItemsInCategory(category))
        for (const Instance& instance : owned->ownedInstances) guids.push_back(instance->guid);
    return guids;
}

std::vector<engine::Guid> InventoryManager::GetOwnedGUIDsNotInCategory(
    InventoryItem::Category category) const {
    std::vector<engine::Guid> guids;
    for (const OwnedItem* owned : GetOwnedItemsNotInCategory(category))
        for (const Instance& instance : owned->ownedInstances) guids.push_back(instance->guid);
    return guids;
}

// Lists what can still be placed: enclosures and Custom items are left out although their
// container GUID may be empty too.
std::vector<InventoryManager::Instance> InventoryManager::GetOwnedItemsNotInEnclosure() {
    std::vector<Instance> found;
    for (const auto& owned : inventoryAllOwnedItems.ownedItems) {
        if (!owned->inventoryItem) continue;
        const InventoryItem::Category category = owned->inventoryItem->category;
        if (category == InventoryItem::Category::Enclosures || category == InventoryItem::Category::Custom)
            continue;
        for (const Instance& instance : owned->ownedInstances)
            if (instance->ContainedInEnclosureGUID().IsEmpty()) found.push_back(instance);
    }
    return found;
}

std::vector<InventoryManager::Instance> InventoryManager::GetOwnedItemsInContainingEnclosure(
    const engine::Guid& containingGUID) {
    std::vector<Instance> found;
    // Unplaced items carry an empty container GUID, so without this return an empty argument would
    // match all of them.
    if (containingGUID.IsEmpty()) return found;
    for (const auto& owned : inventoryAllOwnedItems.ownedItems) {
        if (owned->inventoryItem && owned->inventoryItem->category == InventoryItem::Category::Enclosures)
            continue;
        for (const Instance& instance : owned->ownedInstances)
            if (instance->ContainedInEnclosureGUID() == containingGUID) found.push_back(instance);
    }
    return found;
}

std::vector<Enclosure::EnclosureMetaData> InventoryManager::GetAllOwnedEnclosureMetaData(
    bool decreasingDate, bool deleteNonExisting) {
    std::vector<Enclosure::EnclosureMetaData> kept;
    const AccountManager* account = AccountManager::Manager();
    const bool downloading = account && account->isDownloading;
    for (const engine::Guid& guid : GetOwnedGUIDsInCategory(InventoryItem::Category::Enclosures)) {
        // Looked at before the load, which moves a damaged record aside.
        const bool missing = !EnclosureRecordOnDisk(guid);
        std::optional<Enclosure::EnclosureMetaData> meta =
            AmoebaFile::LoadEnclosureMetaData<Enclosure::EnclosureMetaData>(guid);
        // An enclosure counts as loaded only when both its metadata and the amoeba group it names
        // can be read. Metadata alone is not enough, and such an enclosure falls through to the
        // cases below.
        if (meta && AmoebaFile::LoadAmoebaGroup(meta->amoebaGroupGUID)) {
            kept.push_back(std::move(*meta));
            continue;
        }
        // Only an enclosure whose record is gone is deleted: one whose files are there but do not
        // read may read again, and a download may still be writing them.
        if (deleteNonExisting && missing && !downloading) {
            engine::Log::Error("ERROR: Deleting enclosure due to failed load, GUID: " + guid.ToString() +
                               ", data: " + TrueFalse(meta.has_value()));
            AmoebaFile::DeleteEnclosureFromDisk<Enclosure::EnclosureMetaData>(guid, UploadPriority::Low, true,
                                                                              true);
            continue;
        }
        // The list of logged GUIDs lasts as long as the manager, so repeated calls report each
        // unreadable enclosure once.
        if (std::find(unreadableEnclosuresLogged.begin(), unreadableEnclosuresLogged.end(), guid) ==
            unreadableEnclosuresLogged.end()) {
            unreadableEnclosuresLogged.push_back(guid);
            engine::Log::Error("Leaving out an enclosure that failed to load, GUID: " + guid.ToString() +
                               ", data: " + TrueFalse(meta.has_value()) + "; its files are kept");
        }
    }
    // Descending order swaps the operands instead of negating the result. Negation would make two
    // equal dates each come before the other, which std::stable_sort does not allow. Enclosures
    // with equal dates keep their owned order in both directions.
    std::stable_sort(kept.begin(), kept.end(), [decreasingDate](const auto& a, const auto& b) {
        return decreasingDate ? b.creationDate < a.creationDate : a.creationDate < b.creationDate;
    });
    return kept;
}

bool InventoryManager::HasEnclosures() const {
    for (const OwnedItem* owned : GetOwnedItemsInCategory(InventoryItem::Category::Enclosures))
        if (!owned->ownedInstances.empty()) return true;
    return false;
}

// Asks whether the player owns the enclosure model at index 0, not whether some enclosure has
// room. Without an enclosure manager, or without a model at that index, the answer is false.
bool InventoryManager::HasFreeEnclosure() const {
    EnclosureManager* manager = EnclosureManager::Manager();
    const std::optional<std::string> sku = manager ? manager->GetModelSKUAtIndex(0) : std::nullopt;
    return sku && OwnsItemWithSKU(*sku);
}

bool InventoryManager::HasInventory() const {
    for (const auto& owned : inventoryAllOwnedItems.ownedItems)
        if (!owned->ownedInstances.empty()) return true;
    return false;
}

// The GUIDs are gathered first and deleted afterwards, so a deletion that erases from the owned
// lists cannot invalidate the loops reading them.
void InventoryManager::DeleteAllItemsInEnclosure(const engine::Guid& enclosureGUID) {
    std::vector<engine::Guid> items;
    for (const OwnedItem* owned : GetOwnedItemsNotInCategory(InventoryItem::Category::Enclosures))
        for (const Instance& instance : owned->ownedInstances)
            if (instance->ContainedInEnclosureGUID() == enclosureGUID) items.push_back(instance->guid);
    for (const engine::Guid& guid : items)
        AmoebaFile::DeletePlaygroundItemFromDisk(guid, UploadPriority::Medium);
}

// Takes its list from GetOwnedItemsNotInEnclosure, so enclosures, Custom items and items without a
// catalogue entry are spared.
void InventoryManager::DeleteAllItemsNotInEnclosure() {
    std::vector<engine::Guid> items;
    for (const Instance& instance : GetOwnedItemsNotInEnclosure()) items.push_back(instance->guid);
    for (const engine::Guid& guid : items)
        AmoebaFile::DeletePlaygroundItemFromDisk(guid, UploadPriority::High);
}
