/*
 * Builds and tidies state value records; states missing from the input stay missing, since tidying
 * only removes keys.
 */
#include "base/records/amoeba_state_values.h"

#include <algorithm>

#include "base/records/amoeba_state_table.h"

void AmoebaStateValues::Sanitize() {
    std::erase_if(rawValues,
                  [](const auto& entry) { return AmoebaStateTable::Find(entry.first) == nullptr; });
    if (lastActiveTime.Ticks() == 0) lastActiveTime = engine::DateTime::Now();
}

AmoebaStateValues AmoebaStateValues::FromValues(const std::map<std::string, float>& values,
                                                const engine::Guid& /*amoebaGUID*/) {
    AmoebaStateValues record;
    record.rawValues = values;
    // Stamped before Sanitize, which then finds a time set and only has unknown keys to drop.
    record.lastActiveTime = engine::DateTime::Now();
    record.Sanitize();
    return record;
}
