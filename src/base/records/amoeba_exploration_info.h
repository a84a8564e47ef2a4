#pragma once
// The placed items an amoeba has already explored, by the GUIDs of their owned instances, in the
// order first explored; saved per amoeba as exploration.dat.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/guid.h"

struct AmoebaExplorationInfo {
    static constexpr std::string_view RecordClassName = "AmoebaMaker+AmoebaExplorationInfo";

    int32_t versionCode = 1;
    std::vector<engine::Guid> exploredItems;

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("versionCode", versionCode);
        v.Field("exploredItems", exploredItems);
    }
};
