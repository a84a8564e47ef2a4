#pragma once
// The reply to a backend event: an error flag, the errors as a data object and the script data
// that the event's handlers read.

#include <nlohmann/json.hpp>

struct BackendEventResponse {
    bool HasErrors = false;
    nlohmann::json Errors = nlohmann::json::object();
    nlohmann::json ScriptData = nlohmann::json::object();
};
