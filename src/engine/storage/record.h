#pragma once
// What makes a type a saved record, independent of any file format. A record names its class and
// lists its fields in declaration order through a field visitor:
//
//     struct Rec {
//         static constexpr std::string_view RecordClassName = "Owner+Rec";  // outer+inner
//         static constexpr bool RecordIsValueType = false;  // optional; true: a struct, stored inline
//         int versionCode = 1;
//         std::string name;
//         template <class Visitor>
//         void VisitFields(Visitor& v) { v.Field("versionCode", versionCode); v.Field("name", name); }
//     };
//
// Field types a visitor meets: bool, 8/16/32/64-bit integers, float, double, std::string,
// engine::DateTime, engine::Guid, enumerations that name their class through an ADL function
// `std::string_view RecordEnumName(E)`, nested records (inline when value types), std::optional of
// a reference record (a field that may be null), std::vector<T> (a generic list), RecordArray<T>
// (a plain array) and std::map<std::string, T> (a string-keyed dictionary), nested freely.
//
// A field may carry marks as a third argument, v.Field("cache", cache, FieldMark::NotSerialized):
// NotSerialized keeps it out of every saved form; NonPublic (a private field without the engine's
// serialized-field mark) keeps it out of the cloud copy only. An enumeration may name its values
// through ADL functions `std::string_view RecordEnumValueName(E)` (empty for an unknown value)
// and `bool RecordEnumFromName(std::string_view, E&)`.

#include <concepts>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

enum class FieldMark : unsigned { None = 0, NotSerialized = 1, NonPublic = 2 };
constexpr FieldMark operator|(FieldMark a, FieldMark b) {
    return FieldMark(unsigned(a) | unsigned(b));
}
constexpr bool HasMark(FieldMark marks, FieldMark mark) {
    return (unsigned(marks) & unsigned(mark)) != 0;
}

template <class T>
concept Record = requires {
    { T::RecordClassName } -> std::convertible_to<std::string_view>;
};

template <class T>
constexpr bool IsValueRecord() {
    if constexpr (requires { T::RecordIsValueType; })
        return T::RecordIsValueType;
    else
        return false;
}

template <class E>
concept RecordEnum = std::is_enum_v<E> && requires(E e) {
    { RecordEnumName(e) } -> std::convertible_to<std::string_view>;
};

// A field saved as a plain one-dimensional array rather than as a generic list.
template <class T>
class RecordArray : public std::vector<T> {
public:
    using std::vector<T>::vector;
};

namespace record_detail {

struct FieldFinder {
    std::string_view wanted;
    bool found = false;
    template <class M>
    void Field(std::string_view name, M&) {
        if (name == wanted) found = true;
    }
    template <class M>
    void Field(std::string_view name, M& member, FieldMark marks) {
        if (!HasMark(marks, FieldMark::NotSerialized)) Field(name, member);
    }
};

}  // namespace record_detail

// Whether the record declares a field of that name (for example "versionCode"). Visiting only reads,
// so a const record can be visited.
template <Record T>
bool RecordHasField(const T& record, std::string_view name) {
    record_detail::FieldFinder finder{name};
    const_cast<T&>(record).VisitFields(finder);
    return finder.found;
}

}  // namespace engine
