#pragma once
// The record of the tutorial hints: the ones the player has completed and the ones that must be
// shown at the next chance; saved per account as userinfo/tutorials.dat.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/date_time.h"

struct TutorialsInfo {
    static constexpr std::string_view RecordClassName = "TutorialManager+TutorialsInfo";

    int32_t versionCode = 1;
    std::vector<std::string> complete;
    std::vector<std::string> requiresDisplay;
    engine::DateTime setupDate = engine::DateTime::Now();  // local

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("versionCode", versionCode);
        v.Field("complete", complete);
        v.Field("requiresDisplay", requiresDisplay);
        v.Field("setupDate", setupDate);
    }
};
