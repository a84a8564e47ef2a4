#include "base/geometry/curver.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/number_format.h"

namespace {

std::vector<engine::Vector3>& ScratchPoints() {
    static std::vector<engine::Vector3> points;
    return points;
}

// Far more samples than any line on screen needs; beyond it the request is taken as a mistake.
constexpr float kMostSamples = 1 << 20;

}  // namespace

void Curver::MakeSmoothCurve(const std::vector<engine::Vector3>& pointsToJoin, float smoothness,
                             std::vector<engine::Vector3>& curvedPoints) {
    curvedPoints.clear();
    const int m = static_cast<int>(pointsToJoin.size());
    const float wanted = static_cast<float>(m) * smoothness;
    if (!(wanted <= kMostSamples)) {
        engine::Log::Error("Curver: refused to sample " + std::to_string(m) + " points with smoothness " +
                           engine::FormatFloat(smoothness));
        return;
    }
    const int total = engine::RoundHalfToEven(wanted);
    if (total < 1) return;
    std::vector<engine::Vector3>& points = ScratchPoints();
    curvedPoints.reserve(static_cast<size_t>(total));
    for (int sample = 0; sample < total; ++sample) {
        const float t = total == 1 ? 0 : static_cast<float>(sample) / static_cast<float>(total - 1);
        // de Casteljau: fold the control points pairwise until one is left.
        points.assign(pointsToJoin.begin(), pointsToJoin.end());
        for (size_t r = points.size() - 1; r >= 1; --r) {
            for (size_t i = 0; i < r; ++i) points[i] = (1 - t) * points[i] + t * points[i + 1];
        }
        curvedPoints.push_back(points[0]);
    }
}
