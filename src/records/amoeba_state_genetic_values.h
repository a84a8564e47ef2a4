#pragma once
// The genetic entries of all ten states, keyed by state key ("moo", "hun", ...).

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "records/amoeba_state_genetic_entry.h"

struct AmoebaStateGeneticValues {
    static constexpr std::string_view RecordClassName = "AmoebaStateDynamics+AmoebaStateGeneticValues";

    int32_t versionCode = 1;
    std::map<std::string, AmoebaStateGeneticEntry> geneticEntries;

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("versionCode", versionCode);
        v.Field("geneticEntries", geneticEntries);
    }
};
