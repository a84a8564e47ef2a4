#pragma once
// An amoeba's portraits, oldest first; saved per amoeba as amoebasnapshots.dat.

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/records/single_snapshot.h"
#include "engine/core/guid.h"

struct SnapshotsData {
    static constexpr std::string_view RecordClassName = "AmoebaSnapshots+SnapshotsData";

    int32_t versionCode = 1;
    engine::Guid amoebaGUID;
    std::vector<SingleSnapshot> snapshots;
    int32_t uploadCount = 0;  // uploads under way; not saved
    // The upload-complete listeners of the uploads under way, one each; not saved.
    std::vector<int> uploadListeners;

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("versionCode", versionCode);
        v.Field("amoebaGUID", amoebaGUID);
        v.Field("snapshots", snapshots);
    }
};
