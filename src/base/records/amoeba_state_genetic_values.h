#pragma once
// The genetic entries of all ten states, keyed by state key ("moo", "hun", ...).

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "base/records/amoeba_state_genetic_entry.h"
#include "engine/core/guid.h"

struct GeneticsValues;

struct AmoebaStateGeneticValues {
    static constexpr std::string_view RecordClassName = "AmoebaStateDynamics+AmoebaStateGeneticValues";

    int32_t versionCode = 1;
    std::map<std::string, AmoebaStateGeneticEntry> geneticEntries;

    // A complete set for these genes (the GUID is not kept).
    static AmoebaStateGeneticValues Create(const GeneticsValues& geneticsValues,
                                           const engine::Guid& amoebaGUID);
    // Draws the entries of states that have none, with the couplings to friendliness, size and
    // curiosity, holds hunger's undershoot at 0.25 and clamps sensitivities into 0..1 (logged).
    // True when anything changed.
    bool RandomizeMissingValues(const GeneticsValues& geneticsValues);

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("versionCode", versionCode);
        v.Field("geneticEntries", geneticEntries);
    }
};
