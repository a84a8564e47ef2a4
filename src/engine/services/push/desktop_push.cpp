/*
 * Answers each push registration with a failed result, posted to the main-thread queue rather than
 * called back from inside Register.
 */
#include "engine/services/push/desktop_push.h"

#include "engine/core/log.h"

namespace engine {

std::string DesktopPush::unavailableReason() const {
    return "Push notifications are not available on the desktop build";
}

void DesktopPush::Register(std::function<void(const PushTokenResult&)> callback) {
    Log::Info(unavailableReason() + "; no push token");
    PushTokenResult result;
    result.error = unavailableReason();
    // Held weakly, so an answer still queued when the service is destroyed is dropped.
    std::weak_ptr<int> life = lifetime_;
    queue_.Post([life, callback = std::move(callback), result] {
        if (!life.expired() && callback) callback(result);
    });
}

}  // namespace engine
