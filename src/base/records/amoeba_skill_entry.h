/*
 * Carries the numbers of one skill without computing any of them. VisitFields passes each member
 * under its name by mutable reference, so the same list works for a visitor that reads and for one
 * that fills the record.
 */
#pragma once
// How good an amoeba is at one activity: learning and forgetting parameters, practice so far and
// the level last computed.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/date_time.h"

struct AmoebaSkillEntry {
    static constexpr std::string_view RecordClassName = "AmoebaSkills+AmoebaSkillEntry";

    int32_t versionCode = 1;
    std::string id;
    bool isSimpleSkill = false;
    double forgetSeparation = 0;
    double forgetSessions = 0;
    double expertDuration = 0;
    double startingValue = 0;
    double learningFactor = 0;
    double forgetFactor = 0;
    double overshoot = 0;
    double totalExperience = 0;
    double forgetValue = 0;
    engine::DateTime lastExperience;
    engine::DateTime firstExperience;
    // Single precision, unlike the parameters above, so the visitor's Field must accept both float
    // and double.
    float currentValue = 0;

    // The level is visited along with the practice data, so a visitor can carry it over without
    // working it out again.
    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("versionCode", versionCode);
        v.Field("id", id);
        v.Field("isSimpleSkill", isSimpleSkill);
        v.Field("forgetSeparation", forgetSeparation);
        v.Field("forgetSessions", forgetSessions);
        v.Field("expertDuration", expertDuration);
        v.Field("startingValue", startingValue);
        v.Field("learningFactor", learningFactor);
        v.Field("forgetFactor", forgetFactor);
        v.Field("overshoot", overshoot);
        v.Field("totalExperience", totalExperience);
        v.Field("forgetValue", forgetValue);
        v.Field("lastExperience", lastExperience);
        v.Field("firstExperience", firstExperience);
        v.Field("currentValue", currentValue);
    }
};
