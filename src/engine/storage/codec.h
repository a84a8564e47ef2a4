#pragma once
// How each field type of a record is written and read: its declared member type, its value in the
// stream, and the checks made when it is read back. One Codec<T> per kind of field; a field type
// without one does not compile.
//
//   primitives  raw little-endian values (bool, integers, float, double)
//   std::string BinaryObjectString (null reads as empty)
//   DateTime    the 64-bit date-time primitive (ticks and kind)
//   Guid        System.Guid, inline with a negative id
//   enums       an inline class of the enum's name with the member value__
//   records     value types inline; reference types as a reference to a later class record
//   optional    a reference record that may be null
//   shared_ptr  the same, held shared at run time
//   vector      System.Collections.Generic.List`1 (_items, _size, _version)
//   RecordArray a one-dimensional array
//   map         System.Collections.Generic.Dictionary`2 with string keys

#include <bit>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/date_time.h"
#include "engine/core/guid.h"
#include "engine/storage/record.h"
#include "engine/storage/record_reader.h"
#include "engine/storage/record_writer.h"

namespace engine::nrbf {

template <class T>
struct Codec;

template <class T>
std::string_view LibraryOf(const RecordWriter& w) {
    if constexpr (requires { T::RecordLibraryName; })
        return T::RecordLibraryName;
    else
        return w.defaultLibrary();
}

std::string_view PrimitiveLabel(PrimitiveType type);
uint32_t DictionaryHashSize(size_t count);
uint32_t ListCapacity(size_t count);
void WriteTypeDetails(RecordWriter& w, const MemberType& type);
// Sign-extends the raw bits of an integer primitive; false for non-integer types.
bool IntegerFromBits(PrimitiveType type, uint64_t bits, int64_t& out);

// ---------------------------------------------------------------------------------------------
// Primitives

template <class T>
struct PrimitiveCode;
template <>
struct PrimitiveCode<bool> {
    static constexpr PrimitiveType value = PrimitiveType::Boolean;
};
template <>
struct PrimitiveCode<uint8_t> {
    static constexpr PrimitiveType value = PrimitiveType::Byte;
};
template <>
struct PrimitiveCode<int8_t> {
    static constexpr PrimitiveType value = PrimitiveType::SByte;
};
template <>
struct PrimitiveCode<int16_t> {
    static constexpr PrimitiveType value = PrimitiveType::Int16;
};
template <>
struct PrimitiveCode<uint16_t> {
    static constexpr PrimitiveType value = PrimitiveType::UInt16;
};
template <>
struct PrimitiveCode<int32_t> {
    static constexpr PrimitiveType value = PrimitiveType::Int32;
};
template <>
struct PrimitiveCode<uint32_t> {
    static constexpr PrimitiveType value = PrimitiveType::UInt32;
};
template <>
struct PrimitiveCode<int64_t> {
    static constexpr PrimitiveType value = PrimitiveType::Int64;
};
template <>
struct PrimitiveCode<uint64_t> {
    static constexpr PrimitiveType value = PrimitiveType::UInt64;
};
template <>
struct PrimitiveCode<float> {
    static constexpr PrimitiveType value = PrimitiveType::Single;
};
template <>
struct PrimitiveCode<double> {
    static constexpr PrimitiveType value = PrimitiveType::Double;
};

template <class T>
concept PrimitiveField = requires {
    PrimitiveCode<T>::value;
};

template <PrimitiveField T>
struct Codec<T> {
    static constexpr bool IsPrimitive = true;
    static constexpr bool IsReference = false;
    static constexpr PrimitiveType Primitive = PrimitiveCode<T>::value;

    static MemberType Type(RecordWriter&) { return {BinaryType::Primitive, Primitive, {}, {}}; }
    static void Write(RecordWriter& w, const T& v) {
        if constexpr (std::is_same_v<T, bool>)
            w.Byte(v ? 1 : 0);
        else
            w.Put(v);
    }
    static T FromBits(uint64_t bits) {
        if constexpr (std::is_same_v<T, bool>) {
            return bits != 0;
        } else {
            using Bits = std::conditional_t<
                sizeof(T) == 1, uint8_t,
                std::conditional_t<sizeof(T) == 2, uint16_t,
                                   std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>>;
            return std::bit_cast<T>(static_cast<Bits>(bits));
        }
    }
    static bool Read(RecordReader& r, const Value& v, T& out) {
        if (v.kind != ValueKind::Primitive || v.primitive != Primitive)
            return r.Fail(std::string("A value is not of the expected type ") +
                          std::string(PrimitiveLabel(Primitive)));
        out = FromBits(v.bits);
        return true;
    }
};

template <>
struct Codec<DateTime> {
    static constexpr bool IsPrimitive = true;
    static constexpr bool IsReference = false;
    static constexpr PrimitiveType Primitive = PrimitiveType::DateTime;

    static MemberType Type(RecordWriter&) { return {BinaryType::Primitive, Primitive, {}, {}}; }
    static void Write(RecordWriter& w, const DateTime& v) {
        auto kind = static_cast<uint64_t>(v.Kind());
        w.Put<uint64_t>((kind << 62) | (static_cast<uint64_t>(v.Ticks()) & DateTimeTicksMask));
    }
    static DateTime FromBits(uint64_t bits) {
        uint64_t kind = bits >> 62;
        DateTimeKind k = kind == 0   ? DateTimeKind::Unspecified
                         : kind == 1 ? DateTimeKind::Utc
                                     : DateTimeKind::Local;
        return DateTime::FromTicks(static_cast<int64_t>(bits & DateTimeTicksMask), k);
    }
    static bool Read(RecordReader& r, const Value& v, DateTime& out) {
        if (v.kind != ValueKind::Primitive || v.primitive != Primitive)
            return r.Fail("A value is not of the expected type DateTime");
        out = FromBits(v.bits);
        return true;
    }
};

// ---------------------------------------------------------------------------------------------
// Strings

template <>
struct Codec<std::string> {
    static constexpr bool IsPrimitive = false;
    static constexpr bool IsReference = true;

    static MemberType Type(RecordWriter&) { return {BinaryType::String, PrimitiveType::None, {}, {}}; }
    static void Write(RecordWriter& w, const std::string& v) { w.String(v); }
    static bool Read(RecordReader& r, const Value& v, std::string& out);
};

// ---------------------------------------------------------------------------------------------
// Guid: System.Guid with the members _a (Int32), _b, _c (Int16) and _d to _k (Byte).

struct GuidFields {
    static constexpr std::string_view RecordClassName = GuidClassName;
    int32_t a = 0;
    int16_t b = 0, c = 0;
    uint8_t d = 0, e = 0, f = 0, g = 0, h = 0, i = 0, j = 0, k = 0;
    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("_a", a);
        v.Field("_b", b);
        v.Field("_c", c);
        v.Field("_d", d);
        v.Field("_e", e);
        v.Field("_f", f);
        v.Field("_g", g);
        v.Field("_h", h);
        v.Field("_i", i);
        v.Field("_j", j);
        v.Field("_k", k);
    }
};

template <>
struct Codec<Guid> {
    static constexpr bool IsPrimitive = false;
    static constexpr bool IsReference = false;

    static MemberType Type(RecordWriter&) {
        return {BinaryType::SystemClass, PrimitiveType::None, std::string(GuidClassName), {}};
    }
    static void Write(RecordWriter& w, const Guid& v);
    static bool Read(RecordReader& r, const Value& v, Guid& out);
};

// ---------------------------------------------------------------------------------------------
// Enumerations

template <RecordEnum E>
struct Codec<E> {
    using Underlying = std::underlying_type_t<E>;
    static constexpr bool IsPrimitive = false;
    static constexpr bool IsReference = false;

    static MemberType Type(RecordWriter& w) {
        return {BinaryType::Class, PrimitiveType::None, std::string(RecordEnumName(E{})), w.defaultLibrary()};
    }
    static void Write(RecordWriter& w, const E& v) {
        int32_t id = -w.NextId();
        if (!w.ClassWithId(id, &MetadataTag<E>, 0)) {
            RecordWriter::Members members{{"value__", Codec<Underlying>::Type(w)}};
            w.ClassWithTypes(id, &MetadataTag<E>, 0, RecordEnumName(E{}), w.defaultLibrary(), members);
        }
        Codec<Underlying>::Write(w, static_cast<Underlying>(v));
    }
    static bool Read(RecordReader& r, const Value& v, E& out) {
        uint32_t index = 0;
        if (!r.ExpectClass(v, RecordEnumName(E{}), index)) return false;
        const Object& object = r.doc().object(index);
        const ClassInfo& info = r.doc().classOf(object);
        int member = r.doc().FindMember(info, "value__", 0);
        if (member < 0) return r.Fail("An enumeration value has no value__ member");
        const Value& raw = r.doc().value(object.first + static_cast<uint32_t>(member));
        int64_t number = 0;
        if (raw.kind != ValueKind::Primitive || !IntegerFromBits(raw.primitive, raw.bits, number))
            return r.Fail("An enumeration value is not an integer");
        out = static_cast<E>(static_cast<Underlying>(number));
        return true;
    }
};

// ---------------------------------------------------------------------------------------------
// Records

template <Record T>
struct Codec<T> {
    static constexpr bool IsPrimitive = false;
    static constexpr bool IsReference = !IsValueRecord<T>();

    static MemberType Type(RecordWriter& w) {
        return {BinaryType::Class, PrimitiveType::None, std::string(T::RecordClassName), LibraryOf<T>(w)};
    }
    static void Write(RecordWriter& w, const T& v) {
        if constexpr (IsReference) {
            int32_t id = w.NextId();
            w.Reference(id);
            w.Defer(id, &v, [](RecordWriter& writer, int32_t objectId, const void* object, uint32_t) {
                writer.RecordObject(objectId, *static_cast<const T*>(object));
            });
        } else {
            w.RecordObject(-w.NextId(), v);
        }
    }
    static bool Read(RecordReader& r, const Value& v, T& out) {
        if constexpr (IsReference) {
            if (v.kind == ValueKind::Null) return true;
        }
        uint32_t index = 0;
        if (!r.ExpectClass(v, T::RecordClassName, index)) return false;
        return r.ReadRecord(index, out);
    }
};

template <class T>
struct Codec<std::optional<T>> {
    static_assert(Codec<T>::IsReference, "only a field held by reference can be null");
    static constexpr bool IsPrimitive = false;
    static constexpr bool IsReference = true;

    static MemberType Type(RecordWriter& w) { return Codec<T>::Type(w); }
    static void Write(RecordWriter& w, const std::optional<T>& v) {
        if (v)
            Codec<T>::Write(w, *v);
        else
            w.Null();
    }
    static bool Read(RecordReader& r, const Value& v, std::optional<T>& out) {
        if (v.kind == ValueKind::Null) {
            out.reset();
            return true;
        }
        out.emplace();
        return Codec<T>::Read(r, v, *out);
    }
};

// A reference record shared with its holders at run time: saved like std::optional (null when
// empty); each read makes a new object.
template <class T>
struct Codec<std::shared_ptr<T>> {
    static_assert(Codec<T>::IsReference, "only a field held by reference can be shared");
    static constexpr bool IsPrimitive = false;
    static constexpr bool IsReference = true;

    static MemberType Type(RecordWriter& w) { return Codec<T>::Type(w); }
    static void Write(RecordWriter& w, const std::shared_ptr<T>& v) {
        if (v)
            Codec<T>::Write(w, *v);
        else
            w.Null();
    }
    static bool Read(RecordReader& r, const Value& v, std::shared_ptr<T>& out) {
        if (v.kind == ValueKind::Null) {
            out.reset();
            return true;
        }
        out = std::make_shared<T>();
        return Codec<T>::Read(r, v, *out);
    }
};

// ---------------------------------------------------------------------------------------------
// Lists, arrays and dictionaries

template <class T>
std::string ListClassName(RecordWriter& w) {
    return std::string(ListClassPrefix) + QualifiedName(Codec<T>::Type(w)) + "]]";
}

template <class T>
std::string KeyValuePairClassName(RecordWriter& w) {
    return std::string(KeyValuePairClassPrefix) + std::string(StringTypeName) +
           std::string(SystemLibrarySuffix) + "],[" + QualifiedName(Codec<T>::Type(w)) + "]]";
}

template <class T>
std::string DictionaryClassName(RecordWriter& w) {
    return std::string(DictionaryClassPrefix) + std::string(StringTypeName) +
           std::string(SystemLibrarySuffix) + "],[" + QualifiedName(Codec<T>::Type(w)) + "]]";
}

template <class T>
struct Codec<std::vector<T>> {
    static constexpr bool IsPrimitive = false;
    static constexpr bool IsReference = true;

    static MemberType Type(RecordWriter& w) {
        return {BinaryType::SystemClass, PrimitiveType::None, ListClassName<T>(w), {}};
    }
    static void Write(RecordWriter& w, const std::vector<T>& v) {
        int32_t id = w.NextId();
        w.Reference(id);
        w.Defer(id, &v, [](RecordWriter& writer, int32_t objectId, const void* object, uint32_t) {
            writer.ListObject(objectId, *static_cast<const std::vector<T>*>(object));
        });
    }
    static bool Read(RecordReader& r, const Value& v, std::vector<T>& out) { return r.ReadList(v, out); }
};

template <class T>
struct Codec<RecordArray<T>> {
    static constexpr bool IsPrimitive = false;
    static constexpr bool IsReference = true;

    static MemberType Type(RecordWriter& w) { return ArrayTypeOf(Codec<T>::Type(w)); }
    static void Write(RecordWriter& w, const RecordArray<T>& v) {
        int32_t id = w.NextId();
        w.Reference(id);
        w.Defer(id, &v, [](RecordWriter& writer, int32_t objectId, const void* object, uint32_t) {
            const auto& array = *static_cast<const RecordArray<T>*>(object);
            auto size = static_cast<uint32_t>(array.size());
            writer.ArrayObject(objectId, array.data(), size, size);
        });
    }
    static bool Read(RecordReader& r, const Value& v, RecordArray<T>& out) {
        // A list where an array was expected is read as its items.
        return r.ReadList<T>(v, out);
    }
};

template <class T>
struct Codec<std::map<std::string, T>> {
    using Map = std::map<std::string, T>;
    static constexpr bool IsPrimitive = false;
    static constexpr bool IsReference = true;

    static MemberType Type(RecordWriter& w) {
        return {BinaryType::SystemClass, PrimitiveType::None, DictionaryClassName<T>(w), {}};
    }
    static void Write(RecordWriter& w, const Map& v) {
        int32_t id = w.NextId();
        w.Reference(id);
        w.Defer(id, &v, [](RecordWriter& writer, int32_t objectId, const void* object, uint32_t) {
            writer.DictionaryObject(objectId, *static_cast<const Map*>(object));
        });
    }
    static bool Read(RecordReader& r, const Value& v, Map& out);
};

// ---------------------------------------------------------------------------------------------
// Visitors over a record's fields

namespace detail {

struct MetadataCollector {
    RecordWriter& w;
    RecordWriter::Members& members;
    template <class M>
    void Field(std::string_view name, M&) {
        members.emplace_back(name, Codec<M>::Type(w));
    }
    template <class M>
    void Field(std::string_view name, M& member, FieldMark marks) {
        if (!HasMark(marks, FieldMark::NotSerialized)) Field(name, member);
    }
};

struct ValueWriter {
    RecordWriter& w;
    template <class M>
    void Field(std::string_view, M& member) {
        Codec<M>::Write(w, member);
    }
    template <class M>
    void Field(std::string_view name, M& member, FieldMark marks) {
        if (!HasMark(marks, FieldMark::NotSerialized)) Field(name, member);
    }
};

// Finds, once per class record and record type, the member behind each field: the member of that
// name, looked for first just after the previous field's member (files keep the declared order).
struct FieldMemberFinder {
    const Document& doc;
    const ClassInfo& info;
    std::vector<int32_t>& members;
    uint32_t next = 0;
    template <class M>
    void Field(std::string_view name, M&) {
        int index = doc.FindMember(info, name, next);
        members.push_back(index);
        if (index >= 0) next = static_cast<uint32_t>(index) + 1;
    }
    template <class M>
    void Field(std::string_view name, M& member, FieldMark marks) {
        if (!HasMark(marks, FieldMark::NotSerialized)) Field(name, member);
    }
};

struct FieldReader {
    RecordReader& r;
    const ClassInfo& info;
    const std::vector<int32_t>& members;
    uint32_t firstValue;
    size_t field = 0;
    bool ok = true;
    template <class M>
    void Field(std::string_view name, M& member) {
        if (!ok) return;
        int32_t index = field < members.size() ? members[field] : -1;
        ++field;
        if (index < 0) return;  // not in the file: the field keeps its default
        ok = Codec<M>::Read(r, r.doc().value(firstValue + static_cast<uint32_t>(index)), member);
        if (!ok) r.AddContext(info.name, name);
    }
    template <class M>
    void Field(std::string_view name, M& member, FieldMark marks) {
        if (!HasMark(marks, FieldMark::NotSerialized)) Field(name, member);
    }
};

template <class T>
struct KeyValuePairTag {};

struct ComparerTag {};

}  // namespace detail

// ---------------------------------------------------------------------------------------------
// Writer templates

template <class T>
void RecordWriter::RecordObject(int32_t id, const T& record) {
    if (!ClassWithId(id, &MetadataTag<T>, 0)) {
        Members members;
        detail::MetadataCollector collector{*this, members};
        const_cast<T&>(record).VisitFields(collector);
        ClassWithTypes(id, &MetadataTag<T>, 0, T::RecordClassName, LibraryOf<T>(*this), members);
    }
    detail::ValueWriter values{*this};
    const_cast<T&>(record).VisitFields(values);
}

template <class T>
void RecordWriter::ListObject(int32_t id, const std::vector<T>& list) {
    if (!ClassWithId(id, &MetadataTag<std::vector<T>>, 0)) {
        MemberType count{BinaryType::Primitive, PrimitiveType::Int32, {}, {}};
        Members members{
            {"_items", ArrayTypeOf(Codec<T>::Type(*this))}, {"_size", count}, {"_version", count}};
        ClassWithTypes(id, &MetadataTag<std::vector<T>>, 0, ListClassName<T>(*this), {}, members);
    }
    int32_t itemsId = NextId();
    Reference(itemsId);
    auto size = static_cast<int32_t>(list.size());
    I32(size);
    I32(size);  // the modification count of a list filled by adding each item once
    Defer(
        itemsId, &list,
        [](RecordWriter& writer, int32_t objectId, const void* object, uint32_t capacity) {
            const auto& items = *static_cast<const std::vector<T>*>(object);
            writer.ArrayObject(objectId, items.data(), static_cast<uint32_t>(items.size()), capacity);
        },
        ListCapacity(list.size()));
}

template <class T>
void RecordWriter::ArrayObject(int32_t id, const T* items, uint32_t size, uint32_t capacity) {
    if constexpr (Codec<T>::IsPrimitive) {
        Code(RecordType::ArraySinglePrimitive);
        I32(id);
        I32(static_cast<int32_t>(capacity));
        Byte(static_cast<uint8_t>(Codec<T>::Primitive));
        for (uint32_t i = 0; i < size; ++i) Codec<T>::Write(*this, items[i]);
        Zeros(static_cast<size_t>(capacity - size) * static_cast<size_t>(PrimitiveSize(Codec<T>::Primitive)));
    } else if constexpr (std::is_same_v<T, std::string>) {
        Code(RecordType::ArraySingleString);
        I32(id);
        I32(static_cast<int32_t>(capacity));
        for (uint32_t i = 0; i < size; ++i) String(items[i]);
        Nulls(capacity - size);
    } else {
        MemberType itemType = Codec<T>::Type(*this);
        int32_t library = itemType.binaryType == BinaryType::Class ? LibraryId(itemType.libraryName) : 0;
        Code(RecordType::BinaryArray);
        I32(id);
        Byte(static_cast<uint8_t>(BinaryArrayType::Single));
        I32(1);
        I32(static_cast<int32_t>(capacity));
        Byte(static_cast<uint8_t>(itemType.binaryType));
        WriteTypeDetails(*this, itemType);
        if (itemType.binaryType == BinaryType::Class) I32(library);
        for (uint32_t i = 0; i < size; ++i) Codec<T>::Write(*this, items[i]);
        if constexpr (Codec<T>::IsReference) {
            Nulls(capacity - size);
        } else {
            const T empty{};
            for (uint32_t i = size; i < capacity; ++i) Codec<T>::Write(*this, empty);
        }
    }
}

template <class M>
void RecordWriter::DictionaryObject(int32_t id, const M& map) {
    using T = typename M::mapped_type;
    const int variant = map.empty() ? 1 : 0;  // an empty dictionary has no KeyValuePairs member
    if (!ClassWithId(id, &MetadataTag<M>, variant)) {
        MemberType count{BinaryType::Primitive, PrimitiveType::Int32, {}, {}};
        Members members{
            {"Version", count},
            {"Comparer",
             {BinaryType::SystemClass, PrimitiveType::None, std::string(StringComparerClassName), {}}},
            {"HashSize", count}};
        if (!map.empty())
            members.emplace_back("KeyValuePairs", MemberType{BinaryType::SystemClass,
                                                             PrimitiveType::None,
                                                             KeyValuePairClassName<T>(*this) + "[]",
                                                             {}});
        ClassWithTypes(id, &MetadataTag<M>, variant, DictionaryClassName<T>(*this), {}, members);
    }
    I32(static_cast<int32_t>(map.size()));
    int32_t comparerId = NextId();
    Reference(comparerId);
    I32(static_cast<int32_t>(map.empty() ? 0 : DictionaryHashSize(map.size())));
    int32_t pairsId = 0;
    if (!map.empty()) {
        pairsId = NextId();
        Reference(pairsId);
    }
    Defer(comparerId, nullptr, [](RecordWriter& writer, int32_t objectId, const void*, uint32_t) {
        if (!writer.ClassWithId(objectId, &MetadataTag<detail::ComparerTag>, 0))
            writer.ClassWithTypes(objectId, &MetadataTag<detail::ComparerTag>, 0, StringComparerClassName, {},
                                  {});
    });
    if (map.empty()) return;
    Defer(pairsId, &map, [](RecordWriter& writer, int32_t objectId, const void* object, uint32_t) {
        const auto& pairs = *static_cast<const M*>(object);
        std::string pairName = KeyValuePairClassName<T>(writer);
        MemberType valueType = Codec<T>::Type(writer);
        if (valueType.binaryType == BinaryType::Class) writer.LibraryId(valueType.libraryName);
        writer.Code(RecordType::BinaryArray);
        writer.I32(objectId);
        writer.Byte(static_cast<uint8_t>(BinaryArrayType::Single));
        writer.I32(1);
        writer.I32(static_cast<int32_t>(pairs.size()));
        writer.Byte(static_cast<uint8_t>(BinaryType::SystemClass));
        writer.Lps(pairName);
        const void* tag = &MetadataTag<detail::KeyValuePairTag<T>>;
        for (const auto& [key, value] : pairs) {
            int32_t pairId = -writer.NextId();
            if (!writer.ClassWithId(pairId, tag, 0)) {
                Members members{{"key", MemberType{BinaryType::String, PrimitiveType::None, {}, {}}},
                                {"value", valueType}};
                writer.ClassWithTypes(pairId, tag, 0, pairName, {}, members);
            }
            writer.String(key);
            Codec<T>::Write(writer, value);
        }
    });
}

template <class T>
void RecordWriter::RootObject(const T& root) {
    if constexpr (Record<T>) {
        RecordObject(1, root);
    } else if constexpr (requires { typename T::mapped_type; }) {
        DictionaryObject(1, root);
    } else if constexpr (std::is_base_of_v<std::vector<typename T::value_type>, T> &&
                         !std::is_same_v<std::vector<typename T::value_type>, T>) {
        auto size = static_cast<uint32_t>(root.size());
        ArrayObject(1, root.data(), size, size);
    } else {
        ListObject(1, root);
    }
}

template <class T>
std::vector<uint8_t> RecordWriter::WriteStream(const T& root) {
    out_.clear();
    out_.reserve(512);
    nextId_ = 1;
    libraries_.clear();
    metadata_.clear();
    deferred_.clear();
    Code(RecordType::SerializedStreamHeader);
    I32(NextId());  // the root
    I32(-1);        // no headers
    I32(1);
    I32(0);
    RootObject(root);
    Finish();
    return std::move(out_);
}

// ---------------------------------------------------------------------------------------------
// Reader templates

template <class T>
const std::vector<int32_t>& RecordReader::FieldMembers(uint32_t classIndex) {
    auto [at, added] = fieldMembers_.try_emplace({classIndex, &MetadataTag<T>});
    if (added) {
        T probe{};
        detail::FieldMemberFinder finder{doc_, doc_.classes()[classIndex], at->second};
        probe.VisitFields(finder);
    }
    return at->second;
}

template <class T>
bool RecordReader::ReadRecord(uint32_t index, T& out) {
    if (!Charge(sizeof(T)) || !Enter(index)) return false;
    const Object& object = doc_.object(index);
    detail::FieldReader fields{*this, doc_.classOf(object), FieldMembers<T>(object.info), object.first};
    out.VisitFields(fields);
    Leave(index);
    return fields.ok;
}

template <class T, class V>
bool RecordReader::ReadItems(uint32_t arrayIndex, uint32_t count, V& out) {
    out.clear();
    const Object& array = doc_.object(arrayIndex);
    if (!Charge(static_cast<size_t>(count) * sizeof(T)) || !Work(count)) return false;
    if (array.kind == ObjectKind::PrimitiveArray) {
        if constexpr (Codec<T>::IsPrimitive) {
            if (array.primitive != Codec<T>::Primitive)
                return Fail(std::string("An array does not hold items of type ") +
                            std::string(PrimitiveLabel(Codec<T>::Primitive)));
            if (count > array.length) return Fail("A list is longer than its array");
            const size_t size = static_cast<size_t>(PrimitiveSize(Codec<T>::Primitive));
            auto raw = doc_.Bytes(array.first, array.count);
            out.reserve(count);
            for (uint32_t i = 0; i < count; ++i) {
                uint64_t bits = 0;
                for (size_t b = 0; b < size; ++b) bits |= static_cast<uint64_t>(raw[i * size + b]) << (8 * b);
                out.push_back(Codec<T>::FromBits(bits));
            }
            return true;
        } else {
            return Fail("An array of primitive values where other items were expected");
        }
    }
    if (array.kind != ObjectKind::Array) return Fail("An array was expected");
    if (!array.simpleArray) return Fail("An array has more than one dimension");
    if (count > array.length) return Fail("A list is longer than its array");
    if (!Enter(arrayIndex)) return false;
    out.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        T item{};
        if (!Codec<T>::Read(*this, doc_.value(array.first + i), item)) {
            Leave(arrayIndex);
            return false;
        }
        out.push_back(std::move(item));
    }
    Leave(arrayIndex);
    return true;
}

template <class T>
bool RecordReader::ReadList(const Value& value, std::vector<T>& out) {
    out.clear();
    if (value.kind == ValueKind::Null) return true;
    if (value.kind != ValueKind::Object) return Fail("A list was expected");
    const Object& object = doc_.object(value.object);
    if (object.kind == ObjectKind::Array || object.kind == ObjectKind::PrimitiveArray)
        return ReadItems<T>(value.object, object.length, out);
    uint32_t index = 0;
    if (!ExpectClass(value, ListClassPrefix, index, true)) return false;
    const ClassInfo& info = doc_.classOf(object);
    int itemsMember = doc_.FindMember(info, "_items", 0);
    int sizeMember = doc_.FindMember(info, "_size", 1);
    if (itemsMember < 0 || sizeMember < 0) return Fail("A list lacks its items or its size");
    const Value& size = doc_.value(object.first + static_cast<uint32_t>(sizeMember));
    const Value& items = doc_.value(object.first + static_cast<uint32_t>(itemsMember));
    if (size.kind != ValueKind::Primitive || size.primitive != PrimitiveType::Int32)
        return Fail("A list's size is not an Int32");
    auto count = static_cast<int32_t>(static_cast<uint32_t>(size.bits));
    if (count < 0) return Fail("A list's size is negative");
    if (items.kind == ValueKind::Null) {
        if (count != 0) return Fail("A list has items but no array");
        return true;
    }
    if (items.kind != ValueKind::Object) return Fail("A list's items are not an array");
    if (!Enter(index)) return false;
    bool ok = ReadItems<T>(items.object, static_cast<uint32_t>(count), out);
    Leave(index);
    return ok;
}

template <class T>
bool Codec<std::map<std::string, T>>::Read(RecordReader& r, const Value& v, Map& out) {
    out.clear();
    if (v.kind == ValueKind::Null) return true;
    uint32_t index = 0;
    if (!r.ExpectClass(v, DictionaryClassPrefix, index, true)) return false;
    const Document& doc = r.doc();
    const Object& object = doc.object(index);
    int pairsMember = doc.FindMember(doc.classOf(object), "KeyValuePairs", 3);
    if (pairsMember < 0) return true;  // storage never allocated: no pairs
    const Value& pairs = doc.value(object.first + static_cast<uint32_t>(pairsMember));
    if (pairs.kind == ValueKind::Null) return true;
    if (pairs.kind != ValueKind::Object) return r.Fail("A dictionary's pairs are not an array");
    const Object& array = doc.object(pairs.object);
    if (array.kind != ObjectKind::Array || !array.simpleArray)
        return r.Fail("A dictionary's pairs are not an array");
    if (!r.Charge(static_cast<size_t>(array.length) * (sizeof(T) + sizeof(std::string) + 32))) return false;
    if (!r.Enter(index)) return false;
    const bool enteredPairs = r.Enter(pairs.object);
    bool ok = enteredPairs;
    for (uint32_t i = 0; ok && i < array.length; ++i) {
        uint32_t pairIndex = 0;
        ok = r.ExpectClass(doc.value(array.first + i), KeyValuePairClassPrefix, pairIndex, true);
        if (!ok) break;
        const Object& pair = doc.object(pairIndex);
        const ClassInfo& info = doc.classOf(pair);
        int keyMember = doc.FindMember(info, "key", 0);
        int valueMember = doc.FindMember(info, "value", 1);
        if (keyMember < 0 || valueMember < 0) {
            ok = r.Fail("A dictionary pair lacks its key or its value");
            break;
        }
        const Value& keyValue = doc.value(pair.first + static_cast<uint32_t>(keyMember));
        if (keyValue.kind != ValueKind::Object || doc.object(keyValue.object).kind != ObjectKind::String) {
            ok = r.Fail("A dictionary key is not a string");
            break;
        }
        std::string_view keyText = doc.Text(doc.object(keyValue.object));
        if (!r.Charge(keyText.size())) {
            ok = false;
            break;
        }
        std::string key(keyText);
        T item{};
        ok = Codec<T>::Read(r, doc.value(pair.first + static_cast<uint32_t>(valueMember)), item);
        if (!ok) break;
        if (!out.emplace(std::move(key), std::move(item)).second)
            ok = r.Fail("A dictionary holds the same key twice");
    }
    if (enteredPairs) r.Leave(pairs.object);
    r.Leave(index);
    return ok;
}

template <class T>
bool RecordReader::ReadRoot(T& out) {
    Value root{ValueKind::Object, PrimitiveType::None, doc_.root(), 0};
    return Codec<T>::Read(*this, root, out);
}

}  // namespace engine::nrbf
