#pragma once
// The push-notification service: registration gives a device token the backend sends pushes
// to; messages arrive while the game runs. Not every platform has one.

#include <functional>
#include <string>

#include "engine/services/service_event.h"

namespace engine {

struct PushTokenResult {
    bool ok = false;
    std::string token;
    std::string error;  // why there is no token
};

class PushService {
public:
    virtual ~PushService() = default;

    virtual bool available() const = 0;
    virtual std::string unavailableReason() const = 0;
    // Asks for a token; the answer comes on the main thread in a later frame, and a token also
    // goes to `tokenReceived`.
    virtual void Register(std::function<void(const PushTokenResult&)> callback) = 0;

    ServiceEvent<const std::string&> tokenReceived;
    ServiceEvent<const std::string&> messageReceived;  // the message's data as JSON text
};

}  // namespace engine
