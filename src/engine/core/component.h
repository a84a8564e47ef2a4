#pragma once
// Base of every behaviour on a scene object. The engine calls its steps in this order:
//   Awake        once, when the object is (or first becomes) active in the hierarchy
//   OnEnable     each time the component becomes active and enabled
//   Start        once, before its first Update, on the first frame after it was enabled
//   FixedUpdate  at each physics step (fixed 0.02 s of scaled time)
//   Update       every frame
//   LateUpdate   every frame, after all Updates
//   OnDisable    each time it stops being active and enabled (also before destruction)
//   OnDestroy    once, when it (or its object) is destroyed at the end of the frame
// Routines started by a component stop when its object is switched off or destroyed.

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class GameObject;
class Transform;
struct Collision2D;
class Collider2D;
class Joint2D;

// The physics notices a component type handles, as bits: the physics builds a notice only for
// objects that have a component handling it.
struct ContactHooks {
    enum : unsigned char {
        CollisionEnter = 1,
        CollisionStay = 2,
        CollisionExit = 4,
        TriggerEnter = 8,
        TriggerStay = 16,
        TriggerExit = 32,
    };
};

class Component;
namespace detail {
template <class T>
T* ComponentCast(Component* c);
}

// The frame passes a component type takes part in: those whose step it overrides. A pass runs
// only the components that take part in it.
struct PassHooks {
    enum : unsigned char { FixedUpdate = 1, Update = 2, LateUpdate = 4 };
};

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }
    // ContactHooks bits of this component's type.
    unsigned contactHooks() const { return contactHooks_; }

    // Routines: the coroutine runs at once until its first wait.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Look-ups on the own object.
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

protected:
    Component();
    Component(const Component& other);

public:
    // Steps (see the header comment). Public so that modules can call them; game code does not.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}

    // Notices from other modules, delivered to every component on the object.
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnCollisionStay2D(const Collision2D&) {}
    virtual void OnCollisionExit2D(const Collision2D&) {}
    virtual void OnTriggerEnter2D(Collider2D&) {}
    virtual void OnTriggerStay2D(Collider2D&) {}
    virtual void OnTriggerExit2D(Collider2D&) {}
    virtual void OnJointBreak2D(Joint2D&) {}
    virtual void OnTransformParentChanged() {}
    virtual void OnTransformChildrenChanged() {}
    virtual void OnRectTransformDimensionsChange() {}

    // Called after any component's OnEnable or OnDisable, when set: the UI hears of switched
    // layout parts this way (null when no module listens).
    static inline void (*switchedHook)(Component& component) = nullptr;

private:
    friend class GameObject;
    friend class Engine;
    friend class SceneGraph;

    using Cloner = Component* (*)(GameObject& target, const Component& source);

    GameObject* owner_ = nullptr;  // the object owns its components, so this never dangles
    Cloner cloner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyQueued_ = false;
    bool destroyed_ = false;
    unsigned char contactHooks_ = 0;
    unsigned char passHooks_ = 0xff;  // PassHooks of the type; all when it is not known
    // Names the component's own type (one address per type, see detail::ComponentTypeKey), so
    // that look-ups by type can remember what a cast of that type gives; null when not known.
    const void* typeKey_ = nullptr;

    template <class T>
    friend T* detail::ComponentCast(Component* c);
};

}  // namespace engine

// GameObject completes the component look-ups declared above.
#include "engine/core/game_object.h"
