#pragma once
// Writes one record, with everything it holds, as one MS-NRBF stream: header, libraries before
// their first use, class records with member types (ClassWithId when the metadata repeats), inline
// value types with negative ids, referenced objects after the object that refers to them in the
// order first referenced, and the end record. Ids come from one counter starting at 1 (the root).
// The typed parts (which record type gives which member type and value) live in codec.h.

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/storage/nrbf_types.h"

namespace engine::nrbf {

static_assert(std::endian::native == std::endian::little, "the stream format is little-endian");

// A member's declared type while writing.
struct MemberType {
    BinaryType binaryType = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::None;
    std::string typeName;          // SystemClass, Class
    std::string_view libraryName;  // Class: the library the type lives in
};

// The type of a one-dimensional array of items of `item`.
MemberType ArrayTypeOf(const MemberType& item);
// "Full.Name, Library" as generic arguments name their types.
std::string QualifiedName(const MemberType& type);

// Identifies one kind of metadata record within a stream.
template <class T>
inline constexpr char MetadataTag = 0;

class RecordWriter {
public:
    explicit RecordWriter(std::string_view defaultLibraryName) : defaultLibrary_(defaultLibraryName) {}

    // The whole stream for `root`: a record, a std::vector (a generic list), a RecordArray or a
    // string-keyed std::map.
    template <class T>
    std::vector<uint8_t> WriteStream(const T& root);

    std::string_view defaultLibrary() const { return defaultLibrary_; }

    // Building blocks for the codecs.
    void Byte(uint8_t b) { out_.push_back(b); }
    void Code(RecordType code) { out_.push_back(static_cast<uint8_t>(code)); }
    void I32(int32_t v) { Put(v); }
    template <class V>
    void Put(V v) {
        uint8_t bytes[sizeof(V)];
        std::memcpy(bytes, &v, sizeof(V));
        out_.insert(out_.end(), bytes, bytes + sizeof(V));
    }
    void Zeros(size_t count) { out_.insert(out_.end(), count, 0); }
    void Lps(std::string_view text);
    void String(std::string_view text);  // a new BinaryObjectString
    void Null() { Code(RecordType::ObjectNull); }
    void Nulls(uint32_t count);  // the shortest null records for a run
    void Reference(int32_t id) {
        Code(RecordType::MemberReference);
        I32(id);
    }

    int32_t NextId() { return nextId_++; }
    // The library's id; its BinaryLibrary record is written now when it is new.
    int32_t LibraryId(std::string_view name);

    // The id of the metadata record written earlier for (tag, variant), or 0.
    int32_t FindMetadata(const void* tag, int variant) const;
    void AddMetadata(const void* tag, int variant, int32_t id) { metadata_.push_back({tag, variant, id}); }

    // A class record header; the values are the caller's to write next. ClassWithId writes the
    // header when metadata for (tag, variant) was written before and returns true; otherwise the
    // caller describes the members with ClassWithTypes (an empty library name: the system library).
    bool ClassWithId(int32_t id, const void* tag, int variant);
    using Members = std::vector<std::pair<std::string_view, MemberType>>;
    void ClassWithTypes(int32_t id, const void* tag, int variant, std::string_view className,
                        std::string_view libraryName, const Members& members);

    // Queues an object that a reference was just written for; it is written after the current one.
    using DeferredWrite = void (*)(RecordWriter&, int32_t id, const void* object, uint32_t extra);
    void Defer(int32_t id, const void* object, DeferredWrite write, uint32_t extra = 0) {
        deferred_.push_back({id, object, write, extra});
    }

    template <class T>
    void RecordObject(int32_t id, const T& record);
    template <class T>
    void ListObject(int32_t id, const std::vector<T>& list);
    template <class T>
    void ArrayObject(int32_t id, const T* items, uint32_t size, uint32_t capacity);
    template <class M>
    void DictionaryObject(int32_t id, const M& map);

private:
    template <class T>
    void RootObject(const T& root);
    void Finish();

    struct Metadata {
        const void* tag;
        int variant;
        int32_t id;
    };
    struct Deferred {
        int32_t id;
        const void* object;
        DeferredWrite write;
        uint32_t extra;
    };

    std::string_view defaultLibrary_;
    std::vector<uint8_t> out_;
    int32_t nextId_ = 1;
    std::vector<std::pair<std::string, int32_t>> libraries_;
    std::vector<Metadata> metadata_;
    std::vector<Deferred> deferred_;
};

}  // namespace engine::nrbf
