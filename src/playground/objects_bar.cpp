/*
 * Keeps the entries of the objects bar in three lists (all, on the bar, being dragged) and moves
 * entries between bar and world. A drop places the entry, switches its side if needed and then
 * ends the drag. The side is stored twice, in the entry's onBar flag and in the bar's list, and
 * MovePositionOnBar changes both.
 */
#include "playground/objects_bar.h"

#include <algorithm>

#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"

ObjectsBarItem::ObjectsBarItem(engine::GameObject& object, ObjectsBar& bar)
    : gameObject(&object), objectsBar(&bar) {}

void ObjectsBarItem::MovePositionOnBar(bool toBar) {
    if (onBar == toBar) return;
    onBar = toBar;
    if (!objectsBar) return;
    auto& list = objectsBar->onBarItems;
    if (toBar) {
        // The lists hold shared pointers, so the entry looks up its own in allItems; one not added
        // there is not put on the bar list.
        if (ObjectsBar::Entry self = objectsBar->FindEntry(*gameObject.get()))
            if (std::find(list.begin(), list.end(), self) == list.end()) list.push_back(self);
    } else {
        std::erase_if(list, [this](const ObjectsBar::Entry& e) { return e.get() == this; });
    }
}

void ObjectsBarItem::JumpToWorldPosition(const engine::Vector3& position) {
    if (engine::GameObject* object = gameObject.get()) object->transform().setPosition(position);
    // Without this, physics queries could still see the colliders at the old place.
    engine::Physics2D::SyncTransforms();
}

engine::Vector3 ObjectsBarItem::GetTransitionToBarPosition(bool) {
    engine::GameObject* object = gameObject.get();
    return object ? object->transform().position() : engine::Vector3(0.0f);
}

void ObjectsBar::AddItem(const Entry& entry, bool onBar) {
    if (!entry) return;
    // Adding an entry twice does not duplicate it.
    if (std::find(allItems.begin(), allItems.end(), entry) == allItems.end()) allItems.push_back(entry);
    entry->onBar = onBar;
    if (onBar && std::find(onBarItems.begin(), onBarItems.end(), entry) == onBarItems.end())
        onBarItems.push_back(entry);
}

void ObjectsBar::RemoveItemFromArrays(const ObjectsBarItem& entry) {
    auto same = [&](const Entry& e) { return e.get() == &entry; };
    std::erase_if(allItems, same);
    std::erase_if(onBarItems, same);
    std::erase_if(draggingItems, same);
}

void ObjectsBar::ClearAllItems() {
    allItems.clear();
    onBarItems.clear();
    draggingItems.clear();
}

void ObjectsBar::ForceEndDrag(const Entry& entry) {
    if (!entry) return;
    entry->EndDrag();
    std::erase(draggingItems, entry);
}

ObjectsBar::Entry ObjectsBar::FindEntry(const engine::GameObject& object) const {
    for (const Entry& entry : allItems)
        if (entry->IsItem(object)) return entry;
    return nullptr;
}

void ObjectsBar::DropEntry(const Entry& entry, const engine::Vector3& worldPosition, bool ontoBar) {
    if (!entry) return;
    // A refused entry is treated as a drop into the world; if it came from there, it has not moved
    // and just stays at worldPosition.
    if (ontoBar && entry->cannotPlaceOnBar) ontoBar = false;
    entry->JumpToWorldPosition(worldPosition);
    const bool moved = entry->onBar != ontoBar;
    if (moved) {
        // Needs the jump above, because the base GetTransitionToBarPosition returns the object's
        // current position.
        entry->JumpToWorldPosition(entry->GetTransitionToBarPosition(ontoBar));
        entry->MovePositionOnBar(ontoBar);
    }
    // Runs even when the side did not change, so that no dropped entry stays in draggingItems.
    ForceEndDrag(entry);
    DragItemsChanged();
}
