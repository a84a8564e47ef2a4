/*
 * Parses JSON text without exceptions and reads typed values out of objects. Parse measures the
 * nesting in a flat pass before the library sees the text, and ParseFile adds the file reading and
 * the path to the error. The typed getters go through Find, so a value that is no object, a
 * missing key and a wrong kind all end as an empty result, which StringOr and IntOr replace with
 * the fallback.
 */
#include "engine/services/json_util.h"

#include <algorithm>
#include <cmath>

#include "engine/core/files.h"

namespace engine {

namespace {

const Json* Find(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    // The pointer refers into the object, so it is valid only while that object lives and the
    // entry is not removed.
    return it == object.end() ? nullptr : &*it;
}

// The deepest nesting of arrays and objects in the text, brackets inside strings aside; stops
// counting once past `limit`. One pass, no recursion.
int NestingDepth(std::string_view text, int limit) {
    // For [{"a":"]"}] the depth goes to 1, then 2, and the bracket inside the string is passed
    // over, so the result is 2. Bracket kinds are not matched against each other; the parser does
    // that later.
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Skips the character after a backslash, so an escaped quote does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > limit) return deepest;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

}  // namespace

std::optional<Json> JsonUtil::Parse(std::string_view text, std::string* error, int maxDepth) {
    // With the default limit 64 levels pass and the 65th is refused. This has to come before the
    // library parses the text.
    if (NestingDepth(text, maxDepth) > maxDepth) {
        if (error) *error = "the JSON is nested more than " + std::to_string(maxDepth) + " levels deep";
        return std::nullopt;
    }
    // The false turns exceptions off; damaged text then comes back as a discarded value.
    Json value = Json::parse(text, nullptr, false);
    if (value.is_discarded()) {
        if (error) *error = "the text is not valid JSON";
        return std::nullopt;
    }
    return value;
}

std::optional<Json> JsonUtil::ParseFile(const std::string& path, std::string* error, int maxDepth) {
    auto text = Files::ReadAllText(path);
    if (!text) {
        if (error) *error = "could not read " + path;
        return std::nullopt;
    }
    std::string why;
    auto value = Parse(*text, &why, maxDepth);
    if (!value && error) *error = path + ": " + why;
    return value;
}

std::string JsonUtil::ToText(const Json& value, int indent) {
    return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

// A key holding null counts as present.
bool JsonUtil::Has(const Json& object, std::string_view key) {
    return Find(object, key) != nullptr;
}

std::optional<std::string> JsonUtil::GetString(const Json& object, std::string_view key) {
    const Json* v = Find(object, key);
    if (!v || !v->is_string()) return std::nullopt;
    return v->get<std::string>();
}

std::optional<int64_t> JsonUtil::GetInt(const Json& object, std::string_view key) {
    const Json* v = Find(object, key);
    if (!v) return std::nullopt;
    if (v->is_number_integer()) return v->get<int64_t>();
    if (v->is_number_float()) {
        double d = v->get<double>();
        // A double is taken if it is whole and in range: 3.0 gives 3, while 3.5 and 1e19 give
        // nothing. The bound lies below 2^63, about 9.22e18, because converting a larger double to
        // int64_t is undefined.
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e18) return int64_t(d);
    }
    return std::nullopt;
}

std::optional<double> JsonUtil::GetDouble(const Json& object, std::string_view key) {
    const Json* v = Find(object, key);
    if (!v || !v->is_number()) return std::nullopt;
    return v->get<double>();
}

std::optional<bool> JsonUtil::GetBool(const Json& object, std::string_view key) {
    const Json* v = Find(object, key);
    // Numbers and text are not converted: 1 or "true" gives nothing.
    if (!v || !v->is_boolean()) return std::nullopt;
    return v->get<bool>();
}

const Json* JsonUtil::GetObject(const Json& object, std::string_view key) {
    const Json* v = Find(object, key);
    return v && v->is_object() ? v : nullptr;
}

const Json* JsonUtil::GetArray(const Json& object, std::string_view key) {
    const Json* v = Find(object, key);
    return v && v->is_array() ? v : nullptr;
}

std::string JsonUtil::StringOr(const Json& object, std::string_view key, std::string fallback) {
    auto v = GetString(object, key);
    // An empty string in the object is a value and is returned; the fallback is for a missing key
    // or another kind.
    return v ? *v : std::move(fallback);
}

int64_t JsonUtil::IntOr(const Json& object, std::string_view key, int64_t fallback) {
    return GetInt(object, key).value_or(fallback);
}

}  // namespace engine
