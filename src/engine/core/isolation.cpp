#include "engine/core/isolation.h"

#include <unordered_set>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace engine {
namespace {

// The isolated objects' own stream; its seed is fixed, so they repeat from run to run.
RandomStream& IsolatedStream() {
    static RandomStream stream(0x15017a7edULL);
    return stream;
}

bool streamSwapped = false;

std::unordered_set<const GameObject*>& Marked() {
    // Kept to the very end: objects still leave it while the program closes.
    static auto* marked = new std::unordered_set<const GameObject*>;
    return *marked;
}

}  // namespace

void SetIsolated(const GameObject& object, bool isolated) {
    if (isolated)
        Marked().insert(&object);
    else if (!Marked().empty())
        Marked().erase(&object);
}

bool IsIsolated(const GameObject& object) {
    const auto& marked = Marked();
    if (marked.empty()) return false;
    if (marked.count(&object)) return true;
    for (const Transform* t = object.transform().parent(); t; t = t->parent())
        if (marked.count(&t->gameObject())) return true;
    return false;
}

IsolatedRandomScope::IsolatedRandomScope(const Component& component) {
    if (streamSwapped || Marked().empty() || !IsIsolated(component.gameObject())) return;
    std::swap(Random::Shared(), IsolatedStream());
    streamSwapped = swapped_ = true;
}

IsolatedRandomScope::~IsolatedRandomScope() {
    if (!swapped_) return;
    std::swap(Random::Shared(), IsolatedStream());
    streamSwapped = false;
}

}  // namespace engine
