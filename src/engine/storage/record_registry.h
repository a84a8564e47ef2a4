#pragma once
// Record classes known by name, for the loads that do not know beforehand which record a file
// holds (an item's saved state). Only a registered class is ever made from a stream; a stream
// whose root names any other class is refused.

#include <any>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "engine/storage/nrbf.h"

namespace engine::nrbf {

class RecordRegistry {
public:
    template <Record T>
    void Register() {
        readers_.insert_or_assign(std::string(T::RecordClassName), &ReadAs<T>);
    }
    bool Knows(std::string_view className) const { return readers_.find(className) != readers_.end(); }

    // On success `out` holds a T of the registered class the stream names.
    DecodeResult Decode(std::span<const uint8_t> bytes, std::any& out, const ReadLimits& limits = {}) const {
        DecodeResult result;
        Document doc;
        if (!doc.Parse(bytes, limits)) {
            result.error = doc.error();
            return result;
        }
        result.rootClass = std::string(doc.ClassName(doc.object(doc.root())));
        auto found = readers_.find(result.rootClass);
        if (found == readers_.end()) {
            result.status = DecodeStatus::UnknownClass;
            result.error = result.rootClass.empty()
                               ? "The stream's root is not a record"
                               : "The stream holds the unknown class " + result.rootClass;
            return result;
        }
        RecordReader reader(doc, limits);
        if (!found->second(reader, out)) {
            result.error = reader.error();
            return result;
        }
        result.status = DecodeStatus::Ok;
        return result;
    }

private:
    using Reader = bool (*)(RecordReader&, std::any&);
    template <class T>
    static bool ReadAs(RecordReader& reader, std::any& out) {
        T value{};
        if (!reader.ReadRoot(value)) return false;
        out = std::move(value);
        return true;
    }

    std::map<std::string, Reader, std::less<>> readers_;
};

}  // namespace engine::nrbf
