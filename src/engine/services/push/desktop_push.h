#pragma once
// The desktop has no push-notification service: it says so, and a registration answers with
// that reason instead of a token, so the game's registration path sees "no token".

#include <memory>

#include "engine/services/main_thread_queue.h"
#include "engine/services/push/push_service.h"

namespace engine {

class DesktopPush : public PushService {
public:
    explicit DesktopPush(MainThreadQueue& queue) : queue_(queue) {}

    bool available() const override { return false; }
    std::string unavailableReason() const override;
    void Register(std::function<void(const PushTokenResult&)> callback) override;

private:
    MainThreadQueue& queue_;
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

}  // namespace engine
