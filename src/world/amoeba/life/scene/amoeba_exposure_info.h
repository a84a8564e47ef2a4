#pragma once
// How each kind of toy stimulates an amoeba: the table by SKU. Ranges are read at the amoeba's
// position T (0..1) for the row's domain weights. The world's own items have their rows here; a
// toy of a higher layer adds its row with its other registrations at program start.

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/geometry/float_range.h"
#include "world/amoeba/life/amoeba_state_dynamics.h"

struct ItemExposureInfo {
    using FloatRange = Range::FloatRange;

    FloatRange fullForwardDuration;
    FloatRange fullBackwardDuration;
    FloatRange maxContribution;
    FloatRange minContribution;
    FloatRange additionalMaxContributionK;
    FloatRange additionalMaxContributionR;
    FloatRange additionalMinContributionK;
    FloatRange additionalMinContributionR;
    AmoebaStateDynamics::StateUnits domainWeights;

    // top + (bottom - top) * position for n items, every range read at T clamped.
    float CalculateContribution(float exposurePosition, float amoebaT, int numItems) const;

    // A toy's row: its own forward duration, contributions and weights, and the backward duration
    // and the additional items' terms that every toy shares.
    static ItemExposureInfo Toy(FloatRange fullForwardDuration, FloatRange maxContribution,
                                FloatRange minContribution, AmoebaStateDynamics::StateUnits domainWeights);
    static const FloatRange twoToThreeDays;
    static const FloatRange threeToFourDays;
};

class AmoebaExposureInfo {
public:
    static constexpr double day = 86400.0;

    // The rows in table order: the world's, then the registered ones in their order.
    static const std::vector<std::pair<std::string, ItemExposureInfo>>& itemExposureInfo();
    // The row of a SKU, or null.
    static const ItemExposureInfo* Find(std::string_view sku);
    // Adds the row of a SKU, or replaces the one it has.
    static void Register(std::string sku, ItemExposureInfo info);
    // The world's rows only (tests).
    static void Reset();
};
