/*
 * Turns an amoeba's genes into a closed, measured polyline and hands out evenly spaced points
 * along it. CreateStructure runs the pipeline: the cleaned genes become Bezier points, these are
 * sampled into bodyBezierPathPoints, and each sample then learns its distance and direction to the
 * next. The order matters, since every stage reads what the one before it stored in the object.
 * CalculateSpherePositions only reads that result, so the structure has to be built first. The
 * debug markers are separate from this and are tracked in pathSpheres until ClearAllObjects
 * destroys them.
 */
#include "world/amoeba/body/amoeba_structure.h"

#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/templates.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

namespace {

// The smallest positive float, not the usual machine epsilon: comparing with >= against it amounts
// to asking for more than zero.
constexpr float floatEpsilon = std::numeric_limits<float>::denorm_min();

engine::Vector3 Normalised(const engine::Vector3& v) {
    float length = glm::length(v);
    return length > 0 ? v / length : engine::Vector3(0.0f);
}

}  // namespace

// BuildBezierPoints divides by the ratio and turns the result into an int, so zero, negative,
// infinite and NaN values must be replaced before they get there.
float AmoebaStructure::SafeAspectRatio(float aspectRatio) {
    if (!std::isfinite(aspectRatio) || aspectRatio <= 0) return defaultBodyAspectRatio;
    return aspectRatio;
}

// Zero switches the gene's effect off, whereas a NaN would spread through the handles into every
// later length.
float AmoebaStructure::SafeGene(float gene) {
    return std::isfinite(gene) ? gene : 0.0f;
}

void AmoebaStructure::CreateStructure() {
    // SampleOutline only appends, so without this a rebuild would add the new outline behind the
    // old one.
    bodyBezierPathPoints.clear();
    CreateBodyBezierPath();
}

void AmoebaStructure::CreateBodyBezierPath() {
    GeneticsValues fallback;
    const GeneticsValues& genes = genetics ? *genetics : fallback;
    if (!genetics) engine::Log::Error("The body outline was built without genes; using the defaults");
    BuildBezierPoints(SafeAspectRatio(genes.bodyAspectRatio), SafeGene(genes.headPointiness),
                      SafeGene(genes.tailPointiness), SafeGene(genes.undulationFactor));
    SampleOutline();
    MeasureOutline();
}

void AmoebaStructure::BuildBezierPoints(float aspectRatio, float headPointiness, float tailPointiness,
                                        float undulation) {
    // Half the body's width, as the length is 1. A ratio of 10 gives e = 0.05 and, below, a
    // straight side of f = 0.9.
    const float e = (1.0f / aspectRatio) * 0.5f;
    float f = 1.0f - 2.0f * e;
    // This works out as (ratio - 1) / 3 rounded: ratio 10 gives n = 3, so each side is cut into n
    // + 1 = 4 pieces of 0.225 and the outline has 2 * 3 + 8 = 14 points.
    int n = int(std::nearbyint(f / e / 6.0f));  // halves to even
    if (n < 0) n = 0;
    if (n > maxSidePoints) n = maxSidePoints;
    f = f / float(n + 1);
    // False for ratios of 1 or less, where nothing straight is left between the rounded ends.
    const bool straightSides = f >= floatEpsilon;
    const float ke = kappa * e;

    auto& points = structureRawValues.bodyBezierPoints;
    points.assign(size_t(straightSides ? 2 * n + 8 : 2 * n + 6), BezierPoint());
    size_t count = 0;
    auto put = [&](engine::Vector3 vertex, engine::Vector3 handle) {
        if (count < points.size()) points[count] = BezierPoint(vertex, handle);
        // Counts even when the write was skipped, so that the check after the last point can
        // report the true number.
        ++count;
    };
    // Without straight sides (a round body) the two corners of a side are one point.
    put({0.5f, 0, 0}, {0, -ke, 0});
    put({0.5f - e, -e, 0}, {-ke, 0, 0});
    if (straightSides) {
        for (int k = 1; k <= n; ++k) put({0.5f - e - float(k) * f, -e, 0}, {-f / 2, 0, 0});
        put({e - 0.5f, -e, 0}, {-ke, 0, 0});
    }
    // The tail tip is stored twice, as is the head tip at the two ends of the list, so each side
    // of a tip has its own handle and the outline can form a corner there.
    put({-0.5f, 0, 0}, {0, ke, 0});
    put({-0.5f, 0, 0}, {0, ke, 0});
    put({e - 0.5f, e, 0}, {ke, 0, 0});
    if (straightSides) {
        for (int k = 1; k <= n; ++k) put({e - 0.5f + float(k) * f, e, 0}, {f / 2, 0, 0});
        put({0.5f - e, e, 0}, {ke, 0, 0});
    }
    put({0.5f, 0, 0}, {0, -ke, 0});
    if (count != points.size())
        engine::Log::Info("ERROR: Did not create enough points for the bezier curve! Added " +
                          std::to_string(count) + " points, expecting " + std::to_string(points.size()) +
                          " points.");

    // The tips: head first and last, tail in the middle.
    const size_t head1 = 0, head2 = points.size() - 1;
    const size_t tail1 = points.size() / 2 - 1, tail2 = points.size() / 2;
    // A handle is added to its point on the way out and subtracted on the way in, hence the
    // opposite signs on the two copies: both control points move towards the body's middle. With e
    // = 0.25 and pointiness 1 they move by 0.125.
    points[head1].handle.x -= e * headPointiness * 0.5f;
    points[head2].handle.x += e * headPointiness * 0.5f;
    points[tail1].handle.x -= e * tailPointiness * 0.5f;
    points[tail2].handle.x += e * tailPointiness * 0.5f;

    auto isTip = [&](size_t i) { return i == head1 || i == head2 || i == tail1 || i == tail2; };
    const size_t count2 = points.size();
    auto& random = engine::Random::Shared();
    for (size_t i = 0; i < count2; ++i) {
        // Tips stay put, since moving the two copies apart would open a gap between them.
        if (isTip(i)) continue;
        const engine::Vector3 prev = points[(i + count2 - 1) % count2].vertex;
        const engine::Vector3 next = points[(i + 1) % count2].vertex;
        const engine::Vector3 along = next - prev;
        const engine::Vector3 normal = Normalised(engine::Vector3(-along.y, along.x, 0));
        // Both deviation constants are 0, so the range has no width and the points stay where they
        // are whatever the undulation gene says.
        const float shift = random.Range(-e * undulationPositionDeviation, e * undulationPositionDeviation);
        points[i].vertex = points[i].vertex + normal * (undulation * shift);
        const float handleShift = random.Range(-e * undulationHandleDeviation, e * undulationHandleDeviation);
        points[i].handle.y += undulation * handleShift;
    }
    for (size_t i = 0; i < count2; ++i) {
        if (isTip(i)) continue;
        const engine::Vector3 vertex = points[i].vertex;
        const float lPrev = glm::length(vertex - engine::Vector3(points[(i + count2 - 1) % count2].vertex));
        const float lNext = glm::length(engine::Vector3(points[(i + 1) % count2].vertex) - vertex);
        // Capping a handle at half the way to the nearer neighbour keeps the control points of one
        // segment from passing each other. At ratio 1.2 the corner handles of about 0.23 are cut
        // to 0.083, half of the 0.167 long side.
        const float limit = std::min(lPrev * 0.5f, lNext * 0.5f);
        const engine::Vector3 handle = points[i].handle;
        const float h = glm::length(handle);
        if (h > 0 && h > limit) points[i].handle = handle * (limit / h);
    }
}

void AmoebaStructure::SampleOutline() {
    const auto& points = structureRawValues.bodyBezierPoints;
    const size_t count = points.size();
    for (size_t i = 0; i < count; ++i) {
        const engine::Vector3 p0 = points[i].vertex;
        const engine::Vector3 p3 = points[(i + 1) % count].vertex;
        const engine::Vector3 d = p3 - p0;
        // Skips the empty segments between the two copies of a tip, including the wrap from last
        // point to first. The squared length is compared, so points closer than about 0.00035
        // count as one.
        if (glm::dot(d, d) < std::numeric_limits<float>::epsilon()) continue;
        const engine::Vector3 p1 = p0 + engine::Vector3(points[i].handle);
        const engine::Vector3 p2 = p3 - engine::Vector3(points[(i + 1) % count].handle);
        // t runs over 0, 0.2, 0.4, 0.6 and 0.8; the end point is left to the next segment, which
        // avoids duplicates. An outline of 8 points has 6 real segments and so 30 samples.
        for (int k = 0; k < samplesPerSegment; ++k) {
            const float t = float(k) / float(samplesPerSegment);
            const float u = 1 - t;
            bodyBezierPathPoints.emplace_back(u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 +
                                              t * t * t * p3);
        }
    }
}

void AmoebaStructure::MeasureOutline() {
    totalBodyBezierPathPointsLength = 0;
    const size_t count = bodyBezierPathPoints.size();
    for (size_t i = 0; i < count; ++i) {
        BodyPoint& point = bodyBezierPathPoints[i];
        // The modulo joins the last sample to the first, so the total covers the whole loop.
        const engine::Vector3 toNext = bodyBezierPathPoints[(i + 1) % count].vertex - point.vertex;
        point.distanceToNext = glm::length(toNext);
        if (point.distanceToNext > 0) {
            point.unitVectorToNext = toNext / point.distanceToNext;
            totalBodyBezierPathPointsLength += point.distanceToNext;
        } else {
            point.unitVectorToNext = engine::Vector3(0.0f);
        }
    }
}

void AmoebaStructure::CalculateSpherePositions(std::vector<engine::Vector3>& spherePositions,
                                               int numPositions) const {
    spherePositions.clear();
    if (numPositions <= 0) return;
    if (numPositions == 1) {
        spherePositions.emplace_back(0.0f);
        return;
    }
    if (bodyBezierPathPoints.empty()) {
        engine::Log::Error("Sphere positions asked of a body outline that has not been built");
        // Keeps the promised number of entries, so a caller indexing by sphere stays in range.
        spherePositions.assign(size_t(numPositions), engine::Vector3(0.0f));
        return;
    }
    // Dividing by the count, not count - 1, suits a closed loop: 4 positions on a length of 2 lie
    // at 0, 0.5, 1 and 1.5, and none repeats the head tip.
    const float step = totalBodyBezierPathPointsLength / float(numPositions);
    // s is the distance at which the next position is due, b the distance at which the current
    // sample begins.
    float s = 0, b = 0;
    size_t sample = 0;
    while (int(spherePositions.size()) < numPositions) {
        if (sample >= bodyBezierPathPoints.size()) {
            // Rounding left the last target a hair beyond the outline's end: it lies at the end,
            // which is where the outline began.
            spherePositions.push_back(bodyBezierPathPoints.front().vertex);
            continue;
        }
        const BodyPoint& point = bodyBezierPathPoints[sample];
        const float c = b + point.distanceToNext;
        // The sample is not advanced after a hit, because a long piece may hold several positions.
        // Each pass either adds a position or moves on a sample, so the loop ends.
        if (point.distanceToNext > 0 && s <= c) {
            spherePositions.push_back(point.vertex + point.unitVectorToNext * (s - b));
            s += step;
        } else {
            ++sample;
            b = c;
        }
    }
}

void AmoebaStructure::ClearAllObjects() {
    for (auto& marker : pathSpheres)
        if (auto* go = marker.get()) engine::Destroy(*go);
    pathSpheres.clear();
}

// Markers are added to those already listed; ClearAllObjects has to run first if the old ones
// should go.
void AmoebaStructure::CreateDebugSpheres(engine::GameObject& owner, const std::string& markerTemplate) {
    for (const BodyPoint& point : bodyBezierPathPoints) {
        engine::GameObject* marker = engine::Templates::Instantiate(markerTemplate, &owner.transform());
        if (!marker) return;
        marker->transform().setLocalPosition(point.vertex * 10.0f);
        if (auto* renderer = marker->GetComponent<engine::MeshRenderer>()) {
            if (engine::Material* material = renderer->material()) {
                material->setColor(engine::Color(1, 1, 1, 1));
                material->SetColor("_EmissionColor", engine::Color(1, 1, 1, 1));
            }
        }
        pathSpheres.emplace_back(marker);
    }
}
