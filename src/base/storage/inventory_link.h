#pragma once
// What the storage layer's deletes of enclosures and placed items need from the player's
// inventory. The inventory manager implements it and registers itself with
// AmoebaFile::SetInventoryLink; without one, those deletes leave the inventory alone. A link that
// is destroyed while registered takes itself out, so the storage layer never follows a dead one.

#include "engine/core/guid.h"

class InventoryLink {
public:
    virtual ~InventoryLink();
    // Marks the owned instance deleted and records its server deletion; false when there is none.
    virtual bool RemoveItemByGUID(const engine::Guid& item) = 0;
    virtual bool HasOwnedInstance(const engine::Guid& item) = 0;
    // Takes the instance out of its enclosure, back into the inventory.
    virtual void ReturnToInventory(const engine::Guid& item) = 0;
};
