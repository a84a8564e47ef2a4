/*
 * Supplies the random draws for a state row and linear lookups by key over the fixed table, where
 * an unknown key yields null or -1.
 */
#include "base/records/amoeba_state_table.h"

#include <algorithm>

#include "engine/core/random.h"

float AmoebaStateRow::RandomStartingValue() const {
    return engine::Random::Range(startingRangeA, startingRangeB);
}

float AmoebaStateRow::RandomOvershoot(float increaseFactor) const {
    // The factor lifts only the lower bound, to at most half the maximum: factor 0.5 with maximum
    // 0.1 draws from 0.025 to 0.1.
    return engine::Random::Range(std::clamp(increaseFactor, 0.0f, 1.0f) * maxOvershoot * 0.5f, maxOvershoot);
}

float AmoebaStateRow::RandomUndershoot(float increaseFactor) const {
    return engine::Random::Range(std::clamp(increaseFactor, 0.0f, 1.0f) * maxUndershoot * 0.5f,
                                 maxUndershoot);
}

const AmoebaStateRow* AmoebaStateTable::Find(std::string_view key) {
    for (const AmoebaStateRow& row : rows)
        if (row.key == key) return &row;
    return nullptr;
}

int AmoebaStateTable::IndexOf(std::string_view key) {
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].key == key) return static_cast<int>(i);
    return -1;
}
