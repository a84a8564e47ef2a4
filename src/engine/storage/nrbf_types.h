#pragma once
// The codes of the MS-NRBF binary object stream, and the names that .NET's own serialisable types
// carry in it.

#include <cstdint>
#include <string_view>

namespace engine::nrbf {

enum class RecordType : uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

enum class BinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class PrimitiveType : uint8_t {
    None = 0,
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

enum class BinaryArrayType : uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

// Bytes of a fixed-size primitive value; 0 for the variable-length Char and Decimal and for codes
// that never carry a value here.
constexpr int PrimitiveSize(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte:
            return 1;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            return 4;
        case PrimitiveType::Double:
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            return 8;
        default:
            return 0;
    }
}

// The codes that may stand for a value of a member, an array item or a typed primitive.
constexpr bool IsValuePrimitive(PrimitiveType type) {
    return PrimitiveSize(type) > 0 || type == PrimitiveType::Char || type == PrimitiveType::Decimal;
}

// DateTime's raw word: 62 bits of ticks and 2 bits of kind.
constexpr uint64_t DateTimeTicksMask = 0x3FFF'FFFF'FFFF'FFFFull;
constexpr uint64_t DateTimeMaxTicks = 3'155'378'975'999'999'999ull;

// The system library's name as it appears in assembly-qualified type names.
constexpr std::string_view SystemLibrarySuffix =
    ", mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

constexpr std::string_view GuidClassName = "System.Guid";
constexpr std::string_view ListClassPrefix = "System.Collections.Generic.List`1[[";
constexpr std::string_view DictionaryClassPrefix = "System.Collections.Generic.Dictionary`2[[";
constexpr std::string_view KeyValuePairClassPrefix = "System.Collections.Generic.KeyValuePair`2[[";
constexpr std::string_view StringComparerClassName =
    "System.Collections.Generic.GenericEqualityComparer`1[[System.String, mscorlib, Version=4.0.0.0, "
    "Culture=neutral, PublicKeyToken=b77a5c561934e089]]";
constexpr std::string_view StringTypeName = "System.String";

}  // namespace engine::nrbf
