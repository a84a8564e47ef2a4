#include "engine/storage/codec.h"

namespace engine::nrbf {

std::string_view PrimitiveLabel(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
            return "Boolean";
        case PrimitiveType::Byte:
            return "Byte";
        case PrimitiveType::Char:
            return "Char";
        case PrimitiveType::Decimal:
            return "Decimal";
        case PrimitiveType::Double:
            return "Double";
        case PrimitiveType::Int16:
            return "Int16";
        case PrimitiveType::Int32:
            return "Int32";
        case PrimitiveType::Int64:
            return "Int64";
        case PrimitiveType::SByte:
            return "SByte";
        case PrimitiveType::Single:
            return "Single";
        case PrimitiveType::TimeSpan:
            return "TimeSpan";
        case PrimitiveType::DateTime:
            return "DateTime";
        case PrimitiveType::UInt16:
            return "UInt16";
        case PrimitiveType::UInt32:
            return "UInt32";
        case PrimitiveType::UInt64:
            return "UInt64";
        default:
            return "unknown";
    }
}

uint32_t DictionaryHashSize(size_t count) {
    // The smallest prime of at least the pair count (and at least 3), as a hash table would size
    // its buckets.
    auto candidate = static_cast<uint32_t>(count < 3 ? 3 : count);
    for (;; ++candidate) {
        bool prime = candidate % 2 != 0;
        for (uint32_t d = 3; prime && d * d <= candidate; d += 2) prime = candidate % d != 0;
        if (prime) return candidate;
    }
}

uint32_t ListCapacity(size_t count) {
    // What a list grown one item at a time holds: 0, then 4, doubling as needed.
    if (count == 0) return 0;
    return count <= 4 ? 4u : std::bit_ceil(static_cast<uint32_t>(count));
}

void WriteTypeDetails(RecordWriter& w, const MemberType& type) {
    switch (type.binaryType) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            w.Byte(static_cast<uint8_t>(type.primitive));
            break;
        case BinaryType::SystemClass:
        case BinaryType::Class:
            w.Lps(type.typeName);
            break;
        default:
            break;
    }
}

bool IntegerFromBits(PrimitiveType type, uint64_t bits, int64_t& out) {
    switch (type) {
        case PrimitiveType::Byte:
            out = static_cast<uint8_t>(bits);
            return true;
        case PrimitiveType::SByte:
            out = static_cast<int8_t>(static_cast<uint8_t>(bits));
            return true;
        case PrimitiveType::Int16:
            out = static_cast<int16_t>(static_cast<uint16_t>(bits));
            return true;
        case PrimitiveType::UInt16:
            out = static_cast<uint16_t>(bits);
            return true;
        case PrimitiveType::Int32:
            out = static_cast<int32_t>(static_cast<uint32_t>(bits));
            return true;
        case PrimitiveType::UInt32:
            out = static_cast<uint32_t>(bits);
            return true;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
            out = static_cast<int64_t>(bits);
            return true;
        default:
            return false;
    }
}

bool Codec<std::string>::Read(RecordReader& r, const Value& v, std::string& out) {
    if (v.kind == ValueKind::Null) {
        out.clear();
        return true;
    }
    if (v.kind != ValueKind::Object || r.doc().object(v.object).kind != ObjectKind::String)
        return r.Fail("A value is not a string");
    std::string_view text = r.doc().Text(r.doc().object(v.object));
    if (!r.Charge(text.size()) || !r.Work(1)) return false;
    out.assign(text);
    return true;
}

void Codec<Guid>::Write(RecordWriter& w, const Guid& v) {
    int32_t id = -w.NextId();
    if (!w.ClassWithId(id, &MetadataTag<Guid>, 0)) {
        static const RecordWriter::Members members = [] {
            RecordWriter::Members m;
            m.emplace_back("_a", MemberType{BinaryType::Primitive, PrimitiveType::Int32, {}, {}});
            m.emplace_back("_b", MemberType{BinaryType::Primitive, PrimitiveType::Int16, {}, {}});
            m.emplace_back("_c", MemberType{BinaryType::Primitive, PrimitiveType::Int16, {}, {}});
            for (std::string_view name : {"_d", "_e", "_f", "_g", "_h", "_i", "_j", "_k"})
                m.emplace_back(name, MemberType{BinaryType::Primitive, PrimitiveType::Byte, {}, {}});
            return m;
        }();
        w.ClassWithTypes(id, &MetadataTag<Guid>, 0, GuidClassName, {}, members);
    }
    // The byte-array form is _a, _b, _c little-endian and then _d.._k: the member values in order.
    for (uint8_t b : v.ToByteArray()) w.Byte(b);
}

bool Codec<Guid>::Read(RecordReader& r, const Value& v, Guid& out) {
    uint32_t index = 0;
    if (!r.ExpectClass(v, GuidClassName, index)) return false;
    GuidFields f;
    if (!r.ReadRecord(index, f)) return false;
    out = Guid(f.a, f.b, f.c, f.d, f.e, f.f, f.g, f.h, f.i, f.j, f.k);
    return true;
}

void RecordReader::AddContext(std::string_view className, std::string_view field) {
    if (contextAdded_) return;
    contextAdded_ = true;
    error_ += " (field ";
    error_ += field;
    error_ += " of ";
    error_ += className;
    error_ += ")";
}

bool RecordReader::ExpectClass(const Value& value, std::string_view className, uint32_t& index, bool prefix) {
    if (value.kind == ValueKind::Null)
        return Fail("A null where " + std::string(className) + " was expected");
    if (value.kind != ValueKind::Object || doc_.object(value.object).kind != ObjectKind::Class)
        return Fail("A value is not a class record where " + std::string(className) + " was expected");
    std::string_view found = doc_.ClassName(doc_.object(value.object));
    bool matches = prefix ? found.starts_with(className) : found == className;
    if (!matches)
        return Fail("A record of class " + std::string(found) + " where " + std::string(className) +
                    " was expected");
    index = value.object;
    return Work(1 + static_cast<size_t>(doc_.object(index).count));
}

bool RecordReader::Charge(size_t bytes) {
    charged_ += bytes;
    if (charged_ > limits_.maxBoundBytes) return Fail("The records take more memory than allowed");
    return true;
}

bool RecordReader::Work(size_t units) {
    worked_ += units;
    if (worked_ > limits_.maxBindWork) return Fail("The records take more work to read than allowed");
    return true;
}

bool RecordReader::Enter(uint32_t index) {
    if (busy_[index]) return Fail("A record refers back to itself");
    if (depth_ >= limits_.maxDepth) return Fail("Records are nested too deeply");
    busy_[index] = 1;
    ++depth_;
    return true;
}

void RecordReader::Leave(uint32_t index) {
    busy_[index] = 0;
    --depth_;
}

}  // namespace engine::nrbf
