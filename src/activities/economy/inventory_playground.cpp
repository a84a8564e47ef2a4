// Catalogue items as live objects: copies of their item templates for the enclosure, the objects
// bar and the pools, bought items dropped into the open playground, and custom items' purchase
// actions.

#include "activities/economy/inventory_manager.h"
#include "base/shell/screens/screen_manager.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/templates.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/playground_item.h"

namespace {

// Gives null when there is no screen manager, and otherwise passes on whatever GetActiveScreen
// finds, so callers test the result before asking it for its enclosure.
AmoebaPlayground* OpenPlayground() {
    ScreenManager* screens = ScreenManager::Manager();
    return screens ? screens->GetActiveScreen<AmoebaPlayground>(ScreenManager::ScreenGroup::Normal) : nullptr;
}

}  // namespace

PlaygroundItemContainer* InventoryManager::CreatePlaygroundItemContainerFromSKU(const std::string& sku) {
    // A template that stands for a family of variants is never copied; each variant has its own.
    const PlaygroundItemPrefab* prefab = GetItemPrefab(sku, false);
    // The copy is made by the prefab's own sku rather than the string passed in, and
    // Templates::Has is asked first so that an unregistered template ends in the error below.
    engine::GameObject* object =
        prefab && engine::Templates::Has(prefab->sku) ? engine::Templates::Instantiate(prefab->sku) : nullptr;
    PlaygroundItemContainer* container = object ? object->GetComponent<PlaygroundItemContainer>() : nullptr;
    if (!container) {
        engine::Log::Error("ERROR: Could not find item SKU to add: " + sku);
        // A copy that lacks a PlaygroundItemContainer can't be handed back, so it is destroyed
        // here instead of being left behind in the scene.
        if (object) engine::Destroy(*object);
        return nullptr;
    }
    object->setName(prefab->sku);
    return container;
}

PlaygroundItemContainer* InventoryManager::CreatePlaygroundItemContainerFromOwnedInstance(
    const Instance& ownedInstance) {
    if (!ownedInstance) return nullptr;
    PlaygroundItemContainer* container = CreatePlaygroundItemContainerFromSKU(ownedInstance->sku);
    // The owned instance is attached after creation, so a caller that needs ownership data must
    // come through here and not through the SKU version.
    if (container) container->setOwnedInstance(ownedInstance);
    return container;
}

PlaygroundItemContainer* InventoryManager::AddItemToCurrentPlayground(const Instance& instance,
                                                                      bool saveEnclosure, bool showTutorial,
                                                                      bool markRequiresPlacement) {
    AmoebaPlayground* playground = OpenPlayground();
    Enclosure* enclosure = playground ? playground->GetEnclosure() : nullptr;
    if (!enclosure || !instance) return nullptr;
    // The small random offset, at most 0.1 either way on x and y, keeps items added one after
    // another from all landing on exactly the same point.
    const engine::Vector3 position(engine::Random::Range(-0.1f, 0.1f), engine::Random::Range(-0.1f, 0.1f),
                                   0.0f);
    Enclosure::EnclosureItem* entry = enclosure->AddPlaygroundItem(instance, position, true);
    PlaygroundItemContainer* container = entry ? Enclosure::ItemContainer(*entry) : nullptr;
    if (entry) {
        // An entry can come without a container. The marks below are still set then, but the
        // caller gets null.
        if (container)
            if (PlaygroundItem* item = container->playgroundItem.get()) item->gameObject().SetActive(false);
        entry->requiresPlacement = markRequiresPlacement;
        playground->centerOnLastPlacedItem = true;
        // The flag goes on the entry and on the enclosure's metadata, and both must be set before
        // the save further down.
        enclosure->enclosureMetaData.requiresPlacement = markRequiresPlacement;
    }
    if (showTutorial) playground->AddTutorialSKU(instance->sku);
    if (saveEnclosure) enclosure->SaveEnclosureMetaData(true, UploadPriority::Medium);
    return entry ? container : nullptr;
}

// The container lives only for this call: it is created, put under the enclosure, asked to run its
// item's purchase action and then destroyed. Without an open enclosure the error is logged, but
// the purchase action still runs on the unparented container.
void InventoryManager::HandleBuyCustomItem(const Instance& instance) {
    PlaygroundItemContainer* container = CreatePlaygroundItemContainerFromOwnedInstance(instance);
    AmoebaPlayground* playground = OpenPlayground();
    Enclosure* enclosure = playground ? playground->GetEnclosure() : nullptr;
    if (container && enclosure)
        enclosure->AssignParents(*container);
    else if (!enclosure)
        engine::Log::Error("Playground must exist in HandleBuyCustomItem");
    if (!container) return;
    if (PlaygroundItem* item = container->playgroundItem.get()) item->PerformCustomPurchase();
    container->DestroySelf();
}
