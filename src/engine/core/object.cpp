#include "engine/core/object.h"

#include <cassert>
#include <vector>

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
    bool used = false;
};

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

ObjectId ObjectRegistry::Reserve() {
    auto& r = TheRegistry();
    uint32_t index;
    if (!r.freeList.empty()) {
        index = r.freeList.back();
        r.freeList.pop_back();
    } else {
        index = uint32_t(r.slots.size());
        r.slots.emplace_back();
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
    if (slot.generation != id.generation || !slot.used) return;
    slot.object = nullptr;
    slot.used = false;
    ++slot.generation;
    if (slot.generation == 0) slot.generation = 1;
    r.freeList.push_back(id.index);
    --r.live;
}

Object* ObjectRegistry::Find(ObjectId id) {
    auto& r = TheRegistry();
    if (id.index == 0 || id.index >= r.slots.size()) return nullptr;
    const Slot& slot = r.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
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
