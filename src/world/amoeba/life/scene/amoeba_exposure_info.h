#pragma once
// How each kind of toy stimulates an amoeba: the fixed table by SKU. Ranges are read at the
// amoeba's position T (0..1) for the row's domain weights.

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
};

class AmoebaExposureInfo {
public:
    static constexpr double day = 86400.0;

    // The rows in table order.
    static const std::vector<std::pair<std::string, ItemExposureInfo>>& itemExposureInfo();
    // The row of a SKU, or null.
    static const ItemExposureInfo* Find(std::string_view sku);
};
