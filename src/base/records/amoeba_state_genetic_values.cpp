/*
 * Draws an amoeba's genetic entries in two passes: first an independent draw for each state
 * without an entry, then a redraw of mood, hunger and boredom values that depend on other states
 * or on size. Existing entries keep their values except for hunger's undershoot and sensitivities
 * outside the range. Create starts from an empty set, and GeneticsValues::Sanitize calls it when
 * the genes hold no set at all.
 */
#include "base/records/amoeba_state_genetic_values.h"

#include <algorithm>
#include <utility>

#include "base/records/amoeba_state_table.h"
#include "base/records/genetics_values.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace {

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

void AmoebaStateGeneticEntry::RandomizeValues(const AmoebaStateRow& stateInfo) {
    geneticValue = stateInfo.RandomStartingValue();
    overshoot = stateInfo.RandomOvershoot(0);
    undershoot = stateInfo.RandomUndershoot(0);
    positiveSensitivity = engine::Random::Range(stateInfo.minPositiveSensitivity, 1.0f);
    negativeSensitivity = engine::Random::Range(stateInfo.minNegativeSensitivity, 1.0f);
    // For a negative state the row's minPositiveSensitivity thereby bounds the stored
    // negativeSensitivity, and the other way round.
    if (!stateInfo.isPositiveState) std::swap(positiveSensitivity, negativeSensitivity);
}

AmoebaStateGeneticValues AmoebaStateGeneticValues::Create(const GeneticsValues& geneticsValues,
                                                          const engine::Guid& /*amoebaGUID*/) {
    AmoebaStateGeneticValues values;
    values.RandomizeMissingValues(geneticsValues);
    return values;
}

bool AmoebaStateGeneticValues::RandomizeMissingValues(const GeneticsValues& geneticsValues) {
    bool changed = false;
    // Remember which coupled states are new, so that the redraws below leave entries that were
    // already there untouched.
    bool addedMood = false, addedHunger = false, addedBoredom = false;
    for (const AmoebaStateRow& row : AmoebaStateTable::rows) {
        std::string key(row.key);
        if (geneticEntries.contains(key)) continue;
        AmoebaStateGeneticEntry entry;
        entry.versionCode = 1;
        entry.RandomizeValues(row);
        geneticEntries[key] = entry;
        changed = true;
        addedMood |= row.key == "moo";
        addedHunger |= row.key == "hun";
        addedBoredom |= row.key == "bor";
    }

    // Maps a scale of 0.8 or less to 0 and 1.25 or more to 1; 1.025 gives 0.225 / 0.45 = 0.5.
    const float sizeFactor = Clamp01((geneticsValues.relativeSphereScale - 0.8f) / 0.45f);
    // The lookup would insert a blank entry for an absent key, so it may run only after the loop
    // above has filled in every state.
    auto setPoint = [this](const char* key) { return geneticEntries[key].geneticValue; };

    if (addedMood) {
        const AmoebaStateRow& mood = *AmoebaStateTable::Find("moo");
        const float r = setPoint("fri");
        const float m = mood.minPositiveSensitivity;
        AmoebaStateGeneticEntry& entry = geneticEntries["moo"];
        // Friendliness raises the lower bound: with m = 0.6 and r = 0.5 both sensitivities come
        // from 0.8 to 1, and with r = 1 both are 1.
        entry.positiveSensitivity = engine::Random::Range(m + r * (1 - m), 1.0f);
        entry.negativeSensitivity = engine::Random::Range(m + r * (1 - m), 1.0f);
        entry.overshoot = mood.RandomOvershoot(Clamp01(r));
    }
    if (addedHunger) {
        const AmoebaStateRow& hunger = *AmoebaStateTable::Find("hun");
        const float m = hunger.minPositiveSensitivity;
        AmoebaStateGeneticEntry& entry = geneticEntries["hun"];
        // Size works in opposite directions: at factor 0 the positive sensitivity is 1 and the
        // negative one starts at 0.6; at factor 1 the positive one starts at 0.4 and the negative
        // one is 1.
        entry.positiveSensitivity = engine::Random::Range(1 - sizeFactor * m, 1.0f);
        entry.negativeSensitivity = engine::Random::Range(m + sizeFactor * (1 - m), 1.0f);
        entry.undershoot = hunger.RandomUndershoot(sizeFactor);
    }
    // Hunger may always fall to -0.25.
    if (AmoebaStateGeneticEntry& hunger = geneticEntries["hun"];
        hunger.undershoot != AmoebaStateTable::maxHungerUndershoot) {
        hunger.undershoot = AmoebaStateTable::maxHungerUndershoot;
        changed = true;
    }
    if (addedBoredom) {
        const AmoebaStateRow& boredom = *AmoebaStateTable::Find("bor");
        // The mean of two set points: 0.2 and 0.8 give c = 0.5, so the positive sensitivity starts
        // at 0.8 and the negative one at 0.7.
        const float c = (setPoint("cur") + setPoint("cre")) / 2;
        const float m = boredom.minPositiveSensitivity;
        AmoebaStateGeneticEntry& entry = geneticEntries["bor"];
        entry.positiveSensitivity = engine::Random::Range(m + c * (1 - m), 1.0f);
        entry.negativeSensitivity = engine::Random::Range(1 - c * m, 1.0f);
        entry.undershoot = boredom.RandomUndershoot(c);
    }
    // Runs over older entries too, and reports a change only when a value really lay outside.
    for (const AmoebaStateRow& row : AmoebaStateTable::rows) {
        AmoebaStateGeneticEntry& entry = geneticEntries[std::string(row.key)];
        const bool outside = entry.positiveSensitivity < 0 || entry.positiveSensitivity > 1 ||
                             entry.negativeSensitivity < 0 || entry.negativeSensitivity > 1;
        if (!outside) continue;
        entry.positiveSensitivity = Clamp01(entry.positiveSensitivity);
        entry.negativeSensitivity = Clamp01(entry.negativeSensitivity);
        changed = true;
        engine::Log::Info("Changed: " + std::string(row.key));
    }
    return changed;
}

void GeneticsValues::Sanitize(const engine::Guid& amoebaGUID) {
    if (!amoebaStateValues) amoebaStateValues = AmoebaStateGeneticValues::Create(*this, amoebaGUID);
}
