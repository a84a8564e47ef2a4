#pragma once
// A list of listeners called when something happens (a click, a changed value). Listeners may be
// added or removed while the event is being delivered: one removed then is not called any more,
// one added then is first called by the next delivery. A copied event starts without listeners,
// since listeners hold on to the objects that added them, not to the copy.
//
// A listener bound to a scene object (AddListener(component, &T::Method)) holds it by handle: once
// the object is destroyed the listener is not called and drops out of the list, even when that
// happens in the middle of a delivery.

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"

namespace engine::ui {

using ListenerId = uint64_t;

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) : Event() {}
    Event& operator=(const Event&) { return *this; }

    ListenerId AddListener(Listener listener) { return Add(std::move(listener), ObjectId{}); }

    // Calls `method` on `target` (a member function taking the event's arguments, or any callable
    // taking the target first) for as long as the target lives.
    template <class T, class Method>
    requires(std::is_base_of_v<Object, T>&& std::is_invocable_v<Method&, T&, Args...>) ListenerId
        AddListener(T& target, Method method) {
        Ref<T> handle(target);
        return Add(
            [handle, method](Args... args) {
                if (T* t = handle.get()) std::invoke(method, *t, args...);
            },
            static_cast<const Object&>(target).id());
    }

    bool RemoveListener(ListenerId id) {
        if (!state_) return false;
        auto& entries = state_->entries;
        for (auto it = entries.begin(); it != entries.end(); ++it)
            if ((*it)->id == id) {
                (*it)->removed = true;
                entries.erase(it);
                return true;
            }
        return false;
    }
    void RemoveAllListeners() {
        if (!state_) return;
        for (auto& e : state_->entries) e->removed = true;
        state_->entries.clear();
    }
    // Listeners that would be called now (bound ones whose object is gone do not count).
    size_t listenerCount() const {
        if (!state_) return 0;
        size_t count = 0;
        for (auto& e : state_->entries)
            if (!e->TargetGone()) ++count;
        return count;
    }

    void Invoke(Args... args) const {
        if (!state_) return;
        // The state is held for the whole delivery: a listener may destroy the owner of this event.
        std::shared_ptr<State> state = state_;
        auto snapshot = state->entries;
        for (auto& e : snapshot) {
            if (e->removed) continue;
            if (e->TargetGone()) {
                Drop(*state, e);
                continue;
            }
            if (e->call) e->call(args...);
        }
    }

private:
    struct Entry {
        ListenerId id = 0;
        Listener call;
        ObjectId target;  // null when the listener is not bound to an object
        bool removed = false;
        bool TargetGone() const { return !target.IsNull() && ObjectRegistry::Find(target) == nullptr; }
    };
    struct State {
        std::vector<std::shared_ptr<Entry>> entries;
        ListenerId nextId = 0;
    };

    ListenerId Add(Listener listener, ObjectId target) {
        if (!state_) state_ = std::make_shared<State>();
        std::erase_if(state_->entries, [](const std::shared_ptr<Entry>& e) { return e->TargetGone(); });
        auto entry = std::make_shared<Entry>();
        entry->id = ++state_->nextId;
        entry->call = std::move(listener);
        entry->target = target;
        state_->entries.push_back(entry);
        return entry->id;
    }
    static void Drop(State& state, const std::shared_ptr<Entry>& entry) {
        entry->removed = true;
        std::erase(state.entries, entry);
    }

    std::shared_ptr<State> state_;
};

}  // namespace engine::ui
