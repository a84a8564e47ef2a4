/*
 * Keeps the owned items as shared records in one list, which the queries scan from front to back,
 * beside a fixed catalogue that supplies titles, descriptions and categories. LoadFromDisk
 * replaces the list from the account's folder, AddItem appends to it, and RemoveItemByGUID takes a
 * record out. Store entries are made from the catalogue when first asked for and then kept.
 * Playground containers are built from the engine template that bears the SKU's name, and an owned
 * record is attached to its container afterwards.
 */
#include "stand_in_inventory/stand_in_inventory.h"

#include <algorithm>

#include "base/storage/amoeba_file.h"
#include "engine/core/date_time.h"
#include "engine/core/engine.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/templates.h"
#include "world/playground/playground_item_container.h"

// The table is built on the first call and stays constant, so pointers that FindCatalogueItem
// returns into it remain valid. Placeholders such as {0} are handed out as they stand; nothing
// here fills them in.
const std::vector<StandInInventory::CatalogueItem>& StandInInventory::Catalogue() {
    static const std::vector<CatalogueItem> catalogue = {
        {"enclosure_basic", "Basic Enclosure", "A home for up to three amoebas.", "enclosures", 0},
        {"enclosure_meadow", "Meadow Enclosure", "A green home for up to three amoebas.", "enclosures", 500},
        {"item_amoebabed", "Amoeba Bed", "Where an amoeba starts its day.", "care", 0},
        {"item_ball", "Ball", "A bouncy ball to chase.", "toys", 50},
        {"item_foodcapsule", "Food Pellet", "A tasty pellet.", "food", 0},
        {"item_poo", "Poo", "Someone should clean this up.", "hygiene", 0},
        {"item_coin", "Coin", "Tap to collect.", "coins", 0},
        {"item_fishfood", "Fish Food", "For the aquarium's fish.", "food", 0},
        {"item_mpomopoplinsect", "Mpomopopl", "A crawling insect.", "wildlife", 0},
        {"item_impapopoplinsect", "Impapopopl", "A crawling insect.", "wildlife", 0},
        {"item_eggcracked", "Egg Shell", "Half of a hatched egg.", "care", 0},
        {"custom_expandenclosure", "Expand Enclosure",
         "Grow your enclosure from {0} x {1} {4} to {2} x {3} {4}: {5}.", "enclosures", 1000},
    };
    return catalogue;
}

const StandInInventory::CatalogueItem* StandInInventory::FindCatalogueItem(const std::string& sku) {
    for (const CatalogueItem& item : Catalogue())
        if (item.sku == sku) return &item;
    return nullptr;
}

// A second request for a SKU returns the same entry, so changes a caller makes through the pointer
// are kept. Nodes of a std::map do not move, so the pointer also survives later insertions.
EnclosureInventory::StoreEntry* StandInInventory::GetStoreEntry(const std::string& sku) {
    if (auto it = storeEntries.find(sku); it != storeEntries.end()) return &it->second;
    const CatalogueItem* item = FindCatalogueItem(sku);
    if (!item) return nullptr;
    // Inserting only after the catalogue check keeps an unknown SKU from leaving a blank entry
    // that later calls would find.
    StoreEntry& entry = storeEntries[sku];
    entry.showInStore = true;
    entry.originalDescription = item->description;
    entry.description = item->description;
    return &entry;
}

int StandInInventory::LoadFromDisk() {
    // Cleared before the root is checked, so a load without a current account leaves an empty list
    // rather than the previous account's items.
    ownedItems.clear();
    const std::string root = AmoebaFile::CurrentRoot();
    if (root.empty()) return 0;
    const std::string folder = root + AmoebaFile::GetDataFileSubDirectory(AmoebaFile::inventoryDirectory);
    std::vector<std::string> files = engine::Files::ListFiles(folder, "*.dat");
    // Sorting by path makes the list order independent of the order in which the folder is listed.
    std::sort(files.begin(), files.end());
    for (const std::string& path : files) {
        auto instance = AmoebaFile::LoadOwnedInstance(engine::Files::FileName(path));
        if (instance) ownedItems.push_back(std::make_shared<SingleOwnedItemInstance>(std::move(*instance)));
    }
    return int(ownedItems.size());
}

// A SKU is accepted if either the catalogue or the templates know it. On refusal newInstance is
// null and the list is unchanged.
InventoryError StandInInventory::AddItem(const std::string& sku, const engine::Guid& guid,
                                         Instance& newInstance) {
    newInstance = nullptr;
    if (!FindCatalogueItem(sku) && !engine::Templates::Has(sku)) {
        engine::Log::Error("Could not add unrecognized item sku: " + sku);
        return InventoryError::SKUDoesNotExist;
    }
    newInstance = std::make_shared<SingleOwnedItemInstance>(engine::DateTime::Now(), 0, guid, sku);
    // The list and the caller share this one record, so the modified mark set next is seen through
    // both.
    ownedItems.push_back(newInstance);
    newInstance->MarkModified(true, UploadPriority::High);
    return InventoryError::None;
}

EnclosureInventory::Instance StandInInventory::GetOwnedInstanceByGUID(const engine::Guid& guid) {
    for (const Instance& instance : ownedItems)
        if (instance && !instance->deleted && instance->guid == guid) return instance;
    return nullptr;
}

// An empty identifier would match the records that stand in no enclosure, without the category
// filter that GetOwnedItemsNotInEnclosure applies.
std::vector<EnclosureInventory::Instance> StandInInventory::GetOwnedItemsInContainingEnclosure(
    const engine::Guid& enclosure) {
    std::vector<Instance> found;
    for (const Instance& instance : ownedItems)
        if (instance && !instance->deleted && instance->ContainedInEnclosureGUID() == enclosure)
            found.push_back(instance);
    return found;
}

std::vector<EnclosureInventory::Instance> StandInInventory::GetOwnedItemsNotInEnclosure() {
    std::vector<Instance> found;
    for (const Instance& instance : ownedItems) {
        if (!instance || instance->deleted || !instance->ContainedInEnclosureGUID().IsEmpty()) continue;
        // Enclosures and other non-placeable purchases never stand in an enclosure.
        const CatalogueItem* item = FindCatalogueItem(instance->sku);
        // The filter goes by category, so custom_expandenclosure is left out too. A SKU known only
        // as a template has no catalogue entry and is kept.
        if (item && item->category == "enclosures") continue;
        found.push_back(instance);
    }
    return found;
}

std::string StandInInventory::GetItemTitle(const std::string& sku) {
    const CatalogueItem* item = FindCatalogueItem(sku);
    return item ? item->title : std::string();
}

// The record is flagged before it leaves the list, because other holders of the shared pointer can
// still reach it and learn of the removal only from the flag.
bool StandInInventory::RemoveItemByGUID(const engine::Guid& guid) {
    auto it = std::find_if(ownedItems.begin(), ownedItems.end(),
                           [&](const Instance& i) { return i && i->guid == guid; });
    if (it == ownedItems.end()) return false;
    (*it)->deleted = true;
    ownedItems.erase(it);
    return true;
}

// The template has the SKU as its own name, so the SKU is the answer whenever such a template
// exists. The second argument has no effect.
std::string StandInInventory::GetItemPrefabBySKU(const std::string& sku, bool) {
    return engine::Templates::Has(sku) ? sku : std::string();
}

PlaygroundItemContainer* StandInInventory::CreatePlaygroundItemContainerFromSKU(const std::string& sku) {
    return ContainerFromTemplate(sku);
}

PlaygroundItemContainer* StandInInventory::ContainerFromTemplate(const std::string& sku) {
    engine::GameObject* object = !engine::Templates::Has(sku) ? nullptr : engine::Templates::Instantiate(sku);
    PlaygroundItemContainer* container = object ? object->GetComponent<PlaygroundItemContainer>() : nullptr;
    if (!container) {
        engine::Log::Error("ERROR: Could not find item SKU to add: " + sku);
        // A template without a container component has already produced an object by now; it is
        // destroyed so that the failed call leaves no stray object behind.
        if (object) engine::Destroy(*object);
        return nullptr;
    }
    object->setName(sku);
    return container;
}

// Returns null for a null record or when no container can be made; the record is attached only to
// a container that exists.
PlaygroundItemContainer* StandInInventory::CreatePlaygroundItemContainerFromOwnedInstance(
    const Instance& instance) {
    if (!instance) return nullptr;
    PlaygroundItemContainer* container = CreatePlaygroundItemContainerFromSKU(instance->sku);
    if (container) container->setOwnedInstance(instance);
    return container;
}
