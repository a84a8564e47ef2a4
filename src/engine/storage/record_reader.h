#pragma once
// Fills typed records from a parsed Document. Binding is driven by the record types the caller
// asks for: each class record must carry the expected class name, each value the expected type,
// or the read fails. A member the record lacks in the file keeps its default (files of an older
// version load); a member the record does not know is skipped. Cycles, depth, the memory that
// binding may create and the work it may do are bounded; which member feeds which field is worked
// out once per class record and record type, however often a shared object is bound. The typed
// parts live in codec.h.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/document.h"

namespace engine::nrbf {

class RecordReader {
public:
    RecordReader(const Document& doc, const ReadLimits& limits)
        : doc_(doc), limits_(limits), busy_(doc.objects().size(), 0) {}

    const Document& doc() const { return doc_; }
    const std::string& error() const { return error_; }

    // Reads the root object into `out` (a record, std::vector, RecordArray or std::map).
    template <class T>
    bool ReadRoot(T& out);

    bool Fail(std::string_view message) {
        if (error_.empty()) error_ = std::string(message);
        return false;
    }
    // Adds where a failure happened, once, to the innermost message.
    void AddContext(std::string_view className, std::string_view field);

    // The class object behind a value, named `className` (or, with `prefix`, whose name begins
    // with it); false (with the error) otherwise.
    bool ExpectClass(const Value& value, std::string_view className, uint32_t& index, bool prefix = false);
    // Charges the memory a bound item takes against the limit.
    bool Charge(size_t bytes);
    // Charges binding work against the limit.
    bool Work(size_t units);
    // For each field of a record type (in visiting order), the index of the member of class
    // `classIndex` that feeds it, or -1; worked out on the first call for that class and type.
    template <class T>
    const std::vector<int32_t>& FieldMembers(uint32_t classIndex);
    // Enter/Leave bracket the binding of one object: they refuse cycles and nesting beyond the limit.
    bool Enter(uint32_t index);
    void Leave(uint32_t index);

    template <class T>
    bool ReadRecord(uint32_t index, T& out);
    // Reads the first `count` items of an array object into `out`.
    template <class T, class V>
    bool ReadItems(uint32_t arrayIndex, uint32_t count, V& out);
    template <class T>
    bool ReadList(const Value& value, std::vector<T>& out);

private:
    const Document& doc_;
    const ReadLimits& limits_;
    std::string error_;
    bool contextAdded_ = false;
    std::vector<uint8_t> busy_;
    uint32_t depth_ = 0;
    size_t charged_ = 0;
    size_t worked_ = 0;
    std::map<std::pair<uint32_t, const void*>, std::vector<int32_t>> fieldMembers_;
};

}  // namespace engine::nrbf
