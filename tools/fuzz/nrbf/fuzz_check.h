#pragma once
// What the fuzzer and the corpus replay test check of one stream: it is read as every record
// class the game stores (and as the record with a field of every kind); whatever reads is written
// back, read again and written again, and both writings must be the same bytes. Nothing may crash,
// hang or allocate past the reader's limits on the way.

#include <cstdint>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "engine/storage/nrbf.h"
#include "engine/storage/record_registry.h"
#include "fuzz_records.h"

namespace nrbf_fuzz {

constexpr std::string_view library = "Fuzz, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// A description of the first fault for record type T, empty when there is none.
template <class T>
std::string RoundTrip(std::span<const uint8_t> bytes, std::string_view name) {
    T first{};
    if (!engine::nrbf::Decode(bytes, first).ok()) return {};
    const std::vector<uint8_t> written = engine::nrbf::Encode(first, library);
    T second{};
    auto again = engine::nrbf::Decode(written, second);
    if (!again.ok()) return std::string(name) + ": what was written does not read back: " + again.error;
    if (engine::nrbf::Encode(second, library) != written)
        return std::string(name) + ": writing what was read back gives other bytes";
    return {};
}

template <class... T>
std::string RoundTripAll(std::span<const uint8_t> bytes, const std::tuple<T...>*) {
    std::string fault;
    ((fault = fault.empty() ? RoundTrip<T>(bytes, T::RecordClassName) : fault), ...);
    return fault;
}

inline std::string CheckStream(std::span<const uint8_t> bytes) {
    std::string fault = RoundTripAll(bytes, static_cast<const StoredRecords*>(nullptr));
    if (!fault.empty()) return fault;
    fault = RoundTrip<FuzzAll>(bytes, "FuzzAll");
    if (fault.empty()) fault = RoundTrip<std::vector<int32_t>>(bytes, "List of Int32");
    if (fault.empty()) fault = RoundTrip<std::map<std::string, FuzzLeaf>>(bytes, "Dictionary of leaves");

    static const engine::nrbf::RecordRegistry registry = [] {
        engine::nrbf::RecordRegistry r;
        r.Register<FuzzAll>();
        r.Register<GeneticsValues>();
        r.Register<FuzzLeaf>();
        return r;
    }();
    std::any out;
    registry.Decode(bytes, out);
    return fault;
}

}  // namespace nrbf_fuzz
