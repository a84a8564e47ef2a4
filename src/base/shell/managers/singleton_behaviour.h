#pragma once
// Base of every long-lived service of the game (a "manager"): a component on a template that the
// SingletonManager creates in scene "Main" and loads in turn. Each manager class derives from
// Singleton<Self>, which keeps its one instance behind the static Manager() accessor.
//
// A manager's creation step reads:
//
//   void InventoryManager::Awake() {
//       if (!AwakeSingleton()) return;  // a duplicate has destroyed itself and logged it
//       singletonLoadingWeight = 5;
//       isSingletonLoaded = false;
//       singletonLoadingPercentComplete = 0;
//   }
//
// Pre-loading managers wait until the loader sets CanPreload, then spend about
// msToPreloadPerFrame per frame before yielding.

#include <string>
#include <typeinfo>

#include "engine/core/component.h"
#include "engine/core/object.h"

class SingletonBehaviour : public engine::Component {
public:
    static constexpr float msToPreloadPerFrame = 50.0f;

    bool isPersistent = false;  // the manager's object survives scene loads
    bool CanPreload = false;    // set by the loader when it is this manager's turn
    bool isSingletonLoaded = false;
    float singletonLoadingWeight = 1.0f;
    float singletonLoadingPercentComplete = 0.0f;  // 0 to 100

    // Called before a scene reload, last created manager first. The base stops the manager's
    // routines unless it is persistent; overrides call the base.
    virtual void ResetSingleton();

    void Awake() override;
    void Start() override {}
    void OnDestroy() override {}

    // The readable class name of a manager type: for messages, and the name of its template.
    static std::string ClassName(const std::type_info& type);

protected:
    SingletonBehaviour() = default;
    SingletonBehaviour(const SingletonBehaviour&) = default;

    // Claims `slot` for this instance. A live instance already in the slot makes this a duplicate:
    // its object is destroyed, the error "ERROR: Found multiple copies of <class>" is logged
    // (unless `logDuplicate` is false) and false is returned.
    bool ClaimSlot(engine::Ref<SingletonBehaviour>& slot, const std::type_info& type, bool logDuplicate);

private:
    bool onObject_ = false;  // its creation step ran, so it sits on a scene object
};

// The per-class instance: `T::Manager()` is the live instance or null. A manager made outside any
// scene object (as storage tests do) takes the empty slot when it is constructed, since it has
// no creation step; a manager on an object takes it in its creation step at the latest.
template <class T>
class Singleton : public SingletonBehaviour {
public:
    static T* Manager() { return static_cast<T*>(instance_.get()); }

    void Awake() override { AwakeSingleton(); }

protected:
    Singleton() {
        if (!instance_) instance_ = engine::Ref<SingletonBehaviour>(static_cast<SingletonBehaviour*>(this));
    }
    Singleton(const Singleton& other) : SingletonBehaviour(other) {}

    // The base creation step and the claim of Manager(); false for a duplicate, which has
    // already destroyed its object. Managers call it first in their own Awake.
    bool AwakeSingleton(bool logDuplicate = true) {
        SingletonBehaviour::Awake();
        return ClaimSlot(instance_, typeid(T), logDuplicate);
    }

private:
    static inline engine::Ref<SingletonBehaviour> instance_;
};
