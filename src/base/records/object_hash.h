#pragma once
// The salted hash of a record object: its fields sorted by name, each written as name, position
// number, value and a second position number (the field "hash" skipped), salted with numbers
// worked out from that text and with an extra salt (the user id, or an install's key), then MD5.
// A record stores it in its "hash" field before it is saved and is trusted after a load only when
// the hash still matches.

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/records/hash_constants.h"
#include "base/records/md5_utilities.h"
#include "engine/core/date_time.h"
#include "engine/core/guid.h"
#include "engine/core/number_format.h"
#include "engine/storage/record.h"

class ObjectHash {
public:
    template <engine::Record T>
    static std::string CalculateHash(const T& obj, std::string_view extraSalt) {
        const std::string text = HashedText(obj);
        int64_t values[4] = {0, 0, 0, 0};
        GetSaltValues(text, values);
        for (int64_t& value : values) value %= HashConstants::modulus;
        const std::string salt =
            MD5Utilities::GetSalt(int(values[0]), int(values[1]), int(values[2]), int(values[3]));
        return MD5Utilities::GetMd5Hash(salt + std::string(extraSalt) + text);
    }

    // Adds the weighted character codes of `name` into the slots (taken modulo their number).
    static void GetSaltValues(std::string_view name, std::span<int64_t> values);

    // The text that is hashed: the sorted fields as described above.
    template <engine::Record T>
    static std::string HashedText(const T& obj) {
        Collector collector;
        const_cast<T&>(obj).VisitFields(collector);
        std::stable_sort(collector.fields.begin(), collector.fields.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::string text;
        for (size_t i = 0; i < collector.fields.size(); ++i) {
            const auto& [name, value] = collector.fields[i];
            if (name == "hash") continue;
            text += name;
            text += std::to_string(HashConstants::PositionBefore(int64_t(i)));
            text += value;
            text += std::to_string(HashConstants::PositionAfter(int64_t(i)));
        }
        return text;
    }

private:
    struct Collector {
        std::vector<std::pair<std::string, std::string>> fields;

        template <class M>
        void Field(std::string_view name, M& member) {
            fields.emplace_back(std::string(name), ValueText(member));
        }
        template <class M>
        void Field(std::string_view name, M& member, engine::FieldMark marks) {
            if (!engine::HasMark(marks, engine::FieldMark::NotSerialized)) Field(name, member);
        }
    };

    template <class M>
    static std::string ValueText(const M& value) {
        if constexpr (std::is_same_v<M, bool>) {
            return value ? "True" : "False";
        } else if constexpr (std::is_same_v<M, float>) {
            return engine::FormatFloat(value);
        } else if constexpr (std::is_same_v<M, double>) {
            return engine::FormatDouble(value);
        } else if constexpr (std::is_integral_v<M>) {
            return std::to_string(value);
        } else if constexpr (std::is_enum_v<M>) {
            return std::to_string(static_cast<std::underlying_type_t<M>>(value));
        } else if constexpr (std::is_same_v<M, std::string>) {
            return value;
        } else if constexpr (std::is_same_v<M, engine::Guid> || std::is_same_v<M, engine::DateTime>) {
            return value.ToString();
        } else if constexpr (engine::Record<M>) {
            return HashedText(value);
        } else if constexpr (requires { value.has_value(); }) {
            return value ? ValueText(*value) : std::string();
        } else if constexpr (requires { value.begin()->second; }) {
            std::string text;
            for (const auto& [key, item] : value) text += key + ":" + ValueText(item) + ";";
            return text;
        } else {
            std::string text;
            for (const auto& item : value) text += ValueText(item) + ";";
            return text;
        }
    }
};
