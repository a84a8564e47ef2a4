#pragma once
// The checks and replies the backend service's own files share: what a record's place may be, the
// refusals of a request, and the dates the game reads.

#include <algorithm>
#include <ctime>
#include <iterator>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "backend/backend_service.h"

namespace backend::service_parts {

using Json = nlohmann::json;

// The folders a player's records may lie in (the game's mirrored folders and the inventory's
// pending deletions).
inline const char* const kDirectories[] = {"amoebas",     "groups",   "enclosures",
                                           "itemstates",  "userinfo", "inventory",
                                           "microscopes", "clothes",  "inventorydelete"};

inline BackendReply Error(int status, const std::string& key, const std::string& message) {
    BackendReply reply;
    reply.status = status;
    reply.body = {{"error", {{key, message}}}};
    return reply;
}

inline bool IsHex(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    });
}

inline bool IsGuidText(const std::string& text) {
    if (text.size() != 36) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !IsHex(std::string(1, text[i]))) return false;
    }
    return true;
}

inline bool IsSafeFileName(const std::string& name) {
    if (name.empty() || name.size() > 128 || name == "." || name == "..") return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
               c == '-' || c == '_';
    });
}

// "yyyy-MM-ddTHH:mm:ssZ" of seconds since the epoch.
inline std::string UtcText(int64_t seconds) {
    std::time_t time = static_cast<std::time_t>(seconds);
    std::tm parts{};
    gmtime_r(&time, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

inline bool IsKnownDirectory(const std::string& directory) {
    return std::find(std::begin(kDirectories), std::end(kDirectories), directory) != std::end(kDirectories);
}

// Why the record's place is refused, or empty.
inline std::string CheckPlace(const std::string& directory, const std::string& guid,
                              const std::string& file) {
    if (!IsKnownDirectory(directory)) return "unknown directory";
    if (!guid.empty() && !IsGuidText(guid)) return "the GUID folder is not a GUID";
    if (!IsSafeFileName(file)) return "unsafe file name";
    return {};
}

// The request's JSON object, or the reply that refuses it.
inline std::optional<BackendReply> ParseRequest(const BackendLimits& limits, const std::string& body,
                                                Json& request) {
    if (body.size() > limits.maxBodyBytes) return Error(413, "request", "The request is too large");
    if (BackendService::JsonDepth(body) > limits.maxDepth)
        return Error(400, "request", "The request is nested too deeply");
    request = Json::parse(body, nullptr, false);
    if (request.is_discarded() || !request.is_object())
        return Error(400, "request", "The request is not a JSON object");
    return std::nullopt;
}

}  // namespace backend::service_parts
