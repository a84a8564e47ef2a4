/*
 * Builds the parts of the stream that need no record type: type names, strings, null runs, library
 * records, class headers and the closing drain of queued objects. Everything is appended to one
 * buffer, so the order of calls is the order in the stream. Strings and libraries draw their ids
 * from the same counter. For a class header, ClassWithId is tried first; when it returns false,
 * ClassWithTypes writes the full description and registers it for later headers.
 */
#include "engine/storage/record_writer.h"

namespace engine::nrbf {

namespace {

// A type without a case here, such as None, comes out as System.Object.
std::string_view PrimitiveName(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
            return "System.Boolean";
        case PrimitiveType::Byte:
            return "System.Byte";
        case PrimitiveType::Char:
            return "System.Char";
        case PrimitiveType::Decimal:
            return "System.Decimal";
        case PrimitiveType::Double:
            return "System.Double";
        case PrimitiveType::Int16:
            return "System.Int16";
        case PrimitiveType::Int32:
            return "System.Int32";
        case PrimitiveType::Int64:
            return "System.Int64";
        case PrimitiveType::SByte:
            return "System.SByte";
        case PrimitiveType::Single:
            return "System.Single";
        case PrimitiveType::TimeSpan:
            return "System.TimeSpan";
        case PrimitiveType::DateTime:
            return "System.DateTime";
        case PrimitiveType::UInt16:
            return "System.UInt16";
        case PrimitiveType::UInt32:
            return "System.UInt32";
        case PrimitiveType::UInt64:
            return "System.UInt64";
        default:
            return "System.Object";
    }
}

}  // namespace

// Goes up one array level per call. Only arrays of primitives, strings and objects have a binary
// type of their own; deeper nesting is carried as a class name. An Int32 item gives
// PrimitiveArray, that gives the system class "System.Int32[][]", and a further call just appends
// another "[]".
MemberType ArrayTypeOf(const MemberType& item) {
    MemberType array;
    switch (item.binaryType) {
        case BinaryType::Primitive:
            array.binaryType = BinaryType::PrimitiveArray;
            array.primitive = item.primitive;
            break;
        case BinaryType::String:
            array.binaryType = BinaryType::StringArray;
            break;
        case BinaryType::Object:
            array.binaryType = BinaryType::ObjectArray;
            break;
        case BinaryType::Class:
            array.binaryType = BinaryType::Class;
            array.typeName = item.typeName + "[]";
            // Copies a view, not the text, so the library name must outlive both types.
            array.libraryName = item.libraryName;
            break;
        case BinaryType::SystemClass:
            array.binaryType = BinaryType::SystemClass;
            array.typeName = item.typeName + "[]";
            break;
        case BinaryType::PrimitiveArray:
            array.binaryType = BinaryType::SystemClass;
            array.typeName = std::string(PrimitiveName(item.primitive)) + "[][]";
            break;
        case BinaryType::StringArray:
            array.binaryType = BinaryType::SystemClass;
            array.typeName = "System.String[][]";
            break;
        case BinaryType::ObjectArray:
            array.binaryType = BinaryType::SystemClass;
            array.typeName = "System.Object[][]";
            break;
    }
    return array;
}

// A Class named "Owner+Rec" in library "Lib" gives "Owner+Rec, Lib".
std::string QualifiedName(const MemberType& type) {
    std::string name;
    switch (type.binaryType) {
        case BinaryType::Primitive:
            name = PrimitiveName(type.primitive);
            break;
        case BinaryType::String:
            name = StringTypeName;
            break;
        case BinaryType::Object:
            name = "System.Object";
            break;
        case BinaryType::SystemClass:
        case BinaryType::Class:
            name = type.typeName;
            break;
        case BinaryType::PrimitiveArray:
            name = std::string(PrimitiveName(type.primitive)) + "[]";
            break;
        case BinaryType::StringArray:
            name = "System.String[]";
            break;
        case BinaryType::ObjectArray:
            name = "System.Object[]";
            break;
    }
    if (type.binaryType == BinaryType::Class) {
        name += ", ";
        name += type.libraryName;
    } else {
        // Appended without a separator, so the constant has to bring its own.
        name += SystemLibrarySuffix;
    }
    return name;
}

// The prefix counts bytes, not characters, seven bits at a time with the lowest first. A length of
// 300 becomes 0xAC 0x02, and an empty text is a single zero byte.
void RecordWriter::Lps(std::string_view text) {
    auto length = static_cast<uint32_t>(text.size());
    while (length >= 0x80) {
        // The cast drops everything above the low eight bits; the bit set by the OR tells a reader
        // that another length byte follows.
        out_.push_back(static_cast<uint8_t>(length | 0x80));
        length >>= 7;
    }
    out_.push_back(static_cast<uint8_t>(length));
    out_.insert(out_.end(), text.begin(), text.end());
}

// Takes a fresh id on each call, so writing equal texts twice gives two separate string objects.
void RecordWriter::String(std::string_view text) {
    Code(RecordType::BinaryObjectString);
    I32(NextId());
    Lps(text);
}

// One null takes one byte, runs of 2 to 255 take two, and longer runs take five. The middle form
// holds its count in a byte, hence the limit of 256.
void RecordWriter::Nulls(uint32_t count) {
    if (count == 0) return;
    if (count == 1) {
        Null();
    } else if (count < 256) {
        Code(RecordType::ObjectNullMultiple256);
        Byte(static_cast<uint8_t>(count));
    } else {
        Code(RecordType::ObjectNullMultiple);
        I32(static_cast<int32_t>(count));
    }
}

// May append a whole record to the output, so it must not be called while another record is half
// written.
int32_t RecordWriter::LibraryId(std::string_view name) {
    for (const auto& [known, id] : libraries_)
        if (known == name) return id;
    int32_t id = NextId();
    libraries_.emplace_back(std::string(name), id);
    Code(RecordType::BinaryLibrary);
    I32(id);
    Lps(name);
    return id;
}

int32_t RecordWriter::FindMetadata(const void* tag, int variant) const {
    for (const Metadata& m : metadata_)
        if (m.tag == tag && m.variant == variant) return m.id;
    // Zero can mean "not found" because ids start at 1.
    return 0;
}

// Writes nothing when it returns false, so the caller can go on to ClassWithTypes with the same
// id.
bool RecordWriter::ClassWithId(int32_t id, const void* tag, int variant) {
    int32_t metadataId = FindMetadata(tag, variant);
    if (metadataId == 0) return false;
    Code(RecordType::ClassWithId);
    I32(id);
    I32(metadataId);
    return true;
}

void RecordWriter::ClassWithTypes(int32_t id, const void* tag, int variant, std::string_view className,
                                  std::string_view libraryName, const Members& members) {
    // Libraries named by the members come before the record that names them.
    int32_t classLibrary = libraryName.empty() ? 0 : LibraryId(libraryName);
    // The ids are gathered before the header starts, since LibraryId could otherwise drop a
    // library record into the middle of it.
    std::vector<int32_t> memberLibraries(members.size(), 0);
    for (size_t i = 0; i < members.size(); ++i)
        if (members[i].second.binaryType == BinaryType::Class)
            memberLibraries[i] = LibraryId(members[i].second.libraryName);

    Code(libraryName.empty() ? RecordType::SystemClassWithMembersAndTypes
                             : RecordType::ClassWithMembersAndTypes);
    I32(id);
    Lps(className);
    I32(static_cast<int32_t>(members.size()));
    for (const auto& member : members) Lps(member.first);
    for (const auto& member : members) Byte(static_cast<uint8_t>(member.second.binaryType));
    // The extra type data follows the complete run of type bytes. For an Int32 and a String member
    // that means two type bytes, then one primitive byte for the first and nothing for the second.
    for (size_t i = 0; i < members.size(); ++i) {
        const MemberType& type = members[i].second;
        switch (type.binaryType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                Byte(static_cast<uint8_t>(type.primitive));
                break;
            case BinaryType::SystemClass:
                Lps(type.typeName);
                break;
            case BinaryType::Class:
                Lps(type.typeName);
                I32(memberLibraries[i]);
                break;
            default:
                break;
        }
    }
    if (!libraryName.empty()) I32(classLibrary);
    // The object's own id doubles as the metadata id that later ClassWithId headers refer to.
    AddMetadata(tag, variant, id);
}

// The queue holds raw pointers, so the objects handed to Defer must stay alive and in place until
// this has run.
void RecordWriter::Finish() {
    // Deferred writes may defer more; the list grows while it is walked.
    for (size_t i = 0; i < deferred_.size(); ++i) {
        // Copied, because the write may call Defer, and a growing vector would leave a reference
        // into it dangling.
        Deferred d = deferred_[i];
        d.write(*this, d.id, d.object, d.extra);
    }
    Code(RecordType::MessageEnd);
}

}  // namespace engine::nrbf
