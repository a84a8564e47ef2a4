#pragma once
// A list of listeners called when something happens (a click, a changed value). Listeners may be
// added or removed while the event is being delivered: one removed then is not called any more,
// one added then is first called by the next delivery. A copied event starts without listeners,
// since listeners hold on to the objects that added them, not to the copy.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine::ui {

using ListenerId = uint64_t;

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) : Event() {}
    Event& operator=(const Event&) { return *this; }

    ListenerId AddListener(Listener listener) {
        auto entry = std::make_shared<Entry>();
        entry->id = ++nextId_;
        entry->call = std::move(listener);
        entries_.push_back(std::move(entry));
        return entries_.back()->id;
    }
    bool RemoveListener(ListenerId id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if ((*it)->id == id) {
                (*it)->removed = true;
                entries_.erase(it);
                return true;
            }
        return false;
    }
    void RemoveAllListeners() {
        for (auto& e : entries_) e->removed = true;
        entries_.clear();
    }
    size_t listenerCount() const { return entries_.size(); }

    void Invoke(Args... args) const {
        auto snapshot = entries_;
        for (auto& e : snapshot)
            if (!e->removed && e->call) e->call(args...);
    }

private:
    struct Entry {
        ListenerId id = 0;
        Listener call;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    ListenerId nextId_ = 0;
};

}  // namespace engine::ui
