#pragma once
// An enclosure in a playground scene and the metadata record kept for each owned enclosure. This
// is the minimal form the reminders and the amoeba body need (the record's dates and group, the
// placed items' GUIDs and the change listeners); the enclosure subsystem replaces it in place.

#include <algorithm>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/date_time.h"
#include "engine/core/guid.h"

class PlaygroundItem;

class Enclosure : public engine::Component {
public:
    struct EnclosureMetaData {
        engine::DateTime lastActiveDate;
        engine::Guid amoebaGroupGUID;
        engine::Guid guid;

        const engine::Guid& enclosureGUID() const { return guid; }
    };

    enum class ChangeListenerType { ItemAdded = 0, ItemRemoved = 1 };

    // Hears of items added to or removed from the enclosure.
    class ChangeListener {
    public:
        virtual void EnclosureChanged(ChangeListenerType type, PlaygroundItem* item) = 0;

    protected:
        ~ChangeListener() = default;
    };

    // The owned-instance GUIDs of the items placed in the enclosure.
    std::vector<engine::Guid> placedItemGUIDs;
    std::vector<engine::Guid> GetPlaygroundItemGUIDs() const { return placedItemGUIDs; }

    // Listeners of any item type (the item types belong to the full enclosure).
    void AddChangeListener(ChangeListener& listener, ChangeListenerType type) {
        auto& list = type == ChangeListenerType::ItemAdded ? addedListeners : removedListeners;
        if (std::find(list.begin(), list.end(), &listener) == list.end()) list.push_back(&listener);
    }
    void RemoveChangeListener(ChangeListener& listener) {
        std::erase(addedListeners, &listener);
        std::erase(removedListeners, &listener);
    }
    // Takes the item's GUID out of the placed items and tells the listeners.
    void RemoveItem(const engine::Guid& guid, PlaygroundItem* item) {
        std::erase(placedItemGUIDs, guid);
        NotifyChangeListeners(ChangeListenerType::ItemRemoved, item);
    }
    // The playground items now in the enclosure. Minimal form: an item enters and leaves with the
    // notices of its coming and going (as the enclosure keeps its list by listening to itself);
    // the listeners hear of every item type and pick their own kinds.
    std::vector<PlaygroundItem*> itemsInEnclosure;
    std::vector<PlaygroundItem*> GetAllItemsInEnclosure() const { return itemsInEnclosure; }
    void NotifyChangeListeners(ChangeListenerType type, PlaygroundItem* item) {
        if (!item) return;
        const bool added = type == ChangeListenerType::ItemAdded;
        if (added) {
            if (std::find(itemsInEnclosure.begin(), itemsInEnclosure.end(), item) == itemsInEnclosure.end())
                itemsInEnclosure.push_back(item);
        } else {
            std::erase(itemsInEnclosure, item);
        }
        auto listeners = added ? addedListeners : removedListeners;
        for (ChangeListener* l : listeners) l->EnclosureChanged(type, item);
    }
    // The items that are a T or derive from one.
    template <class T>
    std::vector<T*> GetItemsInEnclosure() const {
        std::vector<T*> out;
        for (PlaygroundItem* item : itemsInEnclosure)
            if (T* t = dynamic_cast<T*>(item)) out.push_back(t);
        return out;
    }
    size_t ListenerCount() const { return addedListeners.size() + removedListeners.size(); }

private:
    std::vector<ChangeListener*> addedListeners;
    std::vector<ChangeListener*> removedListeners;
};

// The enclosure's scheduler of daily events and visitors; nothing the body uses yet.
class EnclosureEventManager : public engine::Component {};
