#pragma once
// Records to their cloud copies and back. A cloud copy is a JSON object: "type" (the record's
// class name in full) and one key per mirrored field, named as the field. Everything comes from
// the record's own field visitor, so a new field is a new key. A field is mirrored unless it is
// marked NotSerialized or NonPublic; a null text or absent optional record is left out.
//
//   text, bool          as themselves          32/64-bit integers   numbers
//   float               widened to double      double               number
//   DateTime            UTC "yyyy-MM-ddTHH:mmZ" (seconds dropped), read back as local time; the
//                       earliest moment reads back as itself
//   Guid                its 36-character text  enumerations         the value's name
//   nested records      nested cloud copies    lists and arrays     lists of the above
//   dictionaries        lists of entry records {"type", "Key", "Value"} of this class's own
//   other primitives    an object with only its "type": not mirrored
//
// Reading takes only the class asked for (or, by name, a registered class); a value of the wrong
// kind, an unknown enumeration name or nesting deeper than 32 levels fails the whole read.

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/date_time.h"
#include "engine/core/guid.h"
#include "engine/core/log.h"
#include "engine/storage/nrbf.h"
#include "engine/storage/record.h"

class BackendSerializer {
public:
    using Json = nlohmann::json;
    static constexpr int maxDepth = 32;
    static constexpr std::string_view dictionaryEntryClass = "BackendSerializer+GeneralDictionaryEntry";
    static constexpr std::string_view doubleEntryClass = "BackendSerializer+GeneralDoubleDictionaryEntry";
    static constexpr std::string_view longEntryClass = "BackendSerializer+GeneralLongDictionaryEntry";

    template <engine::Record T>
    static Json ObjectToBackendData(const T& obj) {
        Json out = Json::object();
        out["type"] = std::string(T::RecordClassName);
        Writer writer{out};
        const_cast<T&>(obj).VisitFields(writer);
        return out;
    }

    // The record when `data` is a cloud copy of class T; nothing otherwise.
    template <engine::Record T>
    static std::optional<T> BackendDataToObject(const Json& data) {
        T out{};
        int depth = 0;
        if (!ReadRecord(data, out, depth)) return std::nullopt;
        return out;
    }

    // Classes that may be made from their names (downloads) and read back from their record
    // files (the upload queue).
    struct ClassEntry {
        std::function<std::optional<std::any>(const Json&)> fromCloud;
        std::function<std::optional<Json>(std::span<const uint8_t>)> fileToCloud;
    };
    template <engine::Record T>
    static void Register() {
        auto& classes = Classes();
        if (classes.count(std::string(T::RecordClassName))) return;
        classes[std::string(T::RecordClassName)] = {
            [](const Json& data) -> std::optional<std::any> {
                auto record = BackendDataToObject<T>(data);
                if (!record) return std::nullopt;
                return std::any(std::move(*record));
            },
            [](std::span<const uint8_t> bytes) -> std::optional<Json> {
                T record{};
                if (!engine::nrbf::Decode(bytes, record).ok()) return std::nullopt;
                return ObjectToBackendData(record);
            }};
    }
    static bool IsRegistered(std::string_view className) {
        return Classes().count(std::string(className)) > 0;
    }
    // A registered class named by the copy's "type"; nothing for any other name.
    static std::optional<std::any> BackendDataToObject(const Json& data);
    // The cloud copy of a record file's contents, when the file holds a registered class.
    static std::optional<Json> RecordFileToBackendData(std::span<const uint8_t> bytes);

    static std::string DateText(engine::DateTime moment);
    static std::optional<engine::DateTime> ParseDateText(std::string_view text);

private:
    static std::map<std::string, ClassEntry>& Classes();

    template <class M>
    struct IsVector : std::false_type {};
    template <class E>
    struct IsVector<std::vector<E>> : std::true_type {
        using Element = E;
    };
    template <class E>
    struct IsVector<engine::RecordArray<E>> : std::true_type {
        using Element = E;
    };
    template <class M>
    struct IsOptional : std::false_type {};
    template <class E>
    struct IsOptional<std::optional<E>> : std::true_type {
        using Element = E;
    };
    template <class M>
    struct IsShared : std::false_type {};
    template <class E>
    struct IsShared<std::shared_ptr<E>> : std::true_type {
        using Element = E;
    };
    template <class M>
    struct IsMap : std::false_type {};
    template <class V>
    struct IsMap<std::map<std::string, V>> : std::true_type {
        using Value = V;
    };

    static constexpr bool Mirrored(engine::FieldMark marks) {
        return !engine::HasMark(marks, engine::FieldMark::NotSerialized) &&
               !engine::HasMark(marks, engine::FieldMark::NonPublic);
    }

    template <class E>
    static std::string_view OtherPrimitiveName() {
        if constexpr (std::is_same_v<E, uint8_t>) return "System.Byte";
        if constexpr (std::is_same_v<E, int8_t>) return "System.SByte";
        if constexpr (std::is_same_v<E, int16_t>) return "System.Int16";
        if constexpr (std::is_same_v<E, uint16_t>) return "System.UInt16";
        if constexpr (std::is_same_v<E, uint32_t>) return "System.UInt32";
        if constexpr (std::is_same_v<E, uint64_t>) return "System.UInt64";
        return "System.ValueType";
    }

    struct Writer {
        Json& out;
        template <class M>
        void Field(std::string_view name, M& member) {
            if (auto value = ToValue(member)) out[std::string(name)] = std::move(*value);
        }
        template <class M>
        void Field(std::string_view name, M& member, engine::FieldMark marks) {
            if (Mirrored(marks)) Field(name, member);
        }
    };

    template <class M>
    static std::optional<Json> ToValue(const M& value) {
        if constexpr (std::is_same_v<M, std::string>) {
            return Json(value);
        } else if constexpr (std::is_same_v<M, bool>) {
            return Json(value);
        } else if constexpr (std::is_same_v<M, int32_t> || std::is_same_v<M, int64_t>) {
            return Json(static_cast<int64_t>(value));
        } else if constexpr (std::is_same_v<M, float>) {
            return Json(static_cast<double>(value));
        } else if constexpr (std::is_same_v<M, double>) {
            return Json(value);
        } else if constexpr (std::is_integral_v<M>) {
            return Json{{"type", std::string(OtherPrimitiveName<M>())}};
        } else if constexpr (std::is_same_v<M, engine::DateTime>) {
            return Json(DateText(value));
        } else if constexpr (std::is_same_v<M, engine::Guid>) {
            return Json(value.ToString());
        } else if constexpr (std::is_enum_v<M>) {
            if constexpr (requires { RecordEnumValueName(value); }) {
                std::string_view name = RecordEnumValueName(value);
                if (!name.empty()) return Json(std::string(name));
            }
            return Json(static_cast<int64_t>(value));
        } else if constexpr (IsOptional<M>::value || IsShared<M>::value) {
            if (!value) return std::nullopt;
            return ToValue(*value);
        } else if constexpr (IsVector<M>::value) {
            Json list = Json::array();
            for (const auto& item : value) {
                auto converted = ToValue(item);
                list.push_back(converted ? std::move(*converted) : Json());
            }
            return list;
        } else if constexpr (IsMap<M>::value) {
            using V = typename IsMap<M>::Value;
            Json list = Json::array();
            for (const auto& [key, item] : value) {
                Json entry = Json::object();
                if constexpr (std::is_same_v<V, float> || std::is_same_v<V, double>) {
                    entry["type"] = std::string(doubleEntryClass);
                    entry["Value"] = static_cast<double>(item);
                } else if constexpr (std::is_same_v<V, int32_t> || std::is_same_v<V, int64_t>) {
                    entry["type"] = std::string(longEntryClass);
                    entry["Value"] = static_cast<int64_t>(item);
                } else {
                    entry["type"] = std::string(dictionaryEntryClass);
                    if (auto converted = ToValue(item)) entry["Value"] = std::move(*converted);
                }
                entry["Key"] = key;
                list.push_back(std::move(entry));
            }
            return list;
        } else if constexpr (engine::Record<M>) {
            return ObjectToBackendData(value);
        } else {
            static_assert(sizeof(M) == 0, "a record field type without a cloud form");
        }
    }

    struct Reader {
        const Json& data;
        int& depth;
        bool ok = true;
        template <class M>
        void Field(std::string_view name, M& member) {
            if (!ok) return;
            auto found = data.find(std::string(name));
            if (found == data.end()) return;
            if (!FromValue(*found, member, depth)) {
                ok = false;
                engine::Log::Error("ERROR: Could not read the cloud field " + std::string(name));
            }
        }
        template <class M>
        void Field(std::string_view name, M& member, engine::FieldMark marks) {
            if (Mirrored(marks)) Field(name, member);
        }
    };

    template <class T>
    static bool ReadRecord(const Json& data, T& out, int& depth) {
        if (!data.is_object()) return false;
        auto type = data.find("type");
        if (type == data.end()) return false;
        const Json& typeName = *type;
        if (!typeName.is_string() || typeName.get_ref<const std::string&>() != T::RecordClassName)
            return false;
        if (++depth > maxDepth) return false;
        Reader reader{data, depth};
        out.VisitFields(reader);
        --depth;
        return reader.ok;
    }

    template <class M>
    static bool FromValue(const Json& value, M& out, int& depth) {
        if constexpr (std::is_same_v<M, std::string>) {
            if (!value.is_string()) return false;
            out = value.get<std::string>();
            return true;
        } else if constexpr (std::is_same_v<M, bool>) {
            if (!value.is_boolean()) return false;
            out = value.get<bool>();
            return true;
        } else if constexpr (std::is_same_v<M, int32_t> || std::is_same_v<M, int64_t>) {
            if (!value.is_number_integer()) return false;
            // A 32-bit field keeps the low 32 bits of a larger number.
            out = static_cast<M>(static_cast<uint64_t>(value.get<int64_t>()));
            return true;
        } else if constexpr (std::is_same_v<M, float> || std::is_same_v<M, double>) {
            if (!value.is_number()) return false;
            out = static_cast<M>(value.get<double>());
            return true;
        } else if constexpr (std::is_integral_v<M>) {
            return value.is_object();  // not mirrored: the field keeps its value
        } else if constexpr (std::is_same_v<M, engine::DateTime>) {
            if (!value.is_string()) return false;
            auto moment = ParseDateText(value.get<std::string>());
            if (!moment) return false;
            // The earliest moment is a record's "no date yet": it comes back as it was written,
            // not as a local time that lies before the calendar's start east of Greenwich.
            out = moment->Ticks() == engine::DateTime::MinValue().Ticks() ? engine::DateTime::MinValue()
                                                                          : moment->ToLocalTime();
            return true;
        } else if constexpr (std::is_same_v<M, engine::Guid>) {
            if (!value.is_string()) return false;
            auto guid = engine::Guid::Parse(value.get<std::string>());
            if (!guid) return false;
            out = *guid;
            return true;
        } else if constexpr (std::is_enum_v<M>) {
            if constexpr (requires(M e) { RecordEnumFromName(std::string_view(), e); }) {
                if (!value.is_string()) return false;
                return RecordEnumFromName(value.get<std::string>(), out);
            } else {
                if (!value.is_number_integer()) return false;
                out = static_cast<M>(value.get<int64_t>());
                return true;
            }
        } else if constexpr (IsOptional<M>::value) {
            if (value.is_null()) {
                out.reset();
                return true;
            }
            typename IsOptional<M>::Element item{};
            if (!FromValue(value, item, depth)) return false;
            out = std::move(item);
            return true;
        } else if constexpr (IsShared<M>::value) {
            if (value.is_null()) {
                out.reset();
                return true;
            }
            auto item = std::make_shared<typename IsShared<M>::Element>();
            if (!FromValue(value, *item, depth)) return false;
            out = std::move(item);
            return true;
        } else if constexpr (IsVector<M>::value) {
            if (!value.is_array()) return false;
            M list;
            for (const Json& item : value) {
                typename IsVector<M>::Element element{};
                if (!FromValue(item, element, depth)) return false;
                list.push_back(std::move(element));
            }
            out = std::move(list);
            return true;
        } else if constexpr (IsMap<M>::value) {
            using V = typename IsMap<M>::Value;
            if (!value.is_array()) return false;
            M map;
            std::string_view entryClass =
                std::is_same_v<V, float> || std::is_same_v<V, double>      ? doubleEntryClass
                : std::is_same_v<V, int32_t> || std::is_same_v<V, int64_t> ? longEntryClass
                                                                           : dictionaryEntryClass;
            for (const Json& entry : value) {
                if (!entry.is_object()) return false;
                // A missing type reads as the empty name, which no entry class has; a type that is
                // not a string makes get throw, as value() did.
                auto type = entry.find("type");
                if (type == entry.end()) return false;
                const Json& typeName = *type;
                if (typeName.get<std::string>() != entryClass) return false;
                auto key = entry.find("Key");
                if (key == entry.end() || !key->is_string()) return false;
                V item{};
                auto itemValue = entry.find("Value");
                if (itemValue != entry.end() && !FromValue(*itemValue, item, depth)) return false;
                map[key->get<std::string>()] = std::move(item);
            }
            out = std::move(map);
            return true;
        } else if constexpr (engine::Record<M>) {
            M record{};
            if (!ReadRecord(value, record, depth)) return false;
            out = std::move(record);
            return true;
        } else {
            static_assert(sizeof(M) == 0, "a record field type without a cloud form");
        }
    }
};
