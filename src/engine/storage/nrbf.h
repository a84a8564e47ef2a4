#pragma once
// Saving and loading records as MS-NRBF streams: Encode turns a record into the bytes of one
// stream; Decode reads a stream back into the record type the caller expects. A stream whose root
// is another class is reported as such and left alone; a stream that cannot be read is reported
// as damaged, with the reason.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/storage/codec.h"
#include "engine/storage/document.h"

namespace engine::nrbf {

enum class DecodeStatus { Ok, WrongClass, UnknownClass, Damaged };

struct DecodeResult {
    DecodeStatus status = DecodeStatus::Damaged;
    std::string error;      // why, when damaged
    std::string rootClass;  // the class the stream holds (empty when its root is no class)
    bool ok() const { return status == DecodeStatus::Ok; }
};

template <class T>
std::vector<uint8_t> Encode(const T& root, std::string_view libraryName) {
    RecordWriter writer(libraryName);
    return writer.WriteStream(root);
}

// Whether the stream's root is what a T is read from.
template <class T>
bool RootMatches(const Document& doc) {
    const Object& root = doc.object(doc.root());
    std::string_view name = doc.ClassName(root);
    if constexpr (Record<T>) {
        return root.kind == ObjectKind::Class && name == T::RecordClassName;
    } else if constexpr (requires { typename T::mapped_type; }) {
        return root.kind == ObjectKind::Class && name.starts_with(DictionaryClassPrefix);
    } else {
        return (root.kind == ObjectKind::Class && name.starts_with(ListClassPrefix)) ||
               root.kind == ObjectKind::Array || root.kind == ObjectKind::PrimitiveArray;
    }
}

template <class T>
DecodeResult Decode(std::span<const uint8_t> bytes, T& out, const ReadLimits& limits = {}) {
    DecodeResult result;
    Document doc;
    if (!doc.Parse(bytes, limits)) {
        result.error = doc.error();
        return result;
    }
    result.rootClass = std::string(doc.ClassName(doc.object(doc.root())));
    if (!RootMatches<T>(doc)) {
        result.status = DecodeStatus::WrongClass;
        return result;
    }
    RecordReader reader(doc, limits);
    if (!reader.ReadRoot(out)) {
        result.error = reader.error();
        return result;
    }
    result.status = DecodeStatus::Ok;
    return result;
}

}  // namespace engine::nrbf
