#pragma once
// The whack-a-mole boards' record for the account ("userinfo"/"whackamole.dat"): the best score
// ever reached on any board and the local time it was reached. The board never sets the
// versionCode, which stays 0.

#include <cstdint>
#include <string_view>

#include "engine/core/date_time.h"

struct WhackAMoleData {
    static constexpr std::string_view RecordClassName = "WhackAMoleItem+WhackAMoleData";

    int32_t versionCode = 0;
    int32_t record = 0;
    engine::DateTime recordDate;

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("versionCode", versionCode);
        v.Field("record", record);
        v.Field("recordDate", recordDate);
    }
};
