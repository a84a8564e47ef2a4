#pragma once
// How worn off one kind of toy is for an amoeba, for `count` items of that SKU.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/date_time.h"

struct ItemExposureEntry {
    static constexpr std::string_view RecordClassName = "AmoebaExposure+ItemExposureEntry";

    int32_t versionCode = 1;
    std::string sku;
    int32_t count = 0;
    engine::DateTime lastExposureTime;
    float exposurePosition = 0;  // 0 fresh, 1 fully worn off

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("versionCode", versionCode);
        v.Field("sku", sku);
        v.Field("count", count);
        v.Field("lastExposureTime", lastExposureTime);
        v.Field("exposurePosition", exposurePosition);
    }
};
