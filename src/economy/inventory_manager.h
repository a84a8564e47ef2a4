#pragma once
// The items the player owns. It owns none in this form, so no enclosure is found.
// This is the minimal form that keeps start-up and loading running; the economy subsystem's
// manager replaces it in place.

#include <vector>

#include "enclosure/enclosure.h"
#include "engine/core/guid.h"
#include "records/single_owned_item_instance.h"
#include "shell/managers/singleton_behaviour.h"

class InventoryManager : public Singleton<InventoryManager> {
public:
    using SingleOwnedItemInstance = ::SingleOwnedItemInstance;

    bool HasEnclosures() const { return false; }
    const SingleOwnedItemInstance* GetOwnedInstanceByGUID(const engine::Guid&) const { return nullptr; }
    // The metadata of every owned enclosure, newest first with `decreasingDate`.
    std::vector<Enclosure::EnclosureMetaData> GetAllOwnedEnclosureMetaData(bool, bool) const { return {}; }

    void Awake() override;
    void Start() override;

private:
    engine::Routine Preload();
};
