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
// the type is complete wherever a caller uses the result.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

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
    ZINDELO_AMOEBA_OBJECT_PROPERTY(Enclosure, enclosure, setEnclosure, true)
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
    ZINDELO_AMOEBA_OBJECT_PROPERTY(PickedUpItems, pickedUpItems, setPickedUpItems, false)
    ZINDELO_AMOEBA_OBJECT_PROPERTY(TransientPlaygroundItems, transientItems, setTransientItems, true)
    ZINDELO_AMOEBA_OBJECT_PROPERTY(FlyingPlaygroundItemManager, flyingItemsManager, setFlyingItemsManager,
                                   true)
    ZINDELO_AMOEBA_OBJECT_PROPERTY(TouchCamera, touchCamera, setTouchCamera, false)
#undef ZINDELO_AMOEBA_OBJECT_PROPERTY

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

    engine::Ref<InsectMaker> _insectMaker;
    engine::Ref<PathFinder> _pathFinder;
    engine::Ref<AmoebaPlayground> _amoebaPlayground;
    engine::Ref<Enclosure> _enclosure;
    engine::Ref<EnclosureEventManager> _enclosureEventManager;
    engine::Ref<BehaviorManager> _behaviorManager;
    engine::Ref<AmoebaController> _amoebaController;
    engine::Ref<AmoebaMaster> _amoebaMaster;
    engine::Ref<AmoebaMonitor> _amoebaMonitor;
    engine::Ref<AmoebaExposure> _amoebaExposure;
    engine::Ref<AmoebaMaker> _amoebaMaker;
    engine::Ref<AmoebaTouch> _amoebaTouch;
    engine::Ref<TouchHandler> _touchHandler;
    engine::Ref<PickedUpItems> _pickedUpItems;
    engine::Ref<TransientPlaygroundItems> _transientItems;
    engine::Ref<FlyingPlaygroundItemManager> _flyingItemsManager;
    engine::Ref<TouchCamera> _touchCamera;
};
