#pragma once
// One inner anchor as saved: its placement relative to the amoeba's root and its creation date.

#include <cstdint>
#include <string_view>

#include "base/geometry/float3.h"
#include "base/geometry/float4.h"
#include "engine/core/date_time.h"

struct AmoebaAnchorState {
    static constexpr std::string_view RecordClassName = "AmoebaFile+AmoebaAnchorState";

    int32_t versionCode = 1;
    Float3 position;
    Float4 rotation;  // quaternion x, y, z, w
    Float3 scale;
    engine::DateTime creationDate;

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("versionCode", versionCode);
        v.Field("position", position);
        v.Field("rotation", rotation);
        v.Field("scale", scale);
        v.Field("creationDate", creationDate);
    }
};
