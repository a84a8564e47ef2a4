/*
 * Holds the one registered inventory and the list of listeners it tells when the store's items
 * have been filled in. Registering an inventory also gives the enclosure records their lookup of
 * owned instances, and unregistering empties that lookup, so the two change together. An inventory
 * withdraws itself when it is destroyed.
 */
#include "world/enclosure/enclosure_links.h"

#include <algorithm>

#include "base/records/enclosure_meta_data.h"

EnclosureInventory::~EnclosureInventory() {
    EnclosureLinks::ClearInventory(this);
}

void EnclosureInventory::AddPopulatedListener(InventoryManagerPopulatedListener& listener) {
    if (!HasPopulatedListener(listener)) populatedListeners.push_back(&listener);
}

void EnclosureInventory::RemovePopulatedListener(InventoryManagerPopulatedListener& listener) {
    std::erase(populatedListeners, &listener);
}

bool EnclosureInventory::HasPopulatedListener(const InventoryManagerPopulatedListener& listener) const {
    return std::find(populatedListeners.begin(), populatedListeners.end(), &listener) !=
           populatedListeners.end();
}

void EnclosureInventory::TellPopulatedListeners(bool successful) {
    const std::vector<InventoryManagerPopulatedListener*> listeners = populatedListeners;
    // Asking again before each call skips a listener that an earlier one removed.
    for (InventoryManagerPopulatedListener* listener : listeners)
        if (HasPopulatedListener(*listener)) listener->PopulatedInStoreItems(successful);
}

void EnclosureLinks::SetInventory(EnclosureInventory* inventory) {
    inventory_ = inventory;
    if (!inventory) {
        EnclosureMetaData::ownedInstanceLookup = {};
        return;
    }
    // The lookup captures nothing and asks for the registered inventory on each call; an empty
    // GUID yields null.
    EnclosureMetaData::ownedInstanceLookup = [](const engine::Guid& guid) {
        EnclosureInventory* current = Inventory();
        return current && !guid.IsEmpty() ? current->GetOwnedInstanceByGUID(guid) : nullptr;
    };
}

void EnclosureLinks::ClearInventory(EnclosureInventory* inventory) {
    // An inventory destroyed after another took its place leaves the newer one registered.
    if (inventory_ == inventory) SetInventory(nullptr);
}

void EnclosureLinks::Clear() {
    SetInventory(nullptr);
    isAuthenticated = {};
    isInternetReachable = {};
    numberOfLaunches = {};
    numberOfUniqueDayLaunches = {};
    shouldDisableInsectSquashing = {};
    isInsectItemType = {};
}
