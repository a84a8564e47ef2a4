#pragma once
// One portrait of an amoeba: its image file and, once uploaded, the backend's id for it.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/date_time.h"
#include "engine/core/guid.h"

struct SingleSnapshot {
    static constexpr std::string_view RecordClassName = "AmoebaSnapshots+SingleSnapshot";

    int32_t versionCode = 1;
    std::string uploadId;
    engine::Guid snapshotGUID;
    std::string originalFileName;
    engine::DateTime snapshotDate;

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("versionCode", versionCode);
        v.Field("uploadId", uploadId);
        v.Field("snapshotGUID", snapshotGUID);
        v.Field("originalFileName", originalFileName);
        v.Field("snapshotDate", snapshotDate);
    }
};
