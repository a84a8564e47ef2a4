#pragma once
// One MS-NRBF stream parsed into a table of its objects, before anything is made of it. Parsing
// checks the whole structure (record codes, sizes, ids, libraries, references, UTF-8) against
// limits of our own, so that a damaged or hostile file fails cleanly here; no game object is
// created from it. A Document keeps views into the bytes it was parsed from: those bytes must
// outlive it.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/storage/nrbf_types.h"

namespace engine::nrbf {

struct ReadLimits {
    size_t maxInputBytes = 32u << 20;
    uint32_t maxObjects = 1u << 18;
    uint32_t maxValues = 1u << 20;  // member values and array items of the whole stream
    uint32_t maxMembers = 1024;     // of one class
    uint32_t maxArrayLength = 1u << 20;
    uint32_t maxStringBytes = 4u << 20;
    uint32_t maxDepth = 32;  // nesting of inline class records, and of records while binding
    uint32_t maxLibraries = 256;
    size_t maxBoundBytes = 64u << 20;  // memory that binding the records may take
    // Work that binding may do: each class object bound costs one plus its member count, each
    // string one, each array its length. A stream whose objects are each bound once costs about
    // its objects, values and array items; only objects bound again and again through shared
    // references come near this.
    size_t maxBindWork = 4u << 20;
};

enum class ValueKind : uint8_t { Null, Primitive, Object, Reference };

// A member value or array item. Primitive: `bits` holds the value's little-endian bytes (Char: its
// code point; Decimal: the offset of its text in the input, `object` its length). Object: `object`
// is an index into objects(). Reference is only seen during parsing: linking turns every reference
// into an Object value.
struct Value {
    ValueKind kind = ValueKind::Null;
    PrimitiveType primitive = PrimitiveType::None;
    uint32_t object = 0;
    uint64_t bits = 0;
};

// The declared type of a member or of an array's items.
struct TypeInfo {
    BinaryType binaryType = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::None;
    std::string_view typeName;  // SystemClass and Class
    int32_t libraryId = 0;      // Class
};

struct MemberInfo {
    std::string_view name;
    TypeInfo type;
};

struct ClassInfo {
    std::string_view name;
    int32_t libraryId = 0;  // 0 for the system library
    uint32_t firstMember = 0;
    uint32_t memberCount = 0;
};

enum class ObjectKind : uint8_t { Class, String, PrimitiveArray, Array };

struct Object {
    ObjectKind kind = ObjectKind::Class;
    int32_t id = 0;
    // Class: index into classes(). Array: index into itemTypes().
    uint32_t info = 0;
    // Class, Array: the first of `count` values. String, PrimitiveArray: byte offset of the text or
    // of the raw items in the input, `count` bytes long.
    uint32_t first = 0;
    uint32_t count = 0;
    uint32_t length = 0;                            // PrimitiveArray: number of items
    PrimitiveType primitive = PrimitiveType::None;  // PrimitiveArray
    bool simpleArray = true;                        // Array: one-dimensional and zero-based
};

class Document {
public:
    // False with error() set when the stream is malformed or exceeds a limit.
    bool Parse(std::span<const uint8_t> bytes, const ReadLimits& limits = {});
    const std::string& error() const { return error_; }

    uint32_t root() const { return root_; }
    const std::vector<Object>& objects() const { return objects_; }
    const std::vector<Value>& values() const { return values_; }
    const std::vector<ClassInfo>& classes() const { return classes_; }
    const std::vector<MemberInfo>& members() const { return members_; }
    const std::vector<TypeInfo>& itemTypes() const { return itemTypes_; }

    const Object& object(uint32_t index) const { return objects_[index]; }
    const Value& value(uint32_t index) const { return values_[index]; }
    const ClassInfo& classOf(const Object& o) const { return classes_[o.info]; }
    std::string_view ClassName(const Object& o) const;  // empty for anything but a class
    std::string_view LibraryName(int32_t libraryId) const;
    std::string_view Text(const Object& string) const;
    std::span<const uint8_t> Bytes(uint32_t offset, uint32_t count) const {
        return bytes_.subspan(offset, count);
    }

    // Index of the named member within the class (-1 when absent); `hint` is tried first.
    int FindMember(const ClassInfo& info, std::string_view name, uint32_t hint) const;

private:
    friend class Parser;

    std::span<const uint8_t> bytes_;
    std::string error_;
    uint32_t root_ = 0;
    std::vector<Object> objects_;
    std::vector<Value> values_;
    std::vector<ClassInfo> classes_;
    std::vector<MemberInfo> members_;
    std::vector<TypeInfo> itemTypes_;
    std::unordered_map<int32_t, std::string_view> libraries_;
};

}  // namespace engine::nrbf
