#pragma once
// The token a component's replies check before they touch it: callbacks hold it weakly and do
// nothing once it is gone. A copy is a new token, so a component copied from a template never
// shares the template's: a reply meant for a destroyed copy must not find it alive.

#include <memory>

class CallbackLifetime {
public:
    CallbackLifetime() = default;
    CallbackLifetime(const CallbackLifetime&) {}
    CallbackLifetime& operator=(const CallbackLifetime&) {
        token_ = std::make_shared<int>(0);
        return *this;
    }
    operator std::weak_ptr<int>() const { return token_; }

private:
    std::shared_ptr<int> token_ = std::make_shared<int>(0);
};
