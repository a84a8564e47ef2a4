#pragma once
// Identity of scene objects and components, and the safe references between them.
//
// Every GameObject and Component gets an ObjectId from the registry: a slot index plus a
// generation. A Ref<T> keeps only the id, so once its target is destroyed the slot's generation
// moves on and the Ref reads empty instead of dangling. The registry is used from the main
// thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <typeinfo>

namespace engine {

struct ObjectId {
    uint32_t index = 0;  // 0 is the null id
    uint32_t generation = 0;

    bool IsNull() const { return index == 0; }
    uint64_t Packed() const { return (uint64_t(generation) << 32) | index; }
    friend bool operator==(ObjectId a, ObjectId b) = default;
};

class Object {
public:
    virtual ~Object();
    ObjectId id() const { return id_; }

    Object& operator=(const Object&) = delete;

protected:
    Object();
    // A copy gets a fresh id; while a hierarchy is being copied it is the id reserved for it.
    Object(const Object& other);

private:
    ObjectId id_;
};

namespace detail {
// The registry's slots as look-ups see them: kept up to date whenever the slot table grows, so a
// look-up is two compares and a load, inline.
struct RegistrySlot {
    Object* object = nullptr;
    uint32_t generation = 1;
    bool used = false;
};
struct RegistryView {
    const RegistrySlot* slots = nullptr;
    uint32_t count = 0;
};
extern RegistryView registryView;

// Stops the game: a handle to a destroyed object was dereferenced.
[[noreturn]] void StaleReference(const std::type_info& type);
}  // namespace detail

class ObjectRegistry {
public:
    static ObjectId Register(Object* object);
    static void Unregister(ObjectId id);
    static Object* Find(ObjectId id) {
        const detail::RegistryView& view = detail::registryView;
        if (id.index >= view.count) return nullptr;
        const detail::RegistrySlot& slot = view.slots[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }
    // Slots handed out before their objects exist (used while copying a hierarchy).
    static ObjectId Reserve();
    static void Bind(ObjectId id, Object* object);
    static size_t LiveCount();
};

namespace detail {
// While a hierarchy is copied, ids of the original map to ids reserved for the copy, so
// references inside the copied hierarchy point to the copies.
class CopyRemap {
public:
    using Map = std::function<ObjectId(ObjectId)>;
    static ObjectId Apply(ObjectId id);
    static void Set(const Map* map);
    static const Map* Current();
};
}  // namespace detail

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : id_(target ? static_cast<const Object*>(target)->id() : ObjectId{}) {}
    Ref(T& target) : id_(static_cast<const Object&>(target).id()) {}
    template <class U>
    requires(std::is_base_of_v<T, U> && !std::is_same_v<T, U>) Ref(const Ref<U>& other) : id_(other.id()) {}
    Ref(const Ref& other) : id_(detail::CopyRemap::Apply(other.id_)) {}
    Ref& operator=(const Ref& other) {
        id_ = detail::CopyRemap::Apply(other.id_);
        return *this;
    }
    // Moves keep the id: a container that grows while a hierarchy is copied (the engine's own
    // component list among them) must not re-point the handles it already holds.
    Ref(Ref&& other) noexcept : id_(other.id_) {}
    Ref& operator=(Ref&& other) noexcept {
        id_ = other.id_;
        return *this;
    }

    T* get() const {
        Object* o = ObjectRegistry::Find(id_);
        return o ? static_cast<T*>(o) : nullptr;
    }
    // Dereferencing a handle whose object is gone stops the game with a message naming the type;
    // get() is the way to ask.
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return get() != nullptr; }

    ObjectId id() const { return id_; }
    void reset() { id_ = {}; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.id_ == b.id_; }

    // Ids point at the same target only while it lives; a dead reference equals nullptr.
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }

private:
    T* Checked() const {
        T* target = get();
        if (!target) [[unlikely]]
            detail::StaleReference(typeid(T));
        return target;
    }

    ObjectId id_;
};

// Ref from a pointer that may be a base: Ref<Derived> d = RefTo(derivedPtr).
template <class T>
Ref<T> RefTo(T* target) {
    return Ref<T>(target);
}

}  // namespace engine
