/*
 * Cleans loaded state values by dropping entries whose key is not among the ten known ones and
 * replacing a zero last active time with the current time.
 */
#include "records/amoeba_state_values.h"

#include <algorithm>
#include <array>

namespace {
constexpr std::array<std::string_view, 10> kStateKeys = {"moo", "hun", "str", "bor", "int",
                                                         "cur", "phy", "fri", "cre", "drt"};
}

void AmoebaStateValues::Sanitize() {
    std::erase_if(rawValues, [](const auto& entry) {
        return std::find(kStateKeys.begin(), kStateKeys.end(), entry.first) == kStateKeys.end();
    });
    if (lastActiveTime.Ticks() == 0) lastActiveTime = engine::DateTime::Now();
}
