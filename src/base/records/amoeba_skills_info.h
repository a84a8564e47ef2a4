#pragma once
// All skills of one amoeba by skill id; saved per amoeba as skills.dat.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "base/records/amoeba_skill_entry.h"

struct AmoebaSkillsInfo {
    static constexpr std::string_view RecordClassName = "AmoebaSkills+AmoebaSkillsInfo";

    int32_t versionCode = 1;
    std::map<std::string, AmoebaSkillEntry> skills;

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("versionCode", versionCode);
        v.Field("skills", skills);
    }
};
