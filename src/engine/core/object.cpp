/*
 * Hands out ids from a table of reusable slots that hold the object pointers, so an id finds its
 * object only while that object lives. An object registers in its constructor and gives its slot
 * back in its destructor, which moves the slot's generation on. Look-ups read a published view of
 * the table, and a remap function set during a copy lets new objects take ids reserved for them.
 */
#include "engine/core/object.h"

#include <cxxabi.h>

#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

using Slot = detail::RegistrySlot;

struct Registry {
    std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 stays null
    std::vector<uint32_t> freeList;
    size_t live = 0;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

const detail::CopyRemap::Map* currentRemap = nullptr;

}  // namespace

detail::RegistryView detail::registryView;

void detail::StaleReference(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so it must go back through std::free; if it
    // fails, the raw type name is used.
    std::unique_ptr<char, void (*)(void*)> readable(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && readable ? readable.get() : type.name();
    std::string message = "A handle to a destroyed " + name + " was dereferenced (Ref<" + name +
                          ">); check it with get() first";
    Log::Error(message);
    std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(stderr);
    std::abort();
}

ObjectId ObjectRegistry::Reserve() {
    auto& r = TheRegistry();
    uint32_t index;
    if (!r.freeList.empty()) {
        index = r.freeList.back();
        r.freeList.pop_back();
    } else {
        index = uint32_t(r.slots.size());
        r.slots.emplace_back();
        // Growing the vector can move its storage, so the view must be published again or Find
        // would read freed memory. Reusing a slot moves nothing.
        detail::registryView = {r.slots.data(), uint32_t(r.slots.size())};
    }
    Slot& slot = r.slots[index];
    slot.used = true;
    slot.object = nullptr;
    ++r.live;
    return {index, slot.generation};
}

void ObjectRegistry::Bind(ObjectId id, Object* object) {
    auto& r = TheRegistry();
    assert(id.index < r.slots.size() && r.slots[id.index].generation == id.generation);
    r.slots[id.index].object = object;
}

ObjectId ObjectRegistry::Register(Object* object) {
    ObjectId id = Reserve();
    Bind(id, object);
    return id;
}

void ObjectRegistry::Unregister(ObjectId id) {
    auto& r = TheRegistry();
    if (id.index == 0 || id.index >= r.slots.size()) return;
    Slot& slot = r.slots[id.index];
    // A second call with the same id stops here; otherwise the index would enter the free list
    // twice and two objects would share a slot.
    if (slot.generation != id.generation || !slot.used) return;
    slot.object = nullptr;
    slot.used = false;
    // After {5, 1} is released, slot 5 is handed out as {5, 2}, and a handle still holding {5, 1}
    // finds nothing.
    ++slot.generation;
    // Generation 0 belongs to the default id, so a counter that wraps skips it.
    if (slot.generation == 0) slot.generation = 1;
    r.freeList.push_back(id.index);
    --r.live;
}

size_t ObjectRegistry::LiveCount() {
    return TheRegistry().live;
}

ObjectId detail::CopyRemap::Apply(ObjectId id) {
    return currentRemap ? (*currentRemap)(id) : id;
}
void detail::CopyRemap::Set(const Map* map) {
    currentRemap = map;
}
const detail::CopyRemap::Map* detail::CopyRemap::Current() {
    return currentRemap;
}

Object::Object() : id_(ObjectRegistry::Register(this)) {}

Object::Object(const Object& other) {
    ObjectId mapped = detail::CopyRemap::Apply(other.id_);
    // An unchanged id means that no copy is under way or that the source is outside it, so nothing
    // was reserved for this object.
    if (mapped == other.id_ || mapped.IsNull()) {
        id_ = ObjectRegistry::Register(this);
    } else {
        id_ = mapped;
        ObjectRegistry::Bind(id_, this);
    }
}

Object::~Object() {
    ObjectRegistry::Unregister(id_);
}

}  // namespace engine
