#pragma once
// What the backend tests call the service with, as the game does: the signed social identity, the
// logins and the events over the service's own handlers.

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "backend/backend_service.h"
#include "backend/crypto.h"

namespace backend_test {

// A social access token for `id`, signed with `key` and valid until `expiry` (seconds).
inline std::string SocialToken(const std::string& key, const std::string& id, int64_t expiry = 99999999999) {
    std::string text = "zt1." + backend::ToHex(id) + "." + std::to_string(expiry) + ".0a0b";
    return text + "." + backend::HmacSha256Hex(key, text);
}

// Calls into `service`, whose social identities are signed with `signingKey`.
struct BackendClient {
    // A session of a player: its bearer token and its id.
    struct Login {
        std::string token, id;
    };

    nlohmann::json Call(const std::string& path, const nlohmann::json& body, const std::string& token = {}) {
        return service->Handle(path, token, body.dump()).body;
    }
    Login Social(const std::string& identity) {
        nlohmann::json reply = Call("/v1/auth/social", {{"accessToken", SocialToken(signingKey, identity)},
                                                        {"doNotLinkToCurrentPlayer", true}});
        return {reply.value("authToken", ""), reply.value("userId", "")};
    }
    Login Device(char digit) {
        nlohmann::json reply = Call("/v1/auth/device", {{"deviceId", std::string(32, digit)},
                                                        {"deviceSecret", std::string(64, digit)}});
        return {reply.value("authToken", ""), reply.value("userId", "")};
    }
    nlohmann::json Event(const Login& who, const nlohmann::json& request) {
        return Call("/v1/event", request, who.token);
    }

    std::string signingKey;
    std::unique_ptr<backend::BackendService> service;
};

}  // namespace backend_test
