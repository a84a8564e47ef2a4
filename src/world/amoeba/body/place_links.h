#pragma once
// What the amoeba asks of its place (the playground, its items and the enclosure, one target
// above the amoeba): small interfaces that the place's own classes implement, so that the body and
// the behaviours never need those classes. Each interface is implemented by exactly one class of
// the place (named at each), and an amoeba part finds it the way it finds that class: by the
// AmoebaObject property of that name (enclosureLink() is the enclosure() property, and so on),
// which caches the same object for both.

#include <optional>
#include <typeindex>
#include <vector>

#include "engine/core/guid.h"

class AmoebaMaker;
class AmoebaSphere;
class PlaygroundItem;

namespace engine {
class Collision2D;
}

// Hears of items added to or removed from the enclosure (Enclosure::ChangeListener).
class EnclosureChangeListener {
public:
    enum class ChangeType { ItemAdded = 0, ItemRemoved = 1 };
    virtual void EnclosureChanged(ChangeType type, PlaygroundItem* item) = 0;

protected:
    ~EnclosureChangeListener() = default;
};

// The enclosure, as the amoeba sees it: its item notices and the GUIDs of its placed items.
// Implemented by Enclosure.
class EnclosureLink {
public:
    // For one exact item class, or for any item (itemType empty).
    virtual void AddChangeListener(EnclosureChangeListener& listener,
                                   EnclosureChangeListener::ChangeType type,
                                   std::optional<std::type_index> itemType = std::nullopt) = 0;
    virtual void RemoveChangeListener(EnclosureChangeListener& listener) = 0;
    virtual std::vector<engine::Guid> GetPlaygroundItemGUIDs() const = 0;

protected:
    ~EnclosureLink() = default;
};

// The pool of temporary items (coins, poo). Implemented by TransientPlaygroundItems.
class TransientItemsLink {
public:
    // A new coin at a random free place, its drop sound played; nothing when none could be made.
    virtual void DropNewCoin() = 0;

protected:
    ~TransientItemsLink() = default;
};

// The items the player picked up, which every amoeba part finds and copies (CopyAmoebaObjects)
// without asking anything of it. Implemented by PickedUpItems.
class PickedUpItemsLink {
public:
    virtual ~PickedUpItemsLink() = default;
};

// The manager of the flying visitors, found and copied like the picked-up items. Implemented by
// FlyingPlaygroundItemManager.
class FlyingItemsLink {
public:
    virtual ~FlyingItemsLink() = default;
};

// An object told of the body spheres that touch it. Implemented by PlaygroundItem; the amoeba's
// controller passes on its main body's contacts with an object tagged as a playground item.
class SphereContactLink {
public:
    virtual void HandleSphereCollision(AmoebaMaker& amoeba, AmoebaSphere& originatingSphere,
                                       const engine::Collision2D& collision, bool onMainBody,
                                       bool collisionEnter) = 0;

protected:
    ~SphereContactLink() = default;
};
