#pragma once
// An amoeba's exposure entries; saved per amoeba as exposureactive.dat (kinds now present) and
// exposureinactive.dat (kinds remembered after they left).

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/records/item_exposure_entry.h"
#include "engine/core/guid.h"

struct AmoebaExposureData {
    static constexpr std::string_view RecordClassName = "AmoebaExposure+AmoebaExposureData";

    int32_t versionCode = 1;
    engine::Guid amoebaGUID;
    std::vector<ItemExposureEntry> itemExposureEntries;

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("versionCode", versionCode);
        v.Field("amoebaGUID", amoebaGUID);
        v.Field("itemExposureEntries", itemExposureEntries);
    }
};
