#pragma once
// How the start-up manager reaches the game backend's client, which the online subsystem owns:
// whether the client is authenticated and its service available, a reconnect, and sending one
// backend event with its reply. The online layer fills the link when its client starts; an
// empty link reads as "no backend", so nothing is sent and nothing is reported as done.

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "base/online_events/backend_event_response.h"

struct BackendLink {
    using ReplyHandler = std::function<void(const BackendEventResponse&)>;

    static inline std::function<bool()> isClientAuthenticated;
    static inline std::function<bool()> isClientAvailable;
    static inline std::function<void()> reconnect;
    // Sends the event with its attributes; the reply comes later, on the main thread.
    static inline std::function<void(const std::string& eventName, const nlohmann::json& attributes,
                                     ReplyHandler reply)>
        sendEvent;

    static bool ClientAuthenticated() { return isClientAuthenticated && isClientAuthenticated(); }
    static bool ClientAvailable() { return isClientAvailable && isClientAvailable(); }

    static void Clear() {
        isClientAuthenticated = {};
        isClientAvailable = {};
        reconnect = {};
        sendEvent = {};
    }
};
