/*
 * Tracks the containers of the enclosure's items in allItems and sets containers up for play or
 * for placement. Initialize rebuilds the list through RepopulateItems, which enters the containers
 * by way of AddPlaygroundItemContainer without touching their mode. The entries are handles that
 * can read as null once their container is gone, so code that looks into a container tests the
 * pointer first.
 */
#include "playground/playground_placement.h"

#include <algorithm>

#include "enclosure/enclosure.h"
#include "engine/core/engine.h"
#include "playground/playground_item.h"
#include "playground/playground_item_container.h"
#include "shell/constants/global_tags.h"

void PlaygroundPlacement::Initialize() {
    ++initializeCount;
    RepopulateItems();
}

void PlaygroundPlacement::RepopulateItems() {
    allItems.clear();
    Enclosure* home = enclosure();
    if (!home) return;
    for (PlaygroundItem* item : home->GetAllItemsInEnclosure()) {
        PlaygroundItemContainer* container = item->container.get();
        if (!container) continue;
        // A container without children cannot have its item beneath it, so it is moved to the item
        // first; one that has children stays where it is.
        if (container->transform().childCount() == 0) container->MoveContainerToItem();
        // setMode is false, so rebuilding the list leaves each container's present setup alone.
        AddPlaygroundItemContainer(*container, false, false);
    }
}

void PlaygroundPlacement::AddPlaygroundItemContainer(PlaygroundItemContainer& container, bool setMode, bool) {
    // Compared by address, so entering a container twice keeps one entry; with setMode a known
    // container is still set up again.
    const bool known =
        std::any_of(allItems.begin(), allItems.end(),
                    [&](const engine::Ref<PlaygroundItemContainer>& r) { return r.get() == &container; });
    if (!known) allItems.emplace_back(&container);
    if (!setMode) return;
    Enclosure* home = enclosure();
    engine::GameObject* model = home ? home->GetEnclosureObject() : nullptr;
    engine::Transform* parent = model ? &model->transform() : nullptr;
    if (playgroundMode)
        container.SetupForPlayground(parent, container.GetPlaygroundItemPosition());
    else
        container.SetupForPlacement(&container.transform(), container.GetPlaygroundItemPosition(), false);
}

void PlaygroundPlacement::DestroyAllItems() {
    // The containers stand under the enclosure's model object; without one, under the controller.
    Enclosure* home = enclosure();
    engine::GameObject* model = home ? home->GetEnclosureObject() : nullptr;
    engine::GameObject& root = model ? *model : gameObject();
    // Handles are collected before anything is destroyed, because destroying one container can
    // take along another nested under it; that handle then reads as null and is skipped.
    std::vector<engine::Ref<PlaygroundItemContainer>> found;
    for (PlaygroundItemContainer* container : root.GetComponentsInChildren<PlaygroundItemContainer>(true))
        found.emplace_back(container);
    for (const auto& ref : found) {
        PlaygroundItemContainer* container = ref.get();
        if (!container) continue;
        // An item may stand outside its container; it is put back under it so that both are
        // destroyed together.
        if (PlaygroundItem* item = container->playgroundItem.get())
            if (item->transform().parent() != &container->transform())
                item->transform().SetParent(&container->transform(), true);
        engine::DestroyImmediate(container->gameObject());
    }
    allItems.clear();
}

void PlaygroundPlacement::RemovePlaygroundItem(PlaygroundItem& item) {
    auto it =
        std::find_if(allItems.begin(), allItems.end(), [&](const engine::Ref<PlaygroundItemContainer>& r) {
            PlaygroundItemContainer* c = r.get();
            return c && c->playgroundItem.get() == &item;
        });
    if (it != allItems.end()) allItems.erase(it);
}

std::vector<PlaygroundItem*> PlaygroundPlacement::GetStartPositions() const {
    std::vector<PlaygroundItem*> beds;
    for (const auto& ref : allItems)
        if (PlaygroundItemContainer* c = ref.get())
            if (PlaygroundItem* item = c->playgroundItem.get();
                item && item->gameObject().tag() == GlobalTags::AmoebaStartPosition)
                beds.push_back(item);
    return beds;
}
