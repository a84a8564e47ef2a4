/*
 * Formats one parameter set as a single line of labelled values, coins before probabilities. The
 * isValid flag is left out, so an invalid set prints like any other.
 */
#include "base/records/alien_settings.h"

#include "engine/core/number_format.h"

std::string AlienParameters::ToString() const {
    return "awardCoinsAverage: " + std::to_string(awardCoinsAverage) +
           ", awardCoinsMin: " + std::to_string(awardCoinsMin) +
           ", awardCoinsMax: " + std::to_string(awardCoinsMax) +
           ", awardCoinsStdDev: " + engine::FormatFloat(awardCoinsStdDev) +
           ", awardItemProbability: " + engine::FormatFloat(awardItemProbability) +
           ", awardFoodProbability: " + engine::FormatFloat(awardFoodProbability);
}
