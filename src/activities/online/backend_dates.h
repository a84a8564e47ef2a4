#pragma once
// Dates in the backend's replies: "yyyy-MM-ddTHH:mm:ssZ", "yyyy-MM-ddTHH:mmZ" (cloud copies) or
// "yyyy-MM-ddTHH:mm:ss" (taken as UTC), read as local time.

#include <optional>
#include <string_view>

#include "base/storage/backend_serializer.h"
#include "engine/core/date_time.h"

inline std::optional<engine::DateTime> ParseBackendDate(std::string_view text) {
    for (std::string_view format : {std::string_view("yyyy-MM-dd'T'HH:mm:ss'Z'"), std::string_view("s")})
        if (auto parsed = engine::DateTime::ParseExact(text, format, engine::DateTimeKind::Utc))
            return parsed->ToLocalTime();
    if (auto parsed = BackendSerializer::ParseDateText(text)) return parsed->ToLocalTime();
    return std::nullopt;
}
