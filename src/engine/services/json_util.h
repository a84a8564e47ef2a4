#pragma once
// JSON for the services and the data objects the game passes around (backend replies, graph
// results, records of our own): parsing that never throws and typed look-ups that give a
// fallback instead of failing.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::json;

class JsonUtil {
public:
    // Arrays and objects nested deeper than this are refused: the library walks a value
    // recursively when it writes or compares it, so a deep one from outside could overflow the stack.
    static constexpr int kMaxDepth = 64;

    // Nothing for damaged or too deeply nested text; `error` (when given) says why.
    static std::optional<Json> Parse(std::string_view text, std::string* error = nullptr,
                                     int maxDepth = kMaxDepth);
    static std::optional<Json> ParseFile(const std::string& path, std::string* error = nullptr,
                                         int maxDepth = kMaxDepth);
    // Compact text; invalid UTF-8 in strings is replaced rather than throwing.
    static std::string ToText(const Json& value, int indent = -1);

    static bool Has(const Json& object, std::string_view key);
    // The value under `key` when `object` is an object holding that key with a value of the kind
    // asked for; integers are accepted for doubles, and whole doubles for integers.
    static std::optional<std::string> GetString(const Json& object, std::string_view key);
    static std::optional<int64_t> GetInt(const Json& object, std::string_view key);
    static std::optional<double> GetDouble(const Json& object, std::string_view key);
    static std::optional<bool> GetBool(const Json& object, std::string_view key);
    static const Json* GetObject(const Json& object, std::string_view key);  // null when absent
    static const Json* GetArray(const Json& object, std::string_view key);

    static std::string StringOr(const Json& object, std::string_view key, std::string fallback);
    static int64_t IntOr(const Json& object, std::string_view key, int64_t fallback);
};

}  // namespace engine
