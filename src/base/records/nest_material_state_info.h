#pragma once
// The saved state of one piece of nest material: which kind of material it shows. Saved as the
// item's state record, on this device only.

#include <cstdint>
#include <string>
#include <string_view>

struct NestMaterialStateInfo {
    static constexpr std::string_view RecordClassName = "NestMaterialItem+StateInfo";

    int32_t versionCode = 1;
    std::string unitID;

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("versionCode", versionCode);
        v.Field("unitID", unitID);
    }
};
