/*
 * Turns a binary object-graph stream in the .NET remoting record format into flat tables of
 * objects, classes, members and values that refer to one another by index. Parse clears the
 * document, lets a one-shot Parser walk the bytes front to back, and on failure leaves just an
 * error text behind. Run reads the header, then dispatches records until the end marker; class and
 * array records pull their nested values through Items and OneValue, which can recurse into
 * further class records. References are stored as raw ids during this walk and turned into object
 * indexes by Link once the stream has ended. Names, strings and primitive arrays stay in the input
 * buffer as views or offsets, so the caller's bytes must outlive the document.
 */
#include "engine/storage/document.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace engine::nrbf {

namespace {

bool IsDigit(uint8_t c) {
    return c >= '0' && c <= '9';
}

// Validates one UTF-8 sequence at `p`; returns its length (0 when invalid) and its code point.
size_t Utf8Sequence(const uint8_t* p, size_t available, uint32_t& codePoint) {
    // Reading p[0] is only allowed once at least one byte is known to be there; zero available
    // bytes count as an invalid sequence.
    if (available == 0) return 0;
    uint8_t lead = p[0];
    size_t length = 0;
    uint32_t minimum = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        // The lead byte gives the length and the top bits of the code point, and minimum is the
        // smallest value that needs that length. For C3 A9 the lead leaves 0x03, and the second
        // byte makes it (0x03 << 6) | 0x29 = 0xE9.
        length = 2, codePoint = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, codePoint = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, codePoint = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    if (available < length) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        codePoint = (codePoint << 6) | (p[i] & 0x3F);
    }
    // Rejects overlong forms, values beyond Unicode and surrogate halves. C0 80, for instance,
    // decodes to 0, which is below the two-byte minimum of 0x80. On a zero return codePoint may
    // already hold a partial value, so callers must look at the length first.
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return 0;
    return length;
}

bool ValidUtf8(const uint8_t* p, size_t size) {
    size_t i = 0;
    while (i < size) {
        // ASCII bytes are stepped over here without the call, as a one-byte sequence needs no
        // further checks.
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        uint32_t ignored = 0;
        size_t n = Utf8Sequence(p + i, size - i, ignored);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

// "-?digits(.digits)?" within the range of .NET's decimal.
bool ValidDecimal(std::string_view text) {
    size_t i = 0;
    if (i < text.size() && text[i] == '-') ++i;
    size_t integralStart = i;
    while (i < text.size() && IsDigit(static_cast<uint8_t>(text[i]))) ++i;
    size_t integralEnd = i;
    // At least one digit must stand before the point, so "", "-" and ".5" are refused.
    if (integralEnd == integralStart) return false;
    if (i < text.size()) {
        if (text[i] != '.') return false;
        ++i;
        size_t fractionStart = i;
        while (i < text.size() && IsDigit(static_cast<uint8_t>(text[i]))) ++i;
        if (i == fractionStart || i != text.size()) return false;
    }
    // Leading zeros go first because the size comparison below treats length as magnitude. "007"
    // becomes "7", and "000" keeps one digit and becomes "0".
    std::string_view integral = text.substr(integralStart, integralEnd - integralStart);
    while (integral.size() > 1 && integral.front() == '0') integral.remove_prefix(1);
    constexpr std::string_view largest = "79228162514264337593543950335";
    if (integral.size() > largest.size()) return false;
    // With equal lengths, comparing the digit strings character by character gives the same order
    // as comparing the numbers, so no big-integer arithmetic is needed.
    return integral.size() < largest.size() || integral <= largest;
}

// Small classes are compared pair by pair, which allocates nothing; larger ones sort a list of
// views and look for equal neighbours, which avoids quadratic work on long member lists. Two empty
// names count as duplicates as well.
bool HasDuplicateName(const std::vector<MemberInfo>& members, uint32_t first, uint32_t count) {
    if (count <= 64) {
        for (uint32_t i = 1; i < count; ++i) {
            std::string_view a = members[first + i].name;
            for (uint32_t j = 0; j < i; ++j) {
                std::string_view b = members[first + j].name;
                // Size and last character are tested first as cheap filters, since member names
                // often share a prefix. The a.empty() test must come before back(), which is
                // undefined on an empty view.
                if (a.size() == b.size() && (a.empty() || (a.back() == b.back() && a == b))) return true;
            }
        }
        return false;
    }
    std::vector<std::string_view> names;
    names.reserve(count);
    for (uint32_t i = 0; i < count; ++i) names.push_back(members[first + i].name);
    std::sort(names.begin(), names.end());
    return std::adjacent_find(names.begin(), names.end()) != names.end();
}

// The raw byte is range-checked before it is cast, so callers can pass a code straight from the
// stream.
bool ValidItemPrimitive(uint8_t code) {
    return code <= static_cast<uint8_t>(PrimitiveType::UInt64) &&
           IsValuePrimitive(static_cast<PrimitiveType>(code));
}

}  // namespace

// Holds the state of a single pass over one input. Nearly every step returns false after calling
// Fail, and callers pass that false straight up, so a failed Parser is not usable for more
// reading.
class Parser {
public:
    Parser(Document& doc, std::span<const uint8_t> bytes, const ReadLimits& limits)
        : doc_(doc), in_(bytes), limits_(limits) {
        // Takes its size from the capacity of objects_, so the document must have reserved that
        // table before the Parser is built.
        ids_.reserve(doc.objects_.capacity());
    }

    bool Run();
    const std::string& error() const { return error_; }

private:
    bool Fail(std::string_view message);
    // Relies on pos_ never passing in_.size(), since the subtraction is unsigned and would wrap.
    // Readers therefore compare against this before they advance.
    size_t Remaining() const { return in_.size() - pos_; }

    bool U8(uint8_t& out);
    bool I32(int32_t& out);
    bool Raw(size_t size, uint64_t& out);
    bool Lps(std::string_view& out);
    bool Count(int32_t value, uint32_t limit, std::string_view what, uint32_t& out);

    bool Library();
    bool AddObject(const Object& object, uint32_t& index);
    bool PrimitiveValue(PrimitiveType type, Value& out);
    bool TypeDetails(BinaryType type, TypeInfo& info);
    bool ItemType(TypeInfo& info);

    bool ClassRecord(RecordType code, uint32_t& index);
    bool StringRecord(uint32_t& index);
    bool PrimitiveArray();
    bool ValueArray(RecordType code);
    // Reads `count` values into values[first...], each of the type of member firstMember + i, or all
    // of `itemType` when one is given.
    bool Items(const TypeInfo* itemType, uint32_t firstMember, uint32_t first, uint32_t count);
    bool OneValue(const TypeInfo& type, Value& out, uint32_t& nullRun);
    bool ReserveValues(uint32_t count, uint32_t& first);
    bool Link();

    Document& doc_;
    std::span<const uint8_t> in_;
    // Held by reference, so the caller's limits must live as long as the Parser.
    const ReadLimits& limits_;
    size_t pos_ = 0;
    bool failed_ = false;
    std::string error_;
    // Number of class records currently open around the read position; it bounds the recursion
    // through ClassRecord, Items and OneValue.
    uint32_t depth_ = 0;
    // Maps an id from the stream to an index in objects_. It serves duplicate detection, metadata
    // lookup for ClassWithId, reference resolution and the search for the root.
    std::unordered_map<int32_t, uint32_t> ids_;
};

// Keeps the first message and ignores later ones, so the reported byte position belongs to the
// original cause. Returning false lets callers write return Fail(...).
bool Parser::Fail(std::string_view message) {
    if (!failed_) {
        failed_ = true;
        error_ = std::string(message) + " at byte " + std::to_string(pos_);
    }
    return false;
}

bool Parser::U8(uint8_t& out) {
    if (Remaining() < 1) return Fail("The stream ends in the middle of a record");
    out = in_[pos_++];
    return true;
}

bool Parser::I32(int32_t& out) {
    uint64_t bits = 0;
    if (!Raw(4, bits)) return false;
    out = static_cast<int32_t>(static_cast<uint32_t>(bits));
    return true;
}

// Assembles size bytes, lowest first, whatever the host's byte order: 34 12 gives 0x1234. The size
// must be at most 8. Shorter values leave the upper bits zero, so a negative Int16 is not
// sign-extended in out. Nothing is consumed when too few bytes remain.
bool Parser::Raw(size_t size, uint64_t& out) {
    if (Remaining() < size) return Fail("The stream ends in the middle of a value");
    out = 0;
    for (size_t i = 0; i < size; ++i) out |= static_cast<uint64_t>(in_[pos_ + i]) << (8 * i);
    pos_ += size;
    return true;
}

// Reads a string with a variable-length prefix: seven length bits per byte, lowest group first,
// with the top bit meaning that another byte follows. AC 02 gives 0x2C + (2 << 7) = 300. The
// result is a view into the input, not a copy.
bool Parser::Lps(std::string_view& out) {
    uint32_t length = 0;
    for (int i = 0;; ++i) {
        if (i == 5) return Fail("A string length runs past five bytes");
        uint8_t b = 0;
        if (!U8(b)) return false;
        // Four bytes supply 28 bits, so the fifth may add three more at most, which keeps the
        // length within 31 bits. A fifth byte with its continuation bit set is refused here too.
        if (i == 4 && b > 0x07) return Fail("A string length is too large");
        length |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
        if (!(b & 0x80)) break;
    }
    if (length > limits_.maxStringBytes) return Fail("A string is longer than allowed");
    // The length must be checked against the remaining bytes before validation, which reads that
    // many bytes from p.
    if (length > Remaining()) return Fail("A string runs past the end of the stream");
    const uint8_t* p = in_.data() + pos_;
    if (!ValidUtf8(p, length)) return Fail("A string is not valid UTF-8");
    out = std::string_view(reinterpret_cast<const char*>(p), length);
    pos_ += length;
    return true;
}

// Converts a signed count from the stream to unsigned, refusing negatives before the cast would
// turn them into huge numbers. The what text completes the error message, and out is written only
// on success.
bool Parser::Count(int32_t value, uint32_t limit, std::string_view what, uint32_t& out) {
    if (value < 0) return Fail(std::string("A negative ") + std::string(what));
    if (static_cast<uint32_t>(value) > limit) return Fail(std::string("Too large a ") + std::string(what));
    out = static_cast<uint32_t>(value);
    return true;
}

// Records a library name under its id. Types and classes that name a library are checked against
// this table as they are read, so the library record has to come before its first use.
bool Parser::Library() {
    int32_t id = 0;
    std::string_view name;
    if (!I32(id) || !Lps(name)) return false;
    if (id <= 0) return Fail("A library id is not positive");
    if (doc_.libraries_.size() >= limits_.maxLibraries) return Fail("Too many libraries");
    if (!doc_.libraries_.emplace(id, name).second) return Fail("A library id is used twice");
    return true;
}

// Gives the object the next index and registers its id. Only id 0 is refused here: class records
// may carry negative ids, while the string and array readers reject those themselves before
// calling.
bool Parser::AddObject(const Object& object, uint32_t& index) {
    if (object.id == 0) return Fail("An object id is 0");
    if (doc_.objects_.size() >= limits_.maxObjects) return Fail("Too many objects");
    index = static_cast<uint32_t>(doc_.objects_.size());
    if (!ids_.emplace(object.id, index).second) return Fail("An object id is used twice");
    doc_.objects_.push_back(object);
    return true;
}

// Reads a value with no record byte in front of it. Types with a fixed size keep their raw bits,
// and the two variable-length ones, Char and Decimal, are handled separately below.
bool Parser::PrimitiveValue(PrimitiveType type, Value& out) {
    out.kind = ValueKind::Primitive;
    out.primitive = type;
    out.bits = 0;
    if (int size = PrimitiveSize(type); size > 0) {
        if (!Raw(static_cast<size_t>(size), out.bits)) return false;
        // Only the tick part is range-checked; the bits outside the mask are kept in out.bits as
        // they came.
        if (type == PrimitiveType::DateTime && (out.bits & DateTimeTicksMask) > DateTimeMaxTicks)
            return Fail("A date-time lies past the year 9999");
        return true;
    }
    if (type == PrimitiveType::Char) {
        uint32_t codePoint = 0;
        size_t n = Utf8Sequence(in_.data() + pos_, Remaining(), codePoint);
        // A Char is one UTF-16 unit, and a four-byte sequence encodes a code point of 0x10000 or
        // more, which does not fit in one.
        if (n == 0 || n > 3) return Fail("A character is not one UTF-8 encoded character");
        pos_ += n;
        out.bits = codePoint;
        return true;
    }
    if (type == PrimitiveType::Decimal) {
        std::string_view text;
        if (!Lps(text)) return false;
        if (!ValidDecimal(text)) return Fail("A decimal value is not a number");
        // A decimal stays as text in the input: bits holds its byte offset and object its length,
        // not an object index. Code that follows object must check the value's kind first.
        out.bits = static_cast<uint64_t>(text.data() - reinterpret_cast<const char*>(in_.data()));
        out.object = static_cast<uint32_t>(text.size());
        return true;
    }
    return Fail("A primitive type code cannot carry a value here");
}

// Reads the extra data that some binary types carry after their code: a primitive code, a class
// name, or a class name plus library id. Other types have none, so nothing is consumed for them.
bool Parser::TypeDetails(BinaryType type, TypeInfo& info) {
    info.binaryType = type;
    switch (type) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray: {
            uint8_t code = 0;
            if (!U8(code)) return false;
            if (!ValidItemPrimitive(code)) return Fail("An unknown primitive type code");
            info.primitive = static_cast<PrimitiveType>(code);
            return true;
        }
        case BinaryType::SystemClass:
            return Lps(info.typeName);
        case BinaryType::Class: {
            if (!Lps(info.typeName) || !I32(info.libraryId)) return false;
            if (!doc_.libraries_.contains(info.libraryId))
                return Fail("A type names a library not seen before");
            return true;
        }
        default:
            return true;
    }
}

bool Parser::ItemType(TypeInfo& info) {
    uint8_t code = 0;
    if (!U8(code)) return false;
    if (code > static_cast<uint8_t>(BinaryType::PrimitiveArray)) return Fail("An unknown binary type code");
    return TypeDetails(static_cast<BinaryType>(code), info);
}

// Appends a contiguous block of default values and returns its start. The resize can move values_,
// so callers keep the index rather than a pointer or reference into the table.
bool Parser::ReserveValues(uint32_t count, uint32_t& first) {
    if (doc_.values_.size() + count > limits_.maxValues) return Fail("Too many values");
    first = static_cast<uint32_t>(doc_.values_.size());
    doc_.values_.resize(doc_.values_.size() + count);
    return true;
}

// Reads a class instance in a fixed order: its metadata, a block of value slots, its entry in
// objects_, then the member values. Taking the slots first keeps them contiguous, because nested
// records append their own blocks after them. Registering the object first lets nested ClassWithId
// records reuse its metadata.
bool Parser::ClassRecord(RecordType code, uint32_t& index) {
    if (code == RecordType::ClassWithMembers || code == RecordType::SystemClassWithMembers)
        return Fail("A class record without member types cannot be read");
    if (depth_ >= limits_.maxDepth) return Fail("Class records are nested too deeply");

    Object object;
    object.kind = ObjectKind::Class;
    // This form carries no member list; it names an earlier class object by id and shares that
    // object's entry in classes_. Each instance still gets its own block of values.
    if (code == RecordType::ClassWithId) {
        int32_t metadataId = 0;
        if (!I32(object.id) || !I32(metadataId)) return false;
        auto found = ids_.find(metadataId);
        if (found == ids_.end() || doc_.objects_[found->second].kind != ObjectKind::Class)
            return Fail("A class record refers to metadata not seen before");
        object.info = doc_.objects_[found->second].info;
    } else {
        ClassInfo info;
        int32_t memberCount = 0;
        if (!I32(object.id) || !Lps(info.name) || !I32(memberCount)) return false;
        if (!Count(memberCount, limits_.maxMembers, "member count", info.memberCount)) return false;
        // Each member name takes at least its length byte, so a count above the bytes left cannot
        // be genuine. Checking before the resize stops a short stream from forcing a large
        // allocation.
        if (info.memberCount > Remaining()) return Fail("A member count is larger than the stream");
        info.firstMember = static_cast<uint32_t>(doc_.members_.size());
        doc_.members_.resize(doc_.members_.size() + info.memberCount);
        auto member = [&](uint32_t i) -> MemberInfo& { return doc_.members_[info.firstMember + i]; };
        // The stream lists the names together, then the type codes, then the extra type details,
        // hence three loops over the same members rather than one.
        for (uint32_t i = 0; i < info.memberCount; ++i)
            if (!Lps(member(i).name)) return false;
        for (uint32_t i = 0; i < info.memberCount; ++i) {
            uint8_t type = 0;
            if (!U8(type)) return false;
            if (type > static_cast<uint8_t>(BinaryType::PrimitiveArray))
                return Fail("An unknown binary type code");
            member(i).type.binaryType = static_cast<BinaryType>(type);
        }
        for (uint32_t i = 0; i < info.memberCount; ++i)
            if (!TypeDetails(member(i).type.binaryType, member(i).type)) return false;
        // Only this record type ends with a library id; reading one for a system class would
        // consume bytes of the first member value.
        if (code == RecordType::ClassWithMembersAndTypes) {
            if (!I32(info.libraryId)) return false;
            if (!doc_.libraries_.contains(info.libraryId))
                return Fail("A class names a library not seen before");
        }
        if (HasDuplicateName(doc_.members_, info.firstMember, info.memberCount))
            return Fail("A class names the same member twice");
        object.info = static_cast<uint32_t>(doc_.classes_.size());
        doc_.classes_.push_back(info);
    }

    const ClassInfo info = doc_.classes_[object.info];
    object.count = info.memberCount;
    if (!ReserveValues(object.count, object.first)) return false;
    if (!AddObject(object, index)) return false;

    // The result is held in ok so that the depth drops again on failure as well as on success.
    ++depth_;
    bool ok = Items(nullptr, info.firstMember, object.first, object.count);
    --depth_;
    return ok;
}

bool Parser::StringRecord(uint32_t& index) {
    Object object;
    object.kind = ObjectKind::String;
    std::string_view text;
    if (!I32(object.id) || !Lps(text)) return false;
    if (object.id <= 0) return Fail("A string's id is not positive");
    // For a string, first and count are a byte offset and byte length in the input, whereas for
    // class instances and arrays of values they describe a range in values_.
    object.first = static_cast<uint32_t>(text.data() - reinterpret_cast<const char*>(in_.data()));
    object.count = static_cast<uint32_t>(text.size());
    return AddObject(object, index);
}

// Leaves the items in the input and records where they lie: first is the byte offset, count the
// byte length and length the number of items. Three four-byte items give length 3 and count 12.
bool Parser::PrimitiveArray() {
    Object object;
    object.kind = ObjectKind::PrimitiveArray;
    int32_t length = 0;
    uint8_t code = 0;
    if (!I32(object.id) || !I32(length) || !U8(code)) return false;
    if (object.id <= 0) return Fail("An array's id is not positive");
    if (!Count(length, limits_.maxArrayLength, "array length", object.length)) return false;
    if (!ValidItemPrimitive(code)) return Fail("An unknown primitive type code");
    object.primitive = static_cast<PrimitiveType>(code);
    size_t start = pos_;
    if (int size = PrimitiveSize(object.primitive); size > 0) {
        // The product is taken in 64 bits so that a large length times the item size cannot wrap
        // and slip under the check.
        uint64_t bytes = static_cast<uint64_t>(object.length) * static_cast<uint64_t>(size);
        if (bytes > Remaining()) return Fail("An array runs past the end of the stream");
        pos_ += static_cast<size_t>(bytes);
        if (object.primitive == PrimitiveType::DateTime) {
            // Each date-time is range-checked now because the bytes are not decoded into values.
            // The copy through memcpy is needed as the items can start at an unaligned offset.
            for (size_t i = start; i < pos_; i += 8) {
                uint64_t word = 0;
                std::memcpy(&word, in_.data() + i, 8);
                if ((word & DateTimeTicksMask) > DateTimeMaxTicks)
                    return Fail("A date-time lies past the year 9999");
            }
        }
    } else {
        // Items without a fixed size must be walked one by one to find where the array ends. The
        // decoded values are dropped; only the validation and the advance of pos_ matter.
        Value ignored;
        for (uint32_t i = 0; i < object.length;) {
            if (object.primitive == PrimitiveType::Char && Remaining() > 0 && (in_[pos_] & 0xF8) == 0xF0) {
                // A character outside the basic plane is one 4-byte sequence that counts as two items.
                uint32_t codePoint = 0;
                size_t n = Utf8Sequence(in_.data() + pos_, Remaining(), codePoint);
                // The pair needs two item slots. With length 3 and i at 2, only one is left, so
                // the array is refused rather than ending inside a character.
                if (n != 4 || i + 2 > object.length)
                    return Fail("A character array holds a broken character");
                pos_ += n;
                i += 2;
                continue;
            }
            if (!PrimitiveValue(object.primitive, ignored)) return false;
            ++i;
        }
    }
    object.first = static_cast<uint32_t>(start);
    object.count = static_cast<uint32_t>(pos_ - start);
    uint32_t index = 0;
    return AddObject(object, index);
}

// Reads the three array records whose items are full values. BinaryArray spells out its shape and
// item type; the two single-dimension forms have only a length and imply the item type by their
// record code.
bool Parser::ValueArray(RecordType code) {
    Object object;
    object.kind = ObjectKind::Array;
    TypeInfo itemType;
    uint32_t length = 0;
    if (code == RecordType::BinaryArray) {
        uint8_t arrayType = 0;
        int32_t rank = 0;
        if (!I32(object.id) || !U8(arrayType) || !I32(rank)) return false;
        if (arrayType > static_cast<uint8_t>(BinaryArrayType::RectangularOffset))
            return Fail("An unknown array type code");
        if (rank < 1 || rank > 32) return Fail("An array's rank is out of range");
        // Dimensions are flattened into one item count, so 2 by 3 by 4 gives 24. Checking the
        // limit after each step keeps the running product small enough that the next 32-bit factor
        // cannot overflow 64 bits.
        uint64_t product = 1;
        for (int32_t i = 0; i < rank; ++i) {
            int32_t dimension = 0;
            uint32_t checked = 0;
            if (!I32(dimension) || !Count(dimension, limits_.maxArrayLength, "array length", checked))
                return false;
            product *= checked;
            if (product > limits_.maxArrayLength) return Fail("Too large an array");
        }
        auto kind = static_cast<BinaryArrayType>(arrayType);
        bool offsets = kind == BinaryArrayType::SingleOffset || kind == BinaryArrayType::JaggedOffset ||
                       kind == BinaryArrayType::RectangularOffset;
        bool anyOffset = false;
        // Lower bounds are present only for the offset kinds and must be consumed to reach the
        // item type. Their values are not kept, only whether one of them was non-zero.
        if (offsets) {
            for (int32_t i = 0; i < rank; ++i) {
                int32_t lowerBound = 0;
                if (!I32(lowerBound)) return false;
                anyOffset = anyOffset || lowerBound != 0;
            }
        }
        if (!ItemType(itemType)) return false;
        length = static_cast<uint32_t>(product);
        // Marks a one-dimensional, zero-based array that is not jagged. An offset kind still
        // qualifies when its lower bound is 0.
        object.simpleArray = rank == 1 && !anyOffset &&
                             (kind == BinaryArrayType::Single || kind == BinaryArrayType::SingleOffset);
    } else {
        int32_t declared = 0;
        if (!I32(object.id) || !I32(declared)) return false;
        if (!Count(declared, limits_.maxArrayLength, "array length", length)) return false;
        itemType.binaryType = code == RecordType::ArraySingleString ? BinaryType::String : BinaryType::Object;
    }
    if (object.id <= 0) return Fail("An array's id is not positive");
    // For arrays, info indexes itemTypes_; for class objects the same field indexes classes_, so
    // kind has to be checked before it is used.
    object.info = static_cast<uint32_t>(doc_.itemTypes_.size());
    doc_.itemTypes_.push_back(itemType);
    object.count = length;
    object.length = length;
    // Outside a run of nulls an item takes at least one byte, so a length within the bytes left is
    // plausible and its slots can be reserved at once.
    if (length <= Remaining()) {
        if (!ReserveValues(length, object.first)) return false;
        uint32_t index = 0;
        if (!AddObject(object, index)) return false;
        return Items(&itemType, 0, object.first, object.count);
    }
    // More items than bytes left: only runs of nulls can make up such an array, so its claim is
    // not taken on trust. Room is made as the items arrive, and a claim with nothing behind it
    // fails at the end of the stream having made none.
    if (doc_.values_.size() + length > limits_.maxValues) return Fail("Too many values");
    uint32_t index = 0;
    if (!AddObject(object, index)) return false;
    // Items gather in a separate vector because nested class records append to values_ while this
    // loop runs, which would break up a block grown there directly.
    std::vector<Value> items;
    uint32_t nullRun = 0;
    for (uint32_t i = 0; i < length; ++i) {
        if (nullRun > 0) {
            items.emplace_back();
            --nullRun;
            continue;
        }
        Value value;
        uint32_t run = 0;
        if (!OneValue(itemType, value, run)) return false;
        if (run > length - i) return Fail("A run of nulls is longer than the items left");
        if (run > 0) nullRun = run - 1;
        items.push_back(value);
    }
    // Checked again because nested records may have added values since the first test.
    if (doc_.values_.size() + items.size() > limits_.maxValues) return Fail("Too many values");
    // The start of the block is known only now, so it is filled in late. The object is reached by
    // index, as nested records may have moved objects_.
    doc_.objects_[index].first = static_cast<uint32_t>(doc_.values_.size());
    doc_.values_.insert(doc_.values_.end(), items.begin(), items.end());
    return true;
}

// Fills slots that the caller has already reserved, for both class members and array items. A run
// of nulls may cover several consecutive slots, and the slots after its first are filled without
// reading from the stream.
bool Parser::Items(const TypeInfo* itemType, uint32_t firstMember, uint32_t first, uint32_t count) {
    uint32_t nullRun = 0;
    for (uint32_t i = 0; i < count; ++i) {
        if (nullRun > 0) {
            doc_.values_[first + i] = Value{};
            --nullRun;
            continue;
        }
        // A copy: nested class records append to members_ while the value is read.
        const TypeInfo type = itemType ? *itemType : doc_.members_[firstMember + i].type;
        // Read into a local and stored by index afterwards: OneValue can grow values_, which would
        // leave a reference to the slot dangling.
        Value value;
        uint32_t run = 0;
        if (!OneValue(type, value, run)) return false;
        if (run > count - i) return Fail("A run of nulls is longer than the items left");
        // The null just returned is the first of the run, so one fewer remains. With 5 slots and a
        // run of 3 at i = 1, slot 1 is stored below, slots 2 and 3 use up nullRun, and reading
        // resumes at slot 4.
        if (run > 0) nullRun = run - 1;
        doc_.values_[first + i] = value;
    }
    return true;
}

// Reads one value of the declared type. Declared primitives follow directly with no record byte;
// other types start with a record code that is checked against the declaration. nullRun is written
// only for a run of nulls, so the caller must pass it in as 0.
bool Parser::OneValue(const TypeInfo& type, Value& out, uint32_t& nullRun) {
    if (type.binaryType == BinaryType::Primitive) return PrimitiveValue(type.primitive, out);

    uint8_t code = 0;
    if (!U8(code)) return false;
    // Library records may stand before a value, as the class that follows can need them. They are
    // absorbed here and do not use up an item.
    while (code == static_cast<uint8_t>(RecordType::BinaryLibrary)) {
        if (!Library() || !U8(code)) return false;
    }
    auto record = static_cast<RecordType>(code);
    const BinaryType t = type.binaryType;
    // A slot declared as Object accepts strings, typed primitives and class records. Nulls and
    // references are accepted whatever the declared type is.
    const bool anything = t == BinaryType::Object;
    switch (record) {
        case RecordType::ObjectNull:
            out = Value{};
            return true;
        case RecordType::ObjectNullMultiple256: {
            uint8_t count = 0;
            if (!U8(count)) return false;
            if (count == 0) return Fail("An empty run of nulls");
            out = Value{};
            nullRun = count;
            return true;
        }
        case RecordType::ObjectNullMultiple: {
            int32_t count = 0;
            if (!I32(count)) return false;
            if (count <= 0) return Fail("An empty run of nulls");
            out = Value{};
            nullRun = static_cast<uint32_t>(count);
            return true;
        }
        case RecordType::MemberReference: {
            int32_t id = 0;
            if (!I32(id)) return false;
            if (id <= 0) return Fail("A reference to an id that is not positive");
            // The target may come later in the stream, so the raw id is parked in bits until Link
            // replaces it.
            out = Value{ValueKind::Reference, PrimitiveType::None, 0, static_cast<uint32_t>(id)};
            return true;
        }
        case RecordType::BinaryObjectString: {
            if (!anything && t != BinaryType::String) return Fail("A string where another type was declared");
            uint32_t index = 0;
            if (!StringRecord(index)) return false;
            out = Value{ValueKind::Object, PrimitiveType::None, index, 0};
            return true;
        }
        case RecordType::MemberPrimitiveTyped: {
            if (!anything) return Fail("A typed primitive where another type was declared");
            uint8_t primitive = 0;
            if (!U8(primitive)) return false;
            if (!ValidItemPrimitive(primitive)) return Fail("An unknown primitive type code");
            return PrimitiveValue(static_cast<PrimitiveType>(primitive), out);
        }
        case RecordType::ClassWithId:
        case RecordType::ClassWithMembers:
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembersAndTypes:
        case RecordType::SystemClassWithMembersAndTypes: {
            if (!anything && t != BinaryType::Class && t != BinaryType::SystemClass)
                return Fail("A class record where another type was declared");
            uint32_t index = 0;
            if (!ClassRecord(record, index)) return false;
            out = Value{ValueKind::Object, PrimitiveType::None, index, 0};
            return true;
        }
        default:
            // Array records end up here too: an array is read as a record of its own in Run and
            // reached from a value through a reference.
            return Fail("An unexpected record type " + std::to_string(code) + " for a value");
    }
}

// Runs after the whole stream is read, so forward references and cycles resolve like any other. A
// reference to id 7, stored at index 3, becomes an object value with index 3, the same form as an
// inline object. After success no Reference values remain.
bool Parser::Link() {
    for (Value& value : doc_.values_) {
        if (value.kind != ValueKind::Reference) continue;
        // The cast loses nothing, because OneValue stored only positive 32-bit ids in bits.
        auto found = ids_.find(static_cast<int32_t>(value.bits));
        if (found == ids_.end())
            return Fail("A reference to object id " + std::to_string(value.bits) +
                        " that is not in the stream");
        value = Value{ValueKind::Object, PrimitiveType::None, found->second, 0};
    }
    return true;
}

bool Parser::Run() {
    if (in_.size() > limits_.maxInputBytes) return Fail("The stream is larger than allowed");
    uint8_t code = 0;
    int32_t rootId = 0, headerId = 0, major = 0, minor = 0;
    if (!U8(code)) return false;
    if (code != static_cast<uint8_t>(RecordType::SerializedStreamHeader))
        return Fail("The stream has no header");
    // The header id is read only to step over it; the root id is kept for the lookup at the end.
    if (!I32(rootId) || !I32(headerId) || !I32(major) || !I32(minor)) return false;
    if (major != 1 || minor != 0) return Fail("The stream's format version is not 1.0");

    // MessageEnd is the only way out with success; running out of bytes first makes U8 fail.
    for (;;) {
        if (!U8(code)) return false;
        auto record = static_cast<RecordType>(code);
        if (record == RecordType::MessageEnd) break;
        // The index of a top-level object is not needed here, since the root and references are
        // found through ids_.
        uint32_t index = 0;
        bool ok = false;
        switch (record) {
            case RecordType::BinaryLibrary:
                ok = Library();
                break;
            case RecordType::ClassWithId:
            case RecordType::ClassWithMembers:
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembersAndTypes:
            case RecordType::SystemClassWithMembersAndTypes:
                ok = ClassRecord(record, index);
                break;
            case RecordType::BinaryObjectString:
                ok = StringRecord(index);
                break;
            case RecordType::ArraySinglePrimitive:
                ok = PrimitiveArray();
                break;
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString:
            case RecordType::BinaryArray:
                ok = ValueArray(record);
                break;
            case RecordType::MethodCall:
            case RecordType::MethodReturn:
                return Fail("The stream holds a remote method call");
            default:
                return Fail("An unexpected record type " + std::to_string(code));
        }
        if (!ok) return false;
    }
    if (Remaining() != 0) return Fail("Bytes follow the end of the stream");
    if (!Link()) return false;
    // The root can be anywhere in the stream, so it is looked up last. A root id of 0 fails here,
    // as AddObject admits no such object.
    auto root = ids_.find(rootId);
    if (root == ids_.end()) return Fail("The stream's root object is missing");
    doc_.root_ = root->second;
    return true;
}

bool Document::Parse(std::span<const uint8_t> bytes, const ReadLimits& limits) {
    *this = Document();
    // Only the span is stored, and Text later reads through it.
    bytes_ = bytes;
    // Rough sizes from the input, so that a typical record parses without regrowing the tables.
    const size_t guess = std::min<size_t>(bytes.size(), limits.maxInputBytes) / 16;
    objects_.reserve(std::min<size_t>(guess, limits.maxObjects));
    values_.reserve(std::min<size_t>(guess * 2, limits.maxValues));
    Parser parser(*this, bytes, limits);
    if (parser.Run()) return true;
    std::string why = parser.error();
    *this = Document();
    // Set after the reset above, which would otherwise wipe it. The partly filled tables are gone
    // by then, so a failed parse exposes no half-read objects.
    error_ = std::move(why);
    return false;
}

std::string_view Document::ClassName(const Object& o) const {
    // The kind test guards the index, since info points into a different table for arrays. Other
    // kinds give an empty view.
    return o.kind == ObjectKind::Class ? classes_[o.info].name : std::string_view();
}

std::string_view Document::LibraryName(int32_t libraryId) const {
    auto found = libraries_.find(libraryId);
    return found == libraries_.end() ? std::string_view() : found->second;
}

// Meant for objects whose first and count are a byte range in the input, as StringRecord and
// PrimitiveArray store them. For class instances and arrays of values those fields index values_
// and would select unrelated bytes.
std::string_view Document::Text(const Object& string) const {
    auto span = bytes_.subspan(string.first, string.count);
    return std::string_view(reinterpret_cast<const char*>(span.data()), span.size());
}

// Returns a position within the class, or -1 when the name is absent; adding it to an object's
// first gives the slot in values_. The hint is tried before the linear search, so a caller that
// repeats a lookup across instances can pass the last result. A wrong or out-of-range hint costs
// only the search.
int Document::FindMember(const ClassInfo& info, std::string_view name, uint32_t hint) const {
    if (hint < info.memberCount && members_[info.firstMember + hint].name == name)
        return static_cast<int>(hint);
    for (uint32_t i = 0; i < info.memberCount; ++i)
        if (members_[info.firstMember + i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace engine::nrbf
