/*
 * Keeps an enclosure's saved item list in step with the live containers in the scene, the
 * inventory and the placement controller. Creating or loading fills the metadata, instantiates the
 * model and then builds a container for each usable entry. Later additions and removals edit the
 * list and are announced through NotifyChangeListeners, where the enclosure's own listener
 * maintains itemsInEnclosure_. Saving runs the other way: scene values are copied into the entries
 * before they are written. A temporary enclosure follows the same paths but skips its own saves
 * and does not claim owned instances.
 */
#include "world/enclosure/enclosure.h"

#include <algorithm>
#include <cmath>

#include "base/shell/constants/global_preferences.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/random.h"
#include "engine/core/templates.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/capsule_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/physics2d.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/enclosure/enclosure_links.h"
#include "world/enclosure/enclosure_maker.h"
#include "world/enclosure/enclosure_manager.h"
#include "world/playground/playground_item.h"
#include "world/playground/playground_item_container.h"
#include "world/playground/playground_placement.h"
#include "world/playground/transient_playground_items.h"

using engine::Vector3;

namespace {

// The object's name serves as the SKU. UpdateFromData sets that name from the entry and
// UpdateFromSceneObject reads it back, so renaming a container's object changes the SKU that gets
// saved.
std::string SkuOf(const PlaygroundItemContainer& container) {
    return container.gameObject().name();
}

std::string SkuOf(PlaygroundItem& item) {
    PlaygroundItemContainer* container = item.container.get();
    return container ? container->sku() : item.gameObject().name();
}

}  // namespace

// Whatever is not ItemAdded counts as leaving, so a further listener type registered for this
// listener would take items out of itemsInEnclosure_.
void Enclosure::SelfListener::EnclosureChanged(ChangeListenerType type, PlaygroundItem* item) {
    if (type == ChangeListenerType::ItemAdded)
        owner_->ItemEntered(item);
    else
        owner_->ItemLeft(item);
}

Enclosure::Enclosure() = default;

void Enclosure::Awake() {
    // A copy made from a template starts with no listeners of the original.
    specificItemAddedListeners.clear();
    specificItemRemovedListeners.clear();
    anyItemAddedListeners.clear();
    anyItemRemovedListeners.clear();
    itemsInEnclosure_.clear();
    // The listener is bound to this object, so a copy needs one of its own. Registered right after
    // the lists are cleared, it comes first in both of them, and itemsInEnclosure_ is up to date
    // before outside listeners are called.
    selfListener_ = std::make_shared<SelfListener>(*this);
    AddChangeListener(*selfListener_, ChangeListenerType::ItemAdded);
    AddChangeListener(*selfListener_, ChangeListenerType::ItemRemoved);
    // Walls that ask for a temporary enclosure are already in the scene, so their object becomes
    // the model and the metadata starts blank. The flag set here is what later turns off saving
    // and the marking of owned instances.
    if (EnclosureMaker* maker = gameObject().GetComponentInChildren<EnclosureMaker>(true);
        maker && maker->createTemporaryEnclosure) {
        temporaryEnclosure = true;
        enclosureObject = &maker->gameObject();
        enclosureMetaData = EnclosureMetaData();
    }
}

// ---- Loading and creating

void Enclosure::CreateInitialEnclosure(const std::string& enclosureSKU, const engine::Guid& enclosureGUID) {
    EnclosureInventory* inventory = EnclosureLinks::Inventory();
    enclosureMetaData.creationDate = engine::DateTime::Now();
    // An empty GUID asks for a brand-new enclosure, which is added to the inventory under a fresh
    // GUID. A given GUID stands for an enclosure the inventory is expected to hold, so its
    // instance is looked up and no second one is added.
    const bool newGUID = enclosureGUID.IsEmpty();
    enclosureMetaData.setEnclosureGUID(newGUID ? engine::Guid::NewGuid() : enclosureGUID);
    enclosureMetaData.enclosureSKU = enclosureSKU;
    enclosureMetaData.enclosureCustomName = "Custom Name";
    const engine::Guid& guid = enclosureMetaData.enclosureGUID();
    if (inventory) {
        if (newGUID) {
            OwnedInstance instance;
            inventory->AddItem(enclosureSKU, guid, instance);
            enclosureMetaData.ownedInstance = instance;
        } else {
            enclosureMetaData.ownedInstance = inventory->GetOwnedInstanceByGUID(guid);
        }
    }
    if (!enclosureMetaData.ownedInstance)
        engine::Log::Error("Enclosure's meta data does not have an ownedInstance!");

    InstantiateEnclosure();
    if (engine::GameObject* model = enclosureObject.get()) {
        // Containers built into the model are turned into ordinary entries, each with its own
        // inventory instance, so that RecreateAllPlaygroundItems below can treat them like loaded
        // ones. Without an inventory the instance stays null and the entry gets an empty GUID.
        for (PlaygroundItemContainer* container :
             model->GetComponentsInChildren<PlaygroundItemContainer>(false)) {
            OwnedInstance instance;
            if (inventory) inventory->AddItem(container->gameObject().name(), engine::Guid(), instance);
            container->setOwnedInstance(instance);
            if (instance) instance->SetContainedInEnclosureGUID(guid);
            EnclosureItem entry;
            entry.addedDate = engine::DateTime::Now();
            entry.removable = container->removable;
            entry.itemGUID = instance ? instance->guid : engine::Guid();
            // The container has to be set first, because UpdateFromSceneObject finds the scene
            // object through the entry and returns at once when there is none.
            SetEntryContainer(entry, container);
            UpdateFromSceneObject(entry);
            enclosureMetaData.items.push_back(std::move(entry));
        }
    }
    enclosureMetaData.isPopulated = true;
    RecreateAllPlaygroundItems();
    // Forgetting the cached maker forces a new search, which can find the walls inside the model
    // that was just parented.
    enclosureMaker_ = nullptr;
    if (EnclosureMaker* maker = enclosureMaker()) maker->CreateNewEnclosure(guid, true);
    engine::Log::Info("Created new enclosure with sku " + enclosureSKU + " and guid " + guid.ToString());
}

void Enclosure::LoadEnclosureFromDisk(const engine::Guid& enclosureGUID) {
    auto record = AmoebaFile::LoadEnclosureMetaData<EnclosureMetaData>(enclosureGUID);
    // A failed load returns before anything is replaced, so the current metadata and model stay as
    // they are.
    if (!record) {
        engine::Log::Error("ERROR: Could not load enclosure data with GUID " + enclosureGUID.ToString());
        return;
    }
    enclosureMetaData = std::move(*record);
    InstantiateEnclosure();
    RecreateAllPlaygroundItems();
    // The walls are looked up among the children, so the model must exist by now. The inventory is
    // cleaned last because it is compared with the list that RecreateAllPlaygroundItems has
    // already rid of entries it could not build.
    if (EnclosureMaker* maker = enclosureMaker()) maker->LoadEnclosureFromDisk(enclosureGUID);
    CleanupInventory();
}

void Enclosure::InstantiateEnclosure() {
    EnclosureManager* manager = EnclosureManager::Manager();
    if (!manager) {
        engine::Log::Error("No enclosure manager: the enclosure model cannot be made.");
        return;
    }
    std::string model = manager->GetEnclosurePrefabBySKU(enclosureMetaData.enclosureSKU);
    if (model.empty()) {
        engine::Log::Error("ERROR: Enclosure with SKU " + enclosureMetaData.enclosureSKU +
                           " does not exist, using default enclosure.");
        // An unknown SKU falls back to the first model, but the metadata keeps the SKU it had, so
        // the same lookup is repeated on the next load.
        model = manager->GetEnclosurePrefabAtIndex(0);
    }
    if (model.empty()) {
        engine::Log::Error("No enclosure models: the enclosure has no model.");
        return;
    }
    // The scene's controller, found before the model (which may hold one of its own) is parented.
    placement = gameObject().GetComponentInChildren<PlaygroundPlacement>(true);
    engine::GameObject* object = engine::Templates::Instantiate(model);
    if (!object) return;
    object->setName(model);
    // The template's own x and y are read before parenting and set again afterwards; only the
    // depth is replaced, by enclosureZPosition.
    const Vector3 position = object->transform().position();
    object->transform().SetParent(&transform(), true);
    object->transform().setPosition({position.x, position.y, enclosureZPosition});
    object->SetActive(true);
    // Set last, so the early returns above leave enclosureObject as it was. Callers cope with a
    // null model: items are then instantiated without a parent.
    enclosureObject = object;
}

void Enclosure::RecreateAllPlaygroundItems() {
    if (PlaygroundPlacement* controller = placement.get()) controller->DestroyAllItems();
    EnclosureInventory* inventory = EnclosureLinks::Inventory();
    TransientPlaygroundItems* pools = transientItems();
    engine::GameObject* model = enclosureObject.get();
    // The loop walks a copy and collects the rebuilt entries in kept, which replaces the list at
    // the end. Until then enclosureMetaData.items still holds the old entries, so a listener
    // called from the loop does not find the new containers there, and an entry it added would be
    // overwritten.
    const std::vector<EnclosureItem> entries = enclosureMetaData.items;
    std::vector<EnclosureItem> kept;
    for (EnclosureItem entry : entries) {
        // An entry with an unknown SKU, or one met without an inventory, is dropped from the list
        // and not just skipped, so the next save no longer contains it.
        if (!inventory || inventory->GetItemPrefabBySKU(entry.itemSKU, false).empty()) {
            engine::Log::Error("ERROR: Could not find loaded item SKU: " + entry.itemSKU);
            continue;
        }
        entry.position.z = 0.0f;
        PlaygroundItemContainer* container = nullptr;
        // Owned items are instantiated from their template under the model, while items without an
        // instance are requested from the transient pools. Either way a failure drops this one
        // entry and the loop goes on.
        if (entry.ownedInstance) {
            engine::GameObject* object =
                engine::Templates::Instantiate(entry.itemSKU, model ? &model->transform() : nullptr);
            container = object ? object->GetComponent<PlaygroundItemContainer>() : nullptr;
            if (!container && object) engine::Destroy(*object);
            if (!container) {
                engine::Log::Error("Could not load playground item with SKU " + entry.itemSKU);
                continue;
            }
        } else {
            container = pools ? pools->NewItem(entry.itemSKU, entry.position, false, false) : nullptr;
            if (!container) {
                engine::Log::Error("Could not load transient playground item with SKU " + entry.itemSKU);
                continue;
            }
            container->gameObject().SetActive(true);
        }
        // The container must receive the instance before SetEntryContainer runs, because that call
        // copies the container's instance back into the entry. In the reverse order the entry
        // would take over whatever the new container held and lose its own.
        container->setOwnedInstance(entry.ownedInstance);
        SetEntryContainer(entry, container);
        UpdateFromData(entry);
        kept.push_back(entry);
        if (PlaygroundItem* item = container->playgroundItem.get()) {
            // The item is marked as present before its state is loaded. The notification below
            // marks it again through the own listener, which has no effect because
            // SetIsInEnclosure ignores duplicates.
            SetIsInEnclosure(true, *item);
            container->LoadStateFromDisk();
            NotifyChangeListeners(ChangeListenerType::ItemAdded, item);
        } else {
            container->LoadStateFromDisk();
        }
    }
    enclosureMetaData.items = std::move(kept);
    // The controller and the pools are told only once the rebuilt list is in place.
    if (PlaygroundPlacement* controller = placement.get()) controller->RepopulateItems();
    if (pools) pools->PopulateFromPlaygroundAfterLoading();
}

// Settles disagreements in favour of the item list: an instance that claims to be in this
// enclosure but has no entry with its GUID loses the claim, though it stays in the inventory. If 5
// instances claim this enclosure and 4 are listed, one is released, and the metadata is saved once
// after the loop. With nothing to release no save happens.
void Enclosure::CleanupInventory() {
    EnclosureInventory* inventory = EnclosureLinks::Inventory();
    if (!inventory) return;
    int fixed = 0;
    for (const OwnedInstance& instance :
         inventory->GetOwnedItemsInContainingEnclosure(enclosureMetaData.enclosureGUID())) {
        const bool listed = std::any_of(enclosureMetaData.items.begin(), enclosureMetaData.items.end(),
                                        [&](const EnclosureItem& e) { return e.itemGUID == instance->guid; });
        if (listed) continue;
        engine::Log::Error("Inconsistent containing enclosure for item: " + instance->sku +
                           ", guid: " + instance->guid.ToString());
        instance->containedInEnclosureGUID = engine::Guid();
        instance->MarkModified(true, UploadPriority::Low);
        ++fixed;
    }
    if (fixed == 0) return;
    engine::Log::Error("Found inconsistent containing enclosure in " + std::to_string(fixed) +
                       " playground items. All items have been fixed.");
    SaveEnclosureMetaData(false, UploadPriority::Low);
}

// ---- Items

Enclosure::EnclosureItem* Enclosure::AddPlaygroundItem(const OwnedInstance& ownedInstance,
                                                       const Vector3& position, bool saveEnclosure) {
    // The returned pointer leads into the item vector, so it holds only until the list next grows
    // or shrinks. Null means that no container could be made.
    EnclosureInventory* inventory = EnclosureLinks::Inventory();
    PlaygroundItemContainer* container =
        inventory ? inventory->CreatePlaygroundItemContainerFromOwnedInstance(ownedInstance) : nullptr;
    if (!container) {
        engine::Log::Error("ERROR: Could not find item SKU to add: " +
                           (ownedInstance ? ownedInstance->sku : ""));
        return nullptr;
    }
    // A temporary enclosure leaves the instance's containment alone, so showing an item there does
    // not move it out of the enclosure it belongs to.
    if (!temporaryEnclosure) ownedInstance->SetContainedInEnclosureGUID(enclosureMetaData.enclosureGUID());
    return InitializeNewPlaygroundItem(*container, position, ownedInstance->sku, saveEnclosure);
}

// Lists a container that is already set up in the scene. Unlike InitializeNewPlaygroundItem it
// does not reparent or move it, load its state, tell the placement controller or save; it records
// where things stand and notifies.
void Enclosure::AddPlaygroundItem(PlaygroundItemContainer& container) {
    const OwnedInstance instance = container.ownedInstance();
    if (!instance) {
        engine::Log::Error(
            "Use AddTransientPlaygroundItem instead of AddPlaygroundItem for items that do not have an "
            "ownedInstance (item sku is " +
            container.sku() + ")");
        // A container without an instance is handed to the transient path at the item's present
        // position, and that path saves the metadata.
        if (PlaygroundItem* item = container.playgroundItem.get())
            AddTransientPlaygroundItem(*item, container.sku(), item->transform().position(), true);
        return;
    }
    if (!temporaryEnclosure) instance->SetContainedInEnclosureGUID(enclosureMetaData.enclosureGUID());
    EnclosureItem entry;
    entry.addedDate = engine::DateTime::Now();
    entry.removable = container.removable;
    entry.itemGUID = instance->guid;
    SetEntryContainer(entry, &container);
    UpdateFromSceneObject(entry);
    enclosureMetaData.items.push_back(std::move(entry));
    if (PlaygroundItem* item = container.playgroundItem.get())
        NotifyChangeListeners(ChangeListenerType::ItemAdded, item);
}

PlaygroundItemContainer* Enclosure::AddTransientPlaygroundItem(const std::string& sku,
                                                               const Vector3& position, bool saveEnclosure) {
    EnclosureInventory* inventory = EnclosureLinks::Inventory();
    PlaygroundItemContainer* container =
        inventory ? inventory->CreatePlaygroundItemContainerFromSKU(sku) : nullptr;
    if (!container) {
        // Logged here only when there is no inventory; if the inventory fails to make a container,
        // the caller just gets null.
        if (!inventory) engine::Log::Error("ERROR: Could not find item SKU to add: " + sku);
        return nullptr;
    }
    InitializeNewPlaygroundItem(*container, position, sku, saveEnclosure);
    return container;
}

void Enclosure::AddTransientPlaygroundItem(PlaygroundItem& item, const std::string& sku,
                                           const Vector3& position, bool saveEnclosure) {
    // An item without a container is ignored without a message, since an entry is tied to the
    // scene by its container.
    if (PlaygroundItemContainer* container = item.container.get())
        InitializeNewPlaygroundItem(*container, position, sku, saveEnclosure);
}

// The common path for owned and transient newcomers: parent, build the entry, list it, set it up
// in the playground, save if asked, and notify last. Listeners therefore meet an item that is
// already listed and placed.
Enclosure::EnclosureItem* Enclosure::InitializeNewPlaygroundItem(PlaygroundItemContainer& container,
                                                                 const Vector3& position,
                                                                 const std::string& sku, bool saveEnclosure) {
    AssignParents(container);
    EnclosureItem entry;
    entry.versionCode = 1;
    // This also fills entry.ownedInstance from the container, which the GUID below is taken from;
    // a transient item ends up with an empty GUID.
    SetEntryContainer(entry, &container);
    entry.addedDate = engine::DateTime::Now();
    entry.removable = container.removable;
    entry.itemGUID = entry.ownedInstance ? entry.ownedInstance->guid : engine::Guid();
    UpdateFromSceneObject(entry);
    // The scene supplied rotation and scale, but the caller decides position and SKU. They are
    // overwritten after the scene was read and before UpdateFromData writes the entry back, which
    // moves the container and renames it to the SKU.
    entry.position = position;
    entry.itemSKU = sku;
    UpdateFromData(entry);
    enclosureMetaData.items.push_back(entry);
    const size_t index = enclosureMetaData.items.size() - 1;
    PlaygroundItem* item = container.playgroundItem.get();
    if (item) SetIsInEnclosure(true, *item);
    // A temporary enclosure sets the container up directly under the model, or under itself
    // without one. It loads no stored state and does not involve the placement controller.
    if (temporaryEnclosure) {
        engine::GameObject* home = enclosureObject.get();
        container.SetupForPlayground(home ? &home->transform() : &transform(), position);
    } else {
        container.LoadStateFromDisk();
        if (PlaygroundPlacement* controller = placement.get())
            controller->AddPlaygroundItemContainer(container, true, false);
    }
    // The list holds a copy of entry, and the local one is used here, so the upload priority does
    // not depend on what happened to the list. Owned items go up at Medium and transient ones at
    // Low.
    if (saveEnclosure)
        SaveEnclosureMetaData(true, entry.ownedInstance ? UploadPriority::Medium : UploadPriority::Low);
    if (container.requiresRegenerate()) container.Regenerate();
    if (item) NotifyChangeListeners(ChangeListenerType::ItemAdded, item);
    // The list may have grown meanwhile; the entry is found again by its container.
    EnclosureItem* added = FindEntry(container);
    return added ? added
                 : (index < enclosureMetaData.items.size() ? &enclosureMetaData.items[index] : nullptr);
}

// The item is placed under its container and the container under the model, so moving or
// destroying the container takes the item along. Without a model the container keeps its present
// parent.
void Enclosure::AssignParents(PlaygroundItemContainer& container) {
    if (PlaygroundItem* item = container.playgroundItem.get())
        item->transform().SetParent(&container.transform(), true);
    if (engine::GameObject* model = enclosureObject.get())
        container.transform().SetParent(&model->transform(), true);
}

void Enclosure::RemovePlaygroundItem(PlaygroundItemContainer& container, bool permanent,
                                     bool removeFromInventory, bool save) {
    const OwnedInstance instance = container.ownedInstance();
    // A container without an instance is passed to the transient variant, which passes owned ones
    // back here. The two tests are opposites, so the calls cannot go round in circles. The
    // inventory and save arguments have no effect on this route.
    if (!instance) {
        engine::Log::Error(
            "Use RemoveTransientPlaygroundItem for PlaygroundItemContainers that do not have an "
            "ownedInstance "
            "(item sku is " +
            container.sku() + ")");
        RemoveTransientPlaygroundItem(container, permanent);
        return;
    }
    // The instance is released, and removed from the inventory if asked, even when the container
    // is not listed here. The check below then ends the call without a notification or a save.
    instance->SetContainedInEnclosureGUID(engine::Guid());
    if (removeFromInventory)
        if (EnclosureInventory* inventory = EnclosureLinks::Inventory())
            inventory->RemoveItemByGUID(instance->guid);
    if (!FindEntry(container)) return;
    container.SetupForPlacement(&container.transform(), container.GetPlaygroundItemPosition(), false);
    RemoveEntry(container);
    PlaygroundItem* item = container.playgroundItem.get();
    // A permanent removal notifies before destroying, so listeners still receive a live item.
    // Otherwise the container survives, and its item is not taken out of the placement controller
    // here.
    if (permanent) {
        DropFromPlacement(item);
        if (item) NotifyChangeListeners(ChangeListenerType::ItemRemoved, item);
        engine::Destroy(container.gameObject());
    } else if (item) {
        NotifyChangeListeners(ChangeListenerType::ItemRemoved, item);
    }
    if (save) SaveEnclosureMetaData(true, UploadPriority::Medium);
}

void Enclosure::RemoveTransientPlaygroundItem(PlaygroundItemContainer& container, bool destroy) {
    if (container.ownedInstance()) {
        engine::Log::Error("Use RemovePlaygroundItem for items that have an ownedInstance (item sku is " +
                           container.sku() + ")");
        RemovePlaygroundItem(container, true, true, true);
        return;
    }
    if (!FindEntry(container)) return;
    // The entry goes before listeners are told, so a listener that asks for the same removal again
    // finds no entry and the nested call stops early. This method does not save; the change
    // reaches the disk with a later save.
    RemoveEntry(container);
    PlaygroundItem* item = container.playgroundItem.get();
    DropFromPlacement(item);
    if (item) NotifyChangeListeners(ChangeListenerType::ItemRemoved, item);
    if (destroy) {
        // The item may have been moved to another parent during play. It is brought back under the
        // container so that destroying the container removes it as well.
        if (item) item->transform().SetParent(&container.transform(), true);
        engine::DestroyImmediate(container.gameObject());
    }
}

// Uses up an item for good, whatever its kind. A listed item goes through the matching remove
// method, and for an owned one that includes the inventory and a save.
void Enclosure::ConsumePlaygroundItem(PlaygroundItem& item) {
    PlaygroundItemContainer* box = item.container.get();
    if (box && FindEntry(*box)) {
        if (box->ownedInstance())
            RemovePlaygroundItem(*box, true, true, true);
        else
            RemoveTransientPlaygroundItem(*box, true);
        return;
    }
    // Not listed here (made in play and never entered): it only needs to go.
    if (item.ownedInstance)
        if (EnclosureInventory* inventory = EnclosureLinks::Inventory())
            inventory->RemoveItemByGUID(item.ownedInstance->guid);
    DropFromPlacement(&item);
    // Removal is announced even though the item had no entry here; the own listener copes with an
    // item that is missing from itemsInEnclosure_. The container is destroyed if there is one,
    // otherwise the item itself.
    NotifyChangeListeners(ChangeListenerType::ItemRemoved, &item);
    engine::Destroy(box ? box->gameObject() : item.gameObject());
}

// Unlists owned items whose instance no longer names a containing enclosure. Transient items have
// no instance and are not touched, and the containers themselves are not destroyed here. If
// nothing qualifies, nothing is saved even when save is true.
void Enclosure::RemoveAllNonContainedPlaygroundItems(bool save) {
    std::vector<engine::Ref<engine::Component>> freed;
    for (const EnclosureItem& entry : enclosureMetaData.items)
        if (entry.ownedInstance && entry.ownedInstance->ContainedInEnclosureGUID().IsEmpty())
            freed.push_back(entry._itemContainer);
    if (freed.empty()) return;
    // Containers are gathered first and then looked up again one by one, because erasing, or a
    // listener that changes the list, would invalidate iterators kept from the first pass. A
    // container that a listener has already unlisted is skipped.
    for (const auto& ref : freed) {
        auto it = std::find_if(enclosureMetaData.items.begin(), enclosureMetaData.items.end(),
                               [&](const EnclosureItem& e) { return e._itemContainer.get() == ref.get(); });
        if (it == enclosureMetaData.items.end()) continue;
        PlaygroundItemContainer* container = ItemContainer(*it);
        enclosureMetaData.items.erase(it);
        PlaygroundItem* item = container ? container->playgroundItem.get() : nullptr;
        DropFromPlacement(item);
        if (item) NotifyChangeListeners(ChangeListenerType::ItemRemoved, item);
    }
    if (save) SaveEnclosure(false, UploadPriority::Low);
}

// Repeating a call changes nothing: an item is added only if absent and erased only if present.
// The direct calls rely on this, because the ItemAdded notification that follows them marks the
// item a second time.
void Enclosure::SetIsInEnclosure(bool inEnclosure, PlaygroundItem& item) {
    auto it = std::find_if(itemsInEnclosure_.begin(), itemsInEnclosure_.end(),
                           [&](const engine::Ref<PlaygroundItem>& r) { return r.get() == &item; });
    if (inEnclosure && it == itemsInEnclosure_.end()) itemsInEnclosure_.emplace_back(&item);
    if (!inEnclosure && it != itemsInEnclosure_.end()) itemsInEnclosure_.erase(it);
}

void Enclosure::ItemEntered(PlaygroundItem* item) {
    if (item) SetIsInEnclosure(true, *item);
}

void Enclosure::ItemLeft(PlaygroundItem* item) {
    if (item) SetIsInEnclosure(false, *item);
}

// ---- Entries

PlaygroundItemContainer* Enclosure::ItemContainer(const EnclosureItem& entry) {
    // The cast holds because SetEntryContainer stores PlaygroundItemContainer pointers in this
    // reference; putting another component type there would break it.
    return static_cast<PlaygroundItemContainer*>(entry._itemContainer.get());
}

// Replaces the entry's instance along with its container, so an instance that should survive must
// be on the container beforehand. Passing null clears both.
void Enclosure::SetEntryContainer(EnclosureItem& entry, PlaygroundItemContainer* container) {
    entry._itemContainer = engine::Ref<engine::Component>(container);
    entry.ownedInstance = container ? container->ownedInstance() : nullptr;
}

// Matches by the container's identity and not by SKU or GUID, since several items may share a SKU
// and transient ones have empty GUIDs. The pointer goes stale once the list grows or shrinks.
Enclosure::EnclosureItem* Enclosure::FindEntry(const PlaygroundItemContainer& container) {
    for (EnclosureItem& entry : enclosureMetaData.items)
        if (entry._itemContainer.get() == &container) return &entry;
    return nullptr;
}

void Enclosure::RemoveEntry(const PlaygroundItemContainer& container) {
    auto& items = enclosureMetaData.items;
    auto it = std::find_if(items.begin(), items.end(),
                           [&](const EnclosureItem& e) { return e._itemContainer.get() == &container; });
    if (it != items.end()) items.erase(it);
}

void Enclosure::DropFromPlacement(PlaygroundItem* item) {
    if (!item) return;
    if (PlaygroundPlacement* controller = placement.get()) controller->RemovePlaygroundItem(*item);
}

// Copies the live scene into the entry. The item's transform is preferred over the container's,
// because the item can move on its own during play. If the container is gone, the entry keeps its
// last known values.
void Enclosure::UpdateFromSceneObject(EnclosureItem& entry) {
    PlaygroundItemContainer* container = ItemContainer(entry);
    if (!container) return;
    entry.itemSKU = SkuOf(*container);
    PlaygroundItem* item = container->playgroundItem.get();
    const engine::Transform& source = item ? item->transform() : container->transform();
    entry.position = source.position();
    entry.rotation = source.rotation();
    if (item) entry.relativeScale = item->relativeScale();
}

// The reverse of UpdateFromSceneObject: the entry is written to the scene. The scale is repaired
// even without a container, so the entry itself is corrected either way. Position and rotation go
// to the container, and the relative scale goes to the item.
void Enclosure::UpdateFromData(EnclosureItem& entry) {
    entry.FixRelativeScale();
    PlaygroundItemContainer* container = ItemContainer(entry);
    if (!container) return;
    container->gameObject().setName(entry.itemSKU);
    container->transform().setPosition(Vector3(entry.position.x, entry.position.y, entry.position.z));
    container->transform().setRotation(engine::Quaternion(entry.rotation));
    if (PlaygroundItem* item = container->playgroundItem.get())
        item->SetRelativeScale(Vector3(entry.relativeScale.x, entry.relativeScale.y, entry.relativeScale.z));
}

// ---- Listeners

Enclosure::Registration Enclosure::MakeRegistration(ChangeListener& listener) {
    Registration registration;
    registration.listener = &listener;
    // A listener that is an engine component also gets an engine reference, and CallAll asks
    // Alive() before calling it. Other listeners are known by their bare address, so they must
    // unregister before they are destroyed.
    if (auto* component = dynamic_cast<engine::Component*>(&listener)) {
        registration.component = engine::Ref<engine::Component>(component);
        registration.isComponent = true;
    }
    return registration;
}

void Enclosure::AddUnique(Registrations& list, ChangeListener& listener) {
    // Registering twice in one list has no effect. The lists are independent, though: a listener
    // registered for both any item and one type is called twice for an item of that type.
    const bool known =
        std::any_of(list.begin(), list.end(), [&](const Registration& r) { return r.listener == &listener; });
    if (!known) list.push_back(MakeRegistration(listener));
}

void Enclosure::AddChangeListener(ChangeListener& listener, ChangeListenerType changeListenerType,
                                  std::optional<std::type_index> itemType) {
    // Additions and removals have separate lists, so a listener that wants both registers twice,
    // as Awake does.
    const bool added = changeListenerType == ChangeListenerType::ItemAdded;
    if (itemType)
        AddUnique((added ? specificItemAddedListeners : specificItemRemovedListeners)[*itemType], listener);
    else
        AddUnique(added ? anyItemAddedListeners : anyItemRemovedListeners, listener);
}

// Drops the listener from every list, for both kinds of change and all item types. Only addresses
// are compared, so the listener itself is not accessed.
void Enclosure::RemoveChangeListener(ChangeListener& listener) {
    auto drop = [&](Registrations& list) {
        std::erase_if(list, [&](const Registration& r) { return r.listener == &listener; });
    };
    for (auto& [type, list] : specificItemAddedListeners) drop(list);
    for (auto& [type, list] : specificItemRemovedListeners) drop(list);
    drop(anyItemAddedListeners);
    drop(anyItemRemovedListeners);
}

// Counts registrations and not distinct listeners: one registered for both additions and removals
// counts as two. The enclosure's own two registrations are left out.
size_t Enclosure::ListenerCount() const {
    const ChangeListener* self = selfListener_.get();
    auto outside = [self](const Registrations& list) {
        return size_t(std::count_if(list.begin(), list.end(),
                                    [self](const Registration& r) { return r.listener != self; }));
    };
    size_t count = outside(anyItemAddedListeners) + outside(anyItemRemovedListeners);
    for (const auto& [type, list] : specificItemAddedListeners) count += outside(list);
    for (const auto& [type, list] : specificItemRemovedListeners) count += outside(list);
    return count;
}

void Enclosure::CallAll(const Registrations& snapshot, ChangeListenerType type, PlaygroundItem* item) {
    for (const Registration& registration : snapshot)
        if (registration.Alive()) registration.listener->EnclosureChanged(type, item);
}

void Enclosure::NotifyChangeListeners(ChangeListenerType changeListenerType, PlaygroundItem* item) {
    const bool added = changeListenerType == ChangeListenerType::ItemAdded;
    // The list is copied because a listener may register or unregister others while it is being
    // called, which would upset iteration over the real one. A listener removed during the round
    // is still in the copy and is called if it is alive.
    const Registrations any = added ? anyItemAddedListeners : anyItemRemovedListeners;
    CallAll(any, changeListenerType, item);
    if (!item) return;
    auto& specific = added ? specificItemAddedListeners : specificItemRemovedListeners;
    // typeid gives the item's actual class, and the match is exact: a listener registered for a
    // base class is not called for a derived item. A null item has no class, so it reaches only
    // the listeners for any item.
    auto it = specific.find(std::type_index(typeid(*item)));
    if (it == specific.end()) return;
    const Registrations exact = it->second;
    CallAll(exact, changeListenerType, item);
}

// ---- Saving

void Enclosure::SaveEnclosureMetaData(bool updateLastActiveDate, UploadPriority uploadPriority) {
    if (temporaryEnclosure) return;
    // Items move without their entries being told, so positions, rotations and scales are fetched
    // just before writing. Without this the file would hold the values from the last load or
    // addition.
    for (EnclosureItem& entry : enclosureMetaData.items) UpdateFromSceneObject(entry);
    AmoebaFile::SaveEnclosureMetaData(enclosureMetaData, updateLastActiveDate, uploadPriority);
}

void Enclosure::SaveEnclosure(bool updateLastActiveDate, UploadPriority uploadPriority) {
    if (temporaryEnclosure) return;
    // The group's GUID and names are brought in first so that the metadata written next already
    // contains them. The state of each item is saved separately, and entries whose container is
    // gone are passed over.
    UpdateDataFromAmoebaGroup();
    SaveEnclosureMetaData(updateLastActiveDate, uploadPriority);
    for (const EnclosureItem& entry : enclosureMetaData.items)
        if (PlaygroundItemContainer* container = ItemContainer(entry))
            container->SaveStateToDisk(uploadPriority);
}

void Enclosure::setAmoebaGroup(std::shared_ptr<AmoebaGroup> group) {
    amoebaGroup_ = std::move(group);
    if (amoebaGroup_) {
        // The GUID is copied before the name is updated, because UpdateNameFromGroup logs an error
        // when the two GUIDs differ. A null group leaves the stored GUID and name untouched.
        enclosureMetaData.amoebaGroupGUID = amoebaGroup_->amoebaGroupRawValues.groupGUID;
        UpdateNameFromGroup(amoebaGroup_.get());
    }
}

void Enclosure::UpdateDataFromAmoebaGroup() {
    if (!amoebaGroup_) return;
    enclosureMetaData.amoebaGroupGUID = amoebaGroup_->amoebaGroupRawValues.groupGUID;
    UpdateNameFromGroup(amoebaGroup_.get());
}

// The enclosure is named after its amoebas. A mismatched GUID is logged, but the name is still
// taken from the given group. With null, a group is built from the stored GUID just to obtain its
// names.
void Enclosure::UpdateNameFromGroup(AmoebaGroup* group) {
    if (group && group->amoebaGroupRawValues.groupGUID != enclosureMetaData.amoebaGroupGUID)
        engine::Log::Error(
            "UpdateNameFromGroup called with group parameter that has a different GUID than the enclosure's "
            "amoeba group");
    if (group) {
        enclosureMetaData.enclosureCustomName = group->GetCombinedNamesString();
        return;
    }
    const AmoebaGroup saved(enclosureMetaData.amoebaGroupGUID);
    enclosureMetaData.enclosureCustomName = saved.GetCombinedNamesString();
}

void Enclosure::AddAmoebaToEnclosureGroup(const engine::Guid& amoebaGUID, bool save) {
    // The first amoeba creates the group, and going through setAmoebaGroup puts the new group's
    // GUID into the metadata. The name is updated again below, since the added amoeba changes the
    // group.
    if (!amoebaGroup_) setAmoebaGroup(std::make_shared<AmoebaGroup>());
    amoebaGroup_->AddAmoeba(amoebaGUID);
    UpdateNameFromGroup(amoebaGroup_.get());
    if (!save) return;
    SaveEnclosureMetaData(false, UploadPriority::High);
    amoebaGroup_->SaveGroup(UploadPriority::High);
}

void Enclosure::AddAmoebaToEnclosureGroup(AmoebaMaker& amoeba, bool save) {
    AddAmoebaToEnclosureGroup(amoeba.guid, save);
}

void Enclosure::SetAsLastEnclosureDisplayed() {
    // A temporary enclosure must not be remembered: Awake gave it blank metadata, so there is no
    // stored enclosure to come back to.
    if (temporaryEnclosure) return;
    engine::Preferences::SetString(GlobalPreferences::LastEnclosureDisplayed,
                                   enclosureMetaData.enclosureGUID().ToString());
}

engine::Guid Enclosure::GetLastEnclosureDisplayed() {
    if (!engine::Preferences::HasKey(GlobalPreferences::LastEnclosureDisplayed)) return engine::Guid();
    // A stored text that is no GUID reads as no enclosure.
    auto guid =
        engine::Guid::Parse(engine::Preferences::GetString(GlobalPreferences::LastEnclosureDisplayed));
    return guid ? *guid : engine::Guid();
}

// ---- Queries

int Enclosure::CountItemsInEnclosure(const std::string& sku) const {
    // Counts live items that have a container with this SKU. References to destroyed items are
    // skipped, so a stale one in itemsInEnclosure_ does not raise the count.
    int count = 0;
    for (const auto& ref : itemsInEnclosure_)
        if (PlaygroundItem* item = ref.get())
            if (PlaygroundItemContainer* container = item->container.get();
                container && container->sku() == sku)
                ++count;
    return count;
}

std::vector<PlaygroundItem*> Enclosure::GetAllItemsInEnclosure() const {
    std::vector<PlaygroundItem*> all;
    for (const auto& ref : itemsInEnclosure_)
        if (PlaygroundItem* item = ref.get()) all.push_back(item);
    return all;
}

std::vector<engine::Guid> Enclosure::GetPlaygroundItemGUIDs() const {
    std::vector<engine::Guid> guids;
    guids.reserve(enclosureMetaData.items.size());
    // One GUID per entry, in list order. Transient items contribute empty GUIDs, so the result may
    // contain several equal values.
    for (const EnclosureItem& entry : enclosureMetaData.items) guids.push_back(entry.itemGUID);
    return guids;
}

EnclosureMaker* Enclosure::enclosureMaker() {
    // The cached reference is used while its maker exists. Once it is empty the children are
    // searched again, and an unsuccessful search is repeated on the next call, so walls that
    // appear later are found.
    if (EnclosureMaker* cached = enclosureMaker_.get()) return cached;
    EnclosureMaker* found = gameObject().GetComponentInChildren<EnclosureMaker>(true);
    enclosureMaker_ = found;
    return found;
}

engine::GameObject* Enclosure::GetBackground() {
    EnclosureMaker* maker = enclosureMaker();
    return maker ? maker->GetBackground() : nullptr;
}

// Measures the item by its collider, then tries random spots until one is free. The position is
// returned in worldPos, which is zero whenever the result is false.
bool Enclosure::FindRandomLocationForItem(PlaygroundItem& item, Vector3& worldPos) {
    worldPos = Vector3(0.0f);
    const std::string sku = SkuOf(item);
    engine::GameObject& object = item.gameObject();
    engine::Vector2 size{0.0f};
    float angle = 0.0f;
    float radius = 0.0f;
    RandomPositionSizeType shape;
    if (auto* circle = object.GetComponentInChildren<engine::CircleCollider2D>(true)) {
        const Vector3 scale = circle->transform().lossyScale();
        // The world scale turns the collider's radius into a world size: radius 2 at scale 1.5
        // gives a size of 6 and a radius of 3. The radius for the overlap test follows the x
        // scale.
        size = engine::Vector2(scale.x, scale.y) * (2.0f * circle->radius());
        radius = size.x / 2.0f;
        shape = RandomPositionSizeType::Circle;
    } else if (auto* box = object.GetComponentInChildren<engine::BoxCollider2D>(true)) {
        const Vector3 scale = box->transform().lossyScale();
        size = {box->size().x * scale.x, box->size().y * scale.y};
        angle = box->transform().eulerAngles().z;
        shape = RandomPositionSizeType::Box;
    } else if (auto* capsule = object.GetComponentInChildren<engine::CapsuleCollider2D>(true)) {
        const Vector3 scale = capsule->transform().lossyScale();
        size = {capsule->size().x * scale.x, capsule->size().y * scale.y};
        angle = capsule->transform().eulerAngles().z;
        shape = RandomPositionSizeType::Capsule;
    } else {
        engine::Log::Error("No collider component found on item to determine size: " + sku);
        return false;
    }
    if (size.x <= 0.0f || size.y <= 0.0f) engine::Log::Error("Item has no size: " + sku);
    EnclosureMaker* maker = enclosureMaker();
    if (!maker) {
        // An enclosure shown without walls (an example's corner of a scene) has no floor to pick
        // a place on.
        engine::Log::Warning("No walls: no random location for " + sku +
                             ": this enclosure has none, on purpose");
        return false;
    }
    // This is the room left for the item's centre. With an inner width of 300, an item 20 wide and
    // a padding of, say, 5, it is 270, so x lies between -135 and 135. The item's edge then
    // reaches 145 at most, 5 short of the wall at 150.
    const float freeWidth = maker->ShapeInfo().innerWidth - size.x - 2.0f * randomLocationPadding;
    const float freeHeight = maker->ShapeInfo().innerHeight - size.y - 2.0f * randomLocationPadding;
    for (int attempt = 0; attempt < randomLocationAttempts; ++attempt) {
        const float x = engine::Random::Range(-freeWidth / 2.0f, freeWidth / 2.0f);
        const float y = engine::Random::Range(-freeHeight / 2.0f, freeHeight / 2.0f);
        const engine::Vector2 spot{x, y};
        engine::Collider2D* taken = nullptr;
        // The engine has no capsule query; a capsule is tested by its bounding box.
        if (shape == RandomPositionSizeType::Circle)
            taken = engine::Physics2D::OverlapCircle(spot, radius, randomPositionLayerMask);
        else
            taken = engine::Physics2D::OverlapBox(spot, size, angle, randomPositionLayerMask);
        // The first spot where no collider in randomPositionLayerMask overlaps is taken. The
        // number of tries is limited, so a crowded enclosure can fail although a free spot exists.
        if (!taken) {
            worldPos = Vector3(x, y, 0.0f);
            return true;
        }
    }
    engine::Log::Error("Could not find random location for " + sku);
    return false;
}
