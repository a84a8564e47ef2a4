#pragma once
// The pieces every event handler's reply is made of, and the two ways a handler reads a field of
// the request's JSON.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "backend/backend_service.h"

namespace backend {

// An event's answer: its data under "scriptData".
inline BackendReply Script(nlohmann::json data = nlohmann::json::object()) {
    BackendReply reply;
    reply.body = {{"scriptData", std::move(data)}};
    return reply;
}

// An event's refusal: {"error": {key: value}}.
inline BackendReply EventError(const std::string& key, const std::string& value) {
    BackendReply reply;
    reply.body = {{"error", {{key, value}}}};
    return reply;
}

// A whole number of the object, or nothing when the key is missing or holds anything else.
inline std::optional<int64_t> IntOf(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) return std::nullopt;
    auto found = object.find(key);
    if (found == object.end() || !found->is_number_integer()) return std::nullopt;
    // Parsed text gives positive numbers as unsigned; those past the signed range are refused.
    if (found->is_number_unsigned() && found->get<uint64_t>() > uint64_t(INT64_MAX)) return std::nullopt;
    return found->get<int64_t>();
}

// A text of the object, or an empty one when the key is missing or holds anything else.
inline std::string StringOf(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) return {};
    auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace backend
