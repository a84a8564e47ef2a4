#pragma once
// One state's genetic set point and how far and how readily the state may move around it; kept
// inside the genetics record, keyed by the state's key.

#include <cstdint>
#include <string>
#include <string_view>

struct AmoebaStateRow;

struct AmoebaStateGeneticEntry {
    static constexpr std::string_view RecordClassName = "AmoebaStateDynamics+AmoebaStateGeneticEntry";

    int32_t versionCode = 1;
    std::string state;  // saved empty: the map key names the state
    float geneticValue = 0;
    float overshoot = 0;
    float undershoot = 0;
    float positiveSensitivity = 0;
    float negativeSensitivity = 0;

    // A fresh draw for the state of that row: set point, over- and undershoot, sensitivities
    // (swapped for a negative state).
    void RandomizeValues(const AmoebaStateRow& stateInfo);

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("versionCode", versionCode);
        v.Field("state", state);
        v.Field("geneticValue", geneticValue);
        v.Field("overshoot", overshoot);
        v.Field("undershoot", undershoot);
        v.Field("positiveSensitivity", positiveSensitivity);
        v.Field("negativeSensitivity", negativeSensitivity);
    }
};
