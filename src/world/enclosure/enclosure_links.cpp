#include "world/enclosure/enclosure_links.h"

#include "base/records/enclosure_meta_data.h"

EnclosureInventory::~EnclosureInventory() {
    EnclosureLinks::ClearInventory(this);
}

void EnclosureLinks::SetInventory(EnclosureInventory* inventory) {
    inventory_ = inventory;
    if (!inventory) {
        EnclosureMetaData::ownedInstanceLookup = {};
        return;
    }
    EnclosureMetaData::ownedInstanceLookup = [](const engine::Guid& guid) {
        EnclosureInventory* current = Inventory();
        return current && !guid.IsEmpty() ? current->GetOwnedInstanceByGUID(guid) : nullptr;
    };
}

void EnclosureLinks::ClearInventory(EnclosureInventory* inventory) {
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
