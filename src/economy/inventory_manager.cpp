/*
 * Lends the loaded inventory to EnclosureLinks, builds item containers from templates, and reads
 * stored enclosures from disk. Awake loads the items before registering them, and OnDestroy
 * withdraws the same pointer. Start begins the Preload routine, which reports the manager loaded
 * once CanPreload is set. The enclosure listing works from the stored folders and does not consult
 * the owned items.
 */
#include "economy/inventory_manager.h"

#include "engine/core/engine.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/templates.h"
#include "storage/amoeba_file.h"

#include <algorithm>

void InventoryManager::Awake() {
    if (!AwakeSingleton()) return;
    singletonLoadingWeight = 5.0f;
    isSingletonLoaded = false;
    singletonLoadingPercentComplete = 0.0f;
    ownedItems.LoadFromDisk();
    EnclosureLinks::SetInventory(&ownedItems);
}

void InventoryManager::OnDestroy() {
    // The registered pointer leads into this object, so it is withdrawn before the member goes
    // away.
    EnclosureLinks::ClearInventory(&ownedItems);
    SingletonBehaviour::OnDestroy();
}

void InventoryManager::Start() {
    SingletonBehaviour::Start();
    StartRoutine(Preload());
}

// Nothing to pre-load in this form; the turn is still taken so that the loading order holds.
engine::Routine InventoryManager::Preload() {
    // Awake leaves isSingletonLoaded false, so the manager counts as not loaded until this wait
    // ends.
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

std::vector<Enclosure::EnclosureMetaData> InventoryManager::GetAllOwnedEnclosureMetaData(bool decreasingDate,
                                                                                         bool) const {
    std::vector<Enclosure::EnclosureMetaData> out;
    const std::string root = AmoebaFile::CurrentRoot();
    // Without a current data root the list is empty, and HasEnclosures then answers false.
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
        // The metadata is tested first, so the group is looked up only with a GUID that was
        // actually read.
        const bool groupLoads = meta && AmoebaFile::LoadAmoebaGroup(meta->amoebaGroupGUID).has_value();
        if (!groupLoads) {
            engine::Log::Error("Skipping enclosure that failed to load, GUID: " + guid->ToString() +
                               ", data: " + (meta ? "True" : "False"));
            continue;
        }
        out.push_back(std::move(*meta));
    }
    // Descending order swaps the operands instead of negating the result, so equal dates still
    // compare as equivalent and keep their listing order either way.
    std::stable_sort(out.begin(), out.end(), [decreasingDate](const auto& a, const auto& b) {
        return decreasingDate ? b.creationDate < a.creationDate : a.creationDate < b.creationDate;
    });
    return out;
}
