/*
 * Holds the table of toy rows and works out how much a group of toys contributes. A contribution
 * runs in a straight line from the fresh value to the worn one, each raised by a shrinking share
 * for additional toys. Lookups, registrations and resets share one table that is built with the
 * world's rows on first use.
 */
#include "world/amoeba/life/scene/amoeba_exposure_info.h"

#include <cmath>

float ItemExposureInfo::CalculateContribution(float exposurePosition, float amoebaT, int numItems) const {
    auto at = [amoebaT](const FloatRange& range) { return range.ValueInRange(amoebaT, true); };
    // One toy gives -k + k = 0, two give k * r: with k = 0.5 and r = 0.65 that is 0.325. The value
    // r must not be 1, which would divide by zero.
    auto series = [numItems](float k, float r) {
        // k * (1 + r + ... + r^(n-2)) beyond the first item.
        return -k + k * (1 - std::pow(r, static_cast<float>(numItems))) / (1 - r);
    };
    const float top =
        at(maxContribution) + series(at(additionalMaxContributionK), at(additionalMaxContributionR));
    const float bottom =
        at(minContribution) + series(at(additionalMinContributionK), at(additionalMinContributionR));
    // With a fresh value of 0.6 and a worn one of 0.3, position 0.5 gives 0.45.
    return top + (bottom - top) * exposurePosition;
}

const Range::FloatRange ItemExposureInfo::twoToThreeDays(172800, 259200);
const Range::FloatRange ItemExposureInfo::threeToFourDays(259200, 345600);

ItemExposureInfo ItemExposureInfo::Toy(FloatRange fullForwardDuration, FloatRange maxContribution,
                                       FloatRange minContribution,
                                       AmoebaStateDynamics::StateUnits domainWeights) {
    ItemExposureInfo info;
    info.fullForwardDuration = fullForwardDuration;
    // The first number is the larger: regaining freshness takes less time as T rises.
    info.fullBackwardDuration = FloatRange(86400, 43200);
    info.maxContribution = maxContribution;
    info.minContribution = minContribution;
    info.additionalMaxContributionK = FloatRange(0.5f, 1);
    info.additionalMaxContributionR = FloatRange(0.65f, 0.75f);
    info.additionalMinContributionK = FloatRange(0.08f, 0.1f);
    info.additionalMinContributionR = FloatRange(0.65f, 0.75f);
    info.domainWeights = std::move(domainWeights);
    return info;
}

namespace {

using Table = std::vector<std::pair<std::string, ItemExposureInfo>>;

// The world's own items: the balls and the poo robot.
Table WorldRows() {
    using R = Range::FloatRange;
    const R twoToThreeDays = ItemExposureInfo::twoToThreeDays,
            threeToFourDays = ItemExposureInfo::threeToFourDays;
    return Table{
        {"item_redball",
         ItemExposureInfo::Toy(twoToThreeDays, R(0.3f, 0.5f), R(0.15f, 0.25f), {{"cur", 1}, {"phy", 1}})},
        {"item_zorkball",
         ItemExposureInfo::Toy(twoToThreeDays, R(0.6f, 0.8f), R(0.3f, 0.4f), {{"cur", 1}, {"phy", 1}})},
        {"item_poorobot",
         ItemExposureInfo::Toy(threeToFourDays, R(1.5f, 3.5f), R(0.75f, 1.75f), {{"cur", 1}, {"phy", 1}})},
    };
}

Table& MutableTable() {
    static Table table = WorldRows();
    return table;
}

}  // namespace

const std::vector<std::pair<std::string, ItemExposureInfo>>& AmoebaExposureInfo::itemExposureInfo() {
    return MutableTable();
}

// The pointer leads into the table's vector. Registering a new SKU may move the rows and Reset
// replaces them, so look it up again rather than keep it.
const ItemExposureInfo* AmoebaExposureInfo::Find(std::string_view sku) {
    for (const auto& [key, info] : itemExposureInfo())
        if (key == sku) return &info;
    return nullptr;
}

void AmoebaExposureInfo::Register(std::string sku, ItemExposureInfo info) {
    // A replaced row keeps its place, so the table order does not change and a SKU has one row at
    // most.
    for (auto& [key, row] : MutableTable())
        if (key == sku) {
            row = std::move(info);
            return;
        }
    MutableTable().emplace_back(std::move(sku), std::move(info));
}

void AmoebaExposureInfo::Reset() {
    MutableTable() = WorldRows();
}
