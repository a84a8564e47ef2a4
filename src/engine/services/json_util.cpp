#include "engine/services/json_util.h"

#include <cmath>

#include "engine/core/files.h"

namespace engine {

namespace {

const Json* Find(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

}  // namespace

std::optional<Json> JsonUtil::Parse(std::string_view text, std::string* error) {
    Json value = Json::parse(text, nullptr, false);
    if (value.is_discarded()) {
        if (error) *error = "the text is not valid JSON";
        return std::nullopt;
    }
    return value;
}

std::optional<Json> JsonUtil::ParseFile(const std::string& path, std::string* error) {
    auto text = Files::ReadAllText(path);
    if (!text) {
        if (error) *error = "could not read " + path;
        return std::nullopt;
    }
    std::string why;
    auto value = Parse(*text, &why);
    if (!value && error) *error = path + ": " + why;
    return value;
}

std::string JsonUtil::ToText(const Json& value, int indent) {
    return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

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
    return v ? *v : std::move(fallback);
}

int64_t JsonUtil::IntOr(const Json& object, std::string_view key, int64_t fallback) {
    return GetInt(object, key).value_or(fallback);
}

}  // namespace engine
