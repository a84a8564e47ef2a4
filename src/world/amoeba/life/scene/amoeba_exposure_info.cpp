#include "world/amoeba/life/scene/amoeba_exposure_info.h"

#include <cmath>

float ItemExposureInfo::CalculateContribution(float exposurePosition, float amoebaT, int numItems) const {
    auto at = [amoebaT](const FloatRange& range) { return range.ValueInRange(amoebaT, true); };
    auto series = [numItems](float k, float r) {
        // k * (1 + r + ... + r^(n-2)) beyond the first item.
        return -k + k * (1 - std::pow(r, static_cast<float>(numItems))) / (1 - r);
    };
    const float top =
        at(maxContribution) + series(at(additionalMaxContributionK), at(additionalMaxContributionR));
    const float bottom =
        at(minContribution) + series(at(additionalMinContributionK), at(additionalMinContributionR));
    return top + (bottom - top) * exposurePosition;
}

const std::vector<std::pair<std::string, ItemExposureInfo>>& AmoebaExposureInfo::itemExposureInfo() {
    static const std::vector<std::pair<std::string, ItemExposureInfo>> table = [] {
        using R = Range::FloatRange;
        auto row = [](R forward, R maxC, R minC, AmoebaStateDynamics::StateUnits weights) {
            ItemExposureInfo info;
            info.fullForwardDuration = forward;
            info.fullBackwardDuration = R(86400, 43200);
            info.maxContribution = maxC;
            info.minContribution = minC;
            info.additionalMaxContributionK = R(0.5f, 1);
            info.additionalMaxContributionR = R(0.65f, 0.75f);
            info.additionalMinContributionK = R(0.08f, 0.1f);
            info.additionalMinContributionR = R(0.65f, 0.75f);
            info.domainWeights = std::move(weights);
            return info;
        };
        const R twoToThreeDays(172800, 259200), threeToFourDays(259200, 345600);
        return std::vector<std::pair<std::string, ItemExposureInfo>>{
            {"item_redball", row(twoToThreeDays, R(0.3f, 0.5f), R(0.15f, 0.25f), {{"cur", 1}, {"phy", 1}})},
            {"item_zorkball", row(twoToThreeDays, R(0.6f, 0.8f), R(0.3f, 0.4f), {{"cur", 1}, {"phy", 1}})},
            {"item_pokerbag", row(twoToThreeDays, R(0.3f, 0.5f), R(0.15f, 0.25f), {{"cur", 1}, {"phy", 1}})},
            {"item_rotatinggate", row(twoToThreeDays, R(0.3f, 0.5f), R(0.15f, 0.25f), {{"cur", 1}})},
            {"item_rotatingcube",
             row(twoToThreeDays, R(0.3f, 0.5f), R(0.15f, 0.25f), {{"cur", 1}, {"phy", 1}})},
            {"item_book", row(threeToFourDays, R(1, 1.5f), R(0.5f, 0.75f),
                              {{"int", 1}, {"cur", 0.5f}, {"phy", 1}, {"cre", 0.5f}})},
            // The boombox's worn-off range falls to 0.1, below its lower end.
            {"item_boombox",
             row(threeToFourDays, R(1, 2), R(0.5f, 0.1f), {{"phy", 1}, {"fri", 0.5f}, {"cre", 1}})},
            {"item_phone", row(threeToFourDays, R(1, 2), R(0.5f, 1), {{"cur", 1}, {"fri", 1}})},
            {"item_piano",
             row(threeToFourDays, R(1.5f, 2.5f), R(0.75f, 1.25f), {{"int", 1}, {"cur", 0.5f}, {"cre", 1}})},
            {"item_drawingbook", row(threeToFourDays, R(1.5f, 3), R(0.75f, 1.5f), {{"cur", 1}, {"cre", 1}})},
            {"item_crayon", row(threeToFourDays, R(0.3f, 0.5f), R(0.15f, 0.25f), {{"cur", 1}, {"phy", 1}})},
            {"item_tv", row(threeToFourDays, R(1.5f, 2.5f), R(0.75f, 1.25f), {{"cur", 1}})},
            {"item_pachinko", row(threeToFourDays, R(1.5f, 2.5f), R(0.75f, 1.25f), {{"cur", 1}, {"phy", 1}})},
            {"item_pong",
             row(threeToFourDays, R(2, 2.5f), R(1, 1.75f), {{"cur", 1}, {"phy", 2}, {"fri", 1}})},
            {"item_poorobot", row(threeToFourDays, R(1.5f, 3.5f), R(0.75f, 1.75f), {{"cur", 1}, {"phy", 1}})},
        };
    }();
    return table;
}

const ItemExposureInfo* AmoebaExposureInfo::Find(std::string_view sku) {
    for (const auto& [key, info] : itemExposureInfo())
        if (key == sku) return &info;
    return nullptr;
}
