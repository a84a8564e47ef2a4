#pragma once
// The pool of temporary playground items. This is the minimal form the amoeba body needs: coins
// made on request at a random place of the enclosure; the playground subsystem replaces it in
// place.

#include <algorithm>
#include <vector>

#include "amoeba/body/amoeba_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "playground/flying_playground_item.h"
#include "playground/playground_item.h"

class TransientPlaygroundItems : public AmoebaObject {
public:
    // Random places lie within this half-size around the pool's object.
    engine::Vector2 randomAreaHalfSize{8.0f, 5.0f};
    std::vector<engine::Ref<PlaygroundItemContainer>> items;

    // A new coin item; with randomPosition at a random place, else at worldPos.
    PlaygroundItemContainer* NewCoinItem(engine::Vector3 worldPos, bool randomPosition, bool addToEnclosure);
};

// The items held by an amoeba.
class PickedUpItems : public AmoebaObject {};

// The flying visitors of the playground.
//
// Minimal form: the list of active visitors and its listeners, which the chases need; the
// playground work replaces it in place with the pool and the visitors' schedule.
class FlyingPlaygroundItemManager : public AmoebaObject {
public:
    class FlyingChangeListener {
    public:
        virtual void FlyingItemAdded(FlyingPlaygroundItem* item) = 0;
        virtual void FlyingItemRemoved(FlyingPlaygroundItem* item) = 0;

    protected:
        ~FlyingChangeListener() = default;
    };

    // A listener is added once.
    void AddChangeListener(FlyingChangeListener& listener) {
        if (std::find(listeners.begin(), listeners.end(), &listener) == listeners.end())
            listeners.push_back(&listener);
    }
    void RemoveChangeListener(FlyingChangeListener& listener) { std::erase(listeners, &listener); }
    // The active visitors; destroyed ones read as empty handles and are skipped.
    const std::vector<engine::Ref<FlyingPlaygroundItem>>& GetAllFlyingItems() const { return items; }
    bool HasItems() const {
        for (const auto& item : items)
            if (item.get()) return true;
        return false;
    }
    void AddFlyingItem(FlyingPlaygroundItem& item) {
        items.emplace_back(&item);
        auto copy = listeners;
        for (FlyingChangeListener* l : copy) l->FlyingItemAdded(&item);
    }
    void RemoveFlyingItem(FlyingPlaygroundItem& item) {
        std::erase_if(items, [&](const auto& ref) { return ref.get() == &item || !ref.get(); });
        auto copy = listeners;
        for (FlyingChangeListener* l : copy) l->FlyingItemRemoved(&item);
    }

private:
    std::vector<engine::Ref<FlyingPlaygroundItem>> items;
    std::vector<FlyingChangeListener*> listeners;
};
