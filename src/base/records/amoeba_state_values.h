#pragma once
// An amoeba's ten state values by state key, its displayed size and when it was last active;
// saved per amoeba as states.dat. Also used as a plain weight vector over the states.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/date_time.h"
#include "engine/core/guid.h"

struct AmoebaStateValues {
    static constexpr std::string_view RecordClassName = "AmoebaStateDynamics+AmoebaStateValues";

    int32_t versionCode = 1;
    std::map<std::string, float> rawValues;
    float realWorldMass = 0;          // micrograms
    float realWorldLength = 0;        // micrometres
    engine::DateTime lastActiveTime;  // local time

    // Drops keys that name no state and stamps a last active time that was never set.
    void Sanitize();
    // A record holding a copy of the values, stamped now and sanitised (the GUID is not kept).
    static AmoebaStateValues FromValues(const std::map<std::string, float>& values,
                                        const engine::Guid& amoebaGUID);

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("versionCode", versionCode);
        v.Field("rawValues", rawValues);
        v.Field("realWorldMass", realWorldMass);
        v.Field("realWorldLength", realWorldLength);
        v.Field("lastActiveTime", lastActiveTime);
    }
};
