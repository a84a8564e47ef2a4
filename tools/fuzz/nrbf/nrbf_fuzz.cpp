// libFuzzer entry: any bytes, read as each record type the game knows; nothing may crash, hang or
// allocate past the reader's limits.

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/storage/nrbf.h"
#include "engine/storage/record_registry.h"
#include "fuzz_records.h"

namespace {

template <class T>
void ReadAs(std::span<const uint8_t> bytes) {
    T record{};
    engine::nrbf::Decode(bytes, record);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    ReadAs<FuzzAll>(bytes);
    ReadAs<GeneticsValues>(bytes);
    ReadAs<CombinedAmoebaSphereState>(bytes);
    ReadAs<AmoebaSkillsInfo>(bytes);
    ReadAs<SnapshotsData>(bytes);
    ReadAs<AmoebaExposureData>(bytes);
    ReadAs<StructureValues>(bytes);
    ReadAs<std::vector<int32_t>>(bytes);
    ReadAs<std::map<std::string, FuzzLeaf>>(bytes);

    static const engine::nrbf::RecordRegistry registry = [] {
        engine::nrbf::RecordRegistry r;
        r.Register<FuzzAll>();
        r.Register<GeneticsValues>();
        r.Register<FuzzLeaf>();
        return r;
    }();
    std::any out;
    registry.Decode(bytes, out);
    return 0;
}
