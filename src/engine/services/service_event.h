#pragma once
// A notice a service raises on the main thread, with any number of handlers. Subscribing gives a
// token for removal; a handler removed while the notice runs is not called afterwards, and one
// added while it runs waits for the next notice.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class ServiceEvent {
public:
    using Handler = std::function<void(Args...)>;

    int Subscribe(Handler handler) {
        int token = ++lastToken_;
        handlers_.push_back({token, std::make_shared<Handler>(std::move(handler))});
        return token;
    }
    void Unsubscribe(int token) {
        for (auto it = handlers_.begin(); it != handlers_.end(); ++it)
            if (it->token == token) {
                handlers_.erase(it);
                return;
            }
    }
    bool IsSubscribed(int token) const {
        for (const auto& entry : handlers_)
            if (entry.token == token) return true;
        return false;
    }
    void Clear() { handlers_.clear(); }
    size_t size() const { return handlers_.size(); }

    void Raise(Args... args) {
        // A copy, so handlers may subscribe and unsubscribe while the notice runs.
        auto snapshot = handlers_;
        for (auto& entry : snapshot)
            if (IsSubscribed(entry.token)) (*entry.handler)(args...);
    }

private:
    struct Entry {
        int token;
        std::shared_ptr<Handler> handler;
    };
    std::vector<Entry> handlers_;
    int lastToken_ = 0;
};

}  // namespace engine
