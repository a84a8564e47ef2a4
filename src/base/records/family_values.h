#pragma once
// An amoeba's parents and its most recent child; saved per amoeba as family.dat.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/guid.h"

struct FamilyValues {
    static constexpr std::string_view RecordClassName = "AmoebaFamily+FamilyValues";

    int32_t versionCode = 1;
    std::vector<engine::Guid> parentGUIDs;
    std::vector<engine::Guid> childGUIDs;

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("versionCode", versionCode);
        v.Field("parentGUIDs", parentGUIDs);
        v.Field("childGUIDs", childGUIDs);
    }
};
