#pragma once
// The common base of the game's scene components. It finds, and remembers, the collaborators of
// the object it sits on by searching the object itself and then its ancestors (inactive ones
// included), so that every part of an amoeba reaches its own amoeba's controller, maker and
// behaviour manager, and every object under the playground reaches the playground, the
// enclosure and the scene-wide services, without a global registry.
//
// The references are handles: a destroyed collaborator reads as empty and is searched again on
// the next read. A missing collaborator is searched again on every read. The properties are
// templates over their own type so that this base needs only the names of the collaborators;
// the type is complete wherever a caller uses the result. The collaborators of the place (the
// enclosure, the temporary items, the picked-up items, the flying items' manager) are kept as
// plain components, so that the amoeba's own code reaches them, with the same cache, through the
// link each of them implements (place_links.h) without knowing its class.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "world/amoeba/body/place_links.h"

class InsectMaker;
class PathFinder;
class AmoebaPlayground;
class Enclosure;
class EnclosureEventManager;
class BehaviorManager;
class AmoebaController;
class AmoebaMaster;
class AmoebaMonitor;
class AmoebaExposure;
class AmoebaMaker;
class AmoebaTouch;
class TouchHandler;
class PickedUpItems;
class TransientPlaygroundItems;
class FlyingPlaygroundItemManager;
class TouchCamera;

class AmoebaObject : public engine::Component {
public:
    AmoebaObject() = default;
    AmoebaObject(const AmoebaObject&) = default;

// Each property: the cached collaborator while it lives, else a fresh search (stored, also when
// nothing is found). The setter stores the given reference unchanged.
#define ZINDELO_AMOEBA_OBJECT_PROPERTY(Type, name, Setter, searchDescendants) \
    template <class T = Type>                                                 \
    T* name() {                                                               \
        return Resolve<T>(_##name, searchDescendants);                        \
    }                                                                         \
    template <class T = Type>                                                 \
    void Setter(T* value) {                                                   \
        _##name = engine::Ref<Type>(value);                                   \
    }

    ZINDELO_AMOEBA_OBJECT_PROPERTY(InsectMaker, insectMaker, setInsectMaker, false)
    ZINDELO_AMOEBA_OBJECT_PROPERTY(PathFinder, pathFinder, setPathFinder, false)
    ZINDELO_AMOEBA_OBJECT_PROPERTY(AmoebaPlayground, amoebaPlayground, setAmoebaPlayground, false)
    ZINDELO_AMOEBA_OBJECT_PROPERTY(EnclosureEventManager, enclosureEventManager, setEnclosureEventManager,
                                   true)
    ZINDELO_AMOEBA_OBJECT_PROPERTY(BehaviorManager, behaviorManager, setBehaviorManager, false)
    ZINDELO_AMOEBA_OBJECT_PROPERTY(AmoebaController, amoebaController, setAmoebaController, false)
    ZINDELO_AMOEBA_OBJECT_PROPERTY(AmoebaMaster, amoebaMaster, setAmoebaMaster, false)
    ZINDELO_AMOEBA_OBJECT_PROPERTY(AmoebaMonitor, amoebaMonitor, setAmoebaMonitor, false)
    ZINDELO_AMOEBA_OBJECT_PROPERTY(AmoebaExposure, amoebaExposure, setAmoebaExposure, false)
    ZINDELO_AMOEBA_OBJECT_PROPERTY(AmoebaMaker, amoebaMaker, setAmoebaMaker, false)
    ZINDELO_AMOEBA_OBJECT_PROPERTY(AmoebaTouch, amoebaTouch, setAmoebaTouch, false)
    ZINDELO_AMOEBA_OBJECT_PROPERTY(TouchHandler, touchHandler, setTouchHandler, false)
    ZINDELO_AMOEBA_OBJECT_PROPERTY(TouchCamera, touchCamera, setTouchCamera, false)
#undef ZINDELO_AMOEBA_OBJECT_PROPERTY

// A collaborator of the place: the property as above over a component handle, and the link that
// the collaborator's class (alone) implements, found by the same search into the same cache.
#define ZINDELO_AMOEBA_OBJECT_PLACE_PROPERTY(Type, name, Setter, Link, linkName, searchDescendants) \
    template <class T = Type>                                                                       \
    T* name() {                                                                                     \
        return Resolve<T>(_##name, searchDescendants);                                              \
    }                                                                                               \
    template <class T = Type>                                                                       \
    void Setter(T* value) {                                                                         \
        _##name = engine::Ref<engine::Component>(value);                                            \
    }                                                                                               \
    Link* linkName() {                                                                              \
        return dynamic_cast<Link*>(ResolveByLink<Link>(_##name, searchDescendants));                \
    }

    ZINDELO_AMOEBA_OBJECT_PLACE_PROPERTY(Enclosure, enclosure, setEnclosure, EnclosureLink, enclosureLink,
                                         true)
    ZINDELO_AMOEBA_OBJECT_PLACE_PROPERTY(PickedUpItems, pickedUpItems, setPickedUpItems, PickedUpItemsLink,
                                         pickedUpItemsLink, false)
    ZINDELO_AMOEBA_OBJECT_PLACE_PROPERTY(TransientPlaygroundItems, transientItems, setTransientItems,
                                         TransientItemsLink, transientItemsLink, true)
    ZINDELO_AMOEBA_OBJECT_PLACE_PROPERTY(FlyingPlaygroundItemManager, flyingItemsManager,
                                         setFlyingItemsManager, FlyingItemsLink, flyingItemsLink, true)
#undef ZINDELO_AMOEBA_OBJECT_PLACE_PROPERTY

    // With includeInactive false, the engine's search of the object and its active ancestors;
    // with true, the object and every ancestor up to the root, whether active or not.
    template <class T>
    T* GetComponentInParent(bool includeInactive) const {
        return gameObject().GetComponentInParent<T>(includeInactive);
    }

    // Copies 13 references from `source` so that a newly made part needs no search. The
    // playground, enclosure event manager, exposure and transient items are left to resolve on
    // their own first read.
    void CopyAmoebaObjects(AmoebaObject& source);

    // The index of the lowest set bit of the mask; 0 for an empty mask.
    static int LayerMaskToNumber(uint32_t mask);

    // Puts the own object on the amoeba controller's skeletal layer; nothing without a controller.
    void SetToSkeletalLayer();

private:
    template <class T, class Cached>
    T* Resolve(engine::Ref<Cached>& cache, bool searchDescendants) {
        if (Cached* live = cache.get()) return static_cast<T*>(live);
        T* found = GetComponentInParent<T>(true);
        if (!found && searchDescendants) found = gameObject().GetComponentInChildren<T>(true);
        cache = engine::Ref<Cached>(found);
        return found;
    }
    // The same search for the one class that implements Link; the component found.
    template <class Link>
    engine::Component* ResolveByLink(engine::Ref<engine::Component>& cache, bool searchDescendants) {
        if (engine::Component* live = cache.get()) return live;
        Link* found = GetComponentInParent<Link>(true);
        if (!found && searchDescendants) found = gameObject().GetComponentInChildren<Link>(true);
        engine::Component* component = dynamic_cast<engine::Component*>(found);
        cache = engine::Ref<engine::Component>(component);
        return component;
    }

    engine::Ref<InsectMaker> _insectMaker;
    engine::Ref<PathFinder> _pathFinder;
    engine::Ref<AmoebaPlayground> _amoebaPlayground;
    engine::Ref<engine::Component> _enclosure;
    engine::Ref<EnclosureEventManager> _enclosureEventManager;
    engine::Ref<BehaviorManager> _behaviorManager;
    engine::Ref<AmoebaController> _amoebaController;
    engine::Ref<AmoebaMaster> _amoebaMaster;
    engine::Ref<AmoebaMonitor> _amoebaMonitor;
    engine::Ref<AmoebaExposure> _amoebaExposure;
    engine::Ref<AmoebaMaker> _amoebaMaker;
    engine::Ref<AmoebaTouch> _amoebaTouch;
    engine::Ref<TouchHandler> _touchHandler;
    engine::Ref<engine::Component> _pickedUpItems;
    engine::Ref<engine::Component> _transientItems;
    engine::Ref<engine::Component> _flyingItemsManager;
    engine::Ref<TouchCamera> _touchCamera;
};
