#pragma once
// A scene object: name, tag, layer, active flag, a Transform and a list of components.
// Objects are owned by the engine; game code holds them through Ref<GameObject>.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {

class Transform;
class Scene;

class GameObject final : public Object {
public:
    ~GameObject() override;

    // Creates an object in the active scene (or under `parent`). Creating needs a running Engine.
    static GameObject& Create(std::string name = "GameObject", Transform* parent = nullptr);

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string_view tag) { tag_ = std::string(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);
    // Goes up whenever any object's layer is set (or an object is copied with its layer), so that
    // a system keeping layers can tell when none changed.
    static uint64_t layerChangeCount() { return layerChanges_; }
    // Goes up whenever any object's contact hooks may have changed (a component came or went).
    static uint64_t contactHookChangeCount() { return contactHookChanges_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() const { return *transform_; }
    Scene* scene() const;
    int sceneHandle() const;
    bool isDestroyQueued() const { return destroyQueued_; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args);

    template <class T>
    T* GetComponent() const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // ContactHooks bits of all its components together.
    unsigned contactHooks() const { return contactHooks_; }

    // Finds an active object by name, or by path "A/B/C" from a root, in every loaded scene.
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // Components of type T on objects of every loaded scene (inactive ones on request).
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false);
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

private:
    friend class Engine;
    friend class SceneGraph;
    friend class Transform;
    friend class Component;

    explicit GameObject(std::string name);
    GameObject(const GameObject& other);  // used only by Instantiate: copies name, tag, layer, active
    Component& Attach(std::unique_ptr<Component> component, Component::Cloner cloner);
    static std::vector<Component*> AllComponents(bool includeInactive);
    // The engine's components in creation order (null without an engine), and whether a look-up
    // over every object may return one.
    static const std::vector<Ref<Component>>* ComponentList();
    static bool Findable(const Component* c, bool includeInactive);
    int ChildCount() const;
    GameObject& ChildObject(int index) const;
    GameObject* ParentObject() const;

    template <class T>
    static Component* CloneAs(GameObject& target, const Component& source);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    static inline uint64_t layerChanges_ = 0;
    static inline uint64_t contactHookChanges_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyQueued_ = false;
    bool hidden_ = false;  // engine-internal objects (the template staging area)
    int sceneHandle_ = 0;
    size_t storageIndex_ = 0;         // place in the engine's object list
    Transform* transform_ = nullptr;  // always components_[0]
    std::vector<std::unique_ptr<Component>> components_;
    unsigned char contactHooks_ = 0;
};

namespace detail {
// The PassHooks a component type takes part in.
// A step the type hides from view (a private override) counts as overridden.
template <class T>
constexpr unsigned char PassHooksOf() {
    unsigned char hooks = 0;
    if constexpr (requires { &T::FixedUpdate; }) {
        if (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
            hooks |= PassHooks::FixedUpdate;
    } else {
        hooks |= PassHooks::FixedUpdate;
    }
    if constexpr (requires { &T::Update; }) {
        if (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) hooks |= PassHooks::Update;
    } else {
        hooks |= PassHooks::Update;
    }
    if constexpr (requires { &T::LateUpdate; }) {
        if (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) hooks |= PassHooks::LateUpdate;
    } else {
        hooks |= PassHooks::LateUpdate;
    }
    return hooks;
}

// The ContactHooks a component type handles: the notices it overrides.
template <class T>
constexpr unsigned char ContactHooksOf() {
    unsigned char hooks = 0;
    if (!std::is_same_v<decltype(&T::OnCollisionEnter2D), void (Component::*)(const Collision2D&)>)
        hooks |= ContactHooks::CollisionEnter;
    if (!std::is_same_v<decltype(&T::OnCollisionStay2D), void (Component::*)(const Collision2D&)>)
        hooks |= ContactHooks::CollisionStay;
    if (!std::is_same_v<decltype(&T::OnCollisionExit2D), void (Component::*)(const Collision2D&)>)
        hooks |= ContactHooks::CollisionExit;
    if (!std::is_same_v<decltype(&T::OnTriggerEnter2D), void (Component::*)(Collider2D&)>)
        hooks |= ContactHooks::TriggerEnter;
    if (!std::is_same_v<decltype(&T::OnTriggerStay2D), void (Component::*)(Collider2D&)>)
        hooks |= ContactHooks::TriggerStay;
    if (!std::is_same_v<decltype(&T::OnTriggerExit2D), void (Component::*)(Collider2D&)>)
        hooks |= ContactHooks::TriggerExit;
    return hooks;
}

// One address per component type: the key a component of that type carries. An inline variable
// of a template has one definition in the whole program, shared libraries included.
template <class T>
inline constexpr char componentTypeKey = 0;

// What a cast from a component of one type to T gives is the same for every component of that
// type: null, or the same step from the component's address. Each T keeps the answer for every type
// it has been asked about, so that a look-up by type costs a compare or two instead of a walk over
// the classes' bases (which compares type names). The table only grows: an answer once found is
// never pushed out by another type's, so a frame that asks what earlier frames asked never casts.
template <class T>
struct ComponentCastCache {
    static constexpr ptrdiff_t notA = PTRDIFF_MIN;
    struct Entry {
        const void* key = nullptr;
        ptrdiff_t offset = notA;
    };
    // Open addressing with linear probing, at most half full; the size is a power of two.
    struct Table {
        std::vector<Entry> entries = std::vector<Entry>(32);
        size_t used = 0;
        int shift = 59;  // 64 - log2(entries.size())

        size_t Slot(const void* key) const {
            // The keys are one byte each and often lie side by side: a multiplicative hash spreads
            // them.
            return size_t((uint64_t(reinterpret_cast<uintptr_t>(key)) * 0x9E3779B97F4A7C15ull) >> shift);
        }
        Entry& Find(const void* key) {
            size_t mask = entries.size() - 1;
            size_t i = Slot(key);
            while (entries[i].key && entries[i].key != key) i = (i + 1) & mask;
            return entries[i];
        }
        void Add(const void* key, ptrdiff_t offset) {
            if (2 * (used + 1) > entries.size()) {
                std::vector<Entry> old(entries.size() * 2);
                old.swap(entries);
                --shift;
                for (auto& e : old)
                    if (e.key) Find(e.key) = e;
            }
            Find(key) = Entry{key, offset};
            ++used;
        }
    };
    static inline thread_local Table table;
};

// Casts that look-ups by type have made on this thread, over every T: a frame that asks only what
// earlier frames asked adds none.
size_t ComponentCastMisses();
void CountComponentCastMiss();

template <class T>
T* ComponentCast(Component* c) {
    if constexpr (std::is_same_v<T, Component>) {
        return c;
    } else {
        const void* key = c->typeKey_;
        if (!key) {
            CountComponentCastMiss();
            return dynamic_cast<T*>(c);
        }
        auto& table = ComponentCastCache<T>::table;
        auto& entry = table.Find(key);
        if (!entry.key) {
            T* t = dynamic_cast<T*>(c);
            CountComponentCastMiss();
            table.Add(key, t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c)
                             : ComponentCastCache<T>::notA);
            return t;
        }
        if (entry.offset == ComponentCastCache<T>::notA) return nullptr;
        return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + entry.offset);
    }
}
}  // namespace detail

template <class T>
Component* GameObject::CloneAs(GameObject& target, const Component& source) {
    if constexpr (std::is_copy_constructible_v<T>) {
        auto copy = std::make_unique<T>(static_cast<const T&>(source));
        copy->contactHooks_ = detail::ContactHooksOf<T>();
        copy->passHooks_ = detail::PassHooksOf<T>();
        copy->typeKey_ = &detail::componentTypeKey<T>;
        return &target.Attach(std::move(copy), &GameObject::CloneAs<T>);
    } else {
        return nullptr;
    }
}

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a Component type");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    component->contactHooks_ = detail::ContactHooksOf<T>();
    component->passHooks_ = detail::PassHooksOf<T>();
    component->typeKey_ = &detail::componentTypeKey<T>;
    T& ref = *component;
    Attach(std::move(component), &GameObject::CloneAs<T>);
    return ref;
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (!c->destroyed_)
            if (auto* t = detail::ComponentCast<T>(c.get())) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    for (auto& c : components_)
        if (!c->destroyed_)
            if (auto* t = detail::ComponentCast<T>(c.get())) out.push_back(t);
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    GetComponents(out);
    return out;
}

template <class T>
std::vector<T*> GameObject::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    if (auto* list = ComponentList())
        for (auto& ref : *list)
            if (Component* c = ref.get(); Findable(c, includeInactive))
                if (auto* t = detail::ComponentCast<T>(c)) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::FindObjectOfType(bool includeInactive) {
    if (auto* list = ComponentList())
        for (auto& ref : *list)
            if (Component* c = ref.get(); Findable(c, includeInactive))
                if (auto* t = detail::ComponentCast<T>(c)) return t;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return owner_->GetComponentInParent<T>(includeInactive);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (int i = 0; i < ChildCount(); ++i)
        if (auto* t = ChildObject(i).GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    GetComponents(out);
    for (int i = 0; i < ChildCount(); ++i) {
        auto more = ChildObject(i).GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* p = this; p; p = p->ParentObject()) {
        const GameObject& go = *p;
        if (!includeInactive && !go.activeInHierarchy_) continue;
        if (auto* found = go.GetComponent<T>()) return found;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInParent(bool includeInactive) const {
    std::vector<T*> out;
    for (const GameObject* p = this; p; p = p->ParentObject()) {
        const GameObject& go = *p;
        if (!includeInactive && !go.activeInHierarchy_) continue;
        go.GetComponents(out);
    }
    return out;
}

}  // namespace engine

// Most users of objects also move them.
#include "engine/core/transform.h"
