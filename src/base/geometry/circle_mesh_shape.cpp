/*
 * Builds the flat fan as plain vertex, normal, uv and index arrays, and works out how to scale and
 * place it over a collider. Both functions keep no state; they log an error and return an empty
 * optional for unusable input, so callers must test the result first.
 */
#include "base/geometry/circle_mesh_shape.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/number_format.h"

namespace {

constexpr float kPi = 3.1415927f;
// A million rim vertices is far past any visible disc; a smaller increment is a template mistake.
constexpr float kMostRimVertices = 1e6f;

}  // namespace

std::optional<CircleMeshShape::Disc> CircleMeshShape::CreateDisc(float angleIncrement, float radius,
                                                                 float z) {
    // The negated comparisons also reject NaN, and testing the sign first keeps 0 out of the
    // division.
    if (!(angleIncrement > 0) || !(360 / angleIncrement <= kMostRimVertices)) {
        engine::Log::Error("CircleMesh: angleIncrement " + engine::FormatFloat(angleIncrement) +
                           " gives no vertex count; no disc made");
        return std::nullopt;
    }
    // Truncation can leave a wider last wedge: 50 degrees gives 7 rim vertices, the last at 300,
    // so the closing triangle spans 60.
    const int n = static_cast<int>(360 / angleIncrement);
    Disc disc;
    disc.vertices.reserve(static_cast<size_t>(n) + 1);
    disc.vertices.emplace_back(0, 0, z);
    disc.uv.emplace_back(0.5f, 0.5f);
    for (int i = 0; i < n; ++i) {
        const float theta = static_cast<float>(i) * angleIncrement * kPi / 180;
        const float x = std::cos(theta) * radius;
        const float y = std::sin(theta) * radius;
        disc.vertices.emplace_back(x, y, z);
        // The image's v axis runs opposite to y.
        disc.uv.emplace_back(x + 0.5f, 0.5f - y);
    }
    disc.normals.assign(disc.vertices.size(), engine::Vector3(0, 0, -1));
    disc.triangles.reserve(3 * static_cast<size_t>(n));
    for (int j = 0; j < n; ++j) {
        // Rim vertex j is stored at index j + 1, after the centre; with 30 of them the last
        // triangle is {0, 1, 30}.
        const int next = j == n - 1 ? 1 : j + 2;
        disc.triangles.insert(disc.triangles.end(), {0, next, j + 1});
    }
    return disc;
}

std::optional<CircleMeshShape::Placement> CircleMeshShape::PlaceOnCollider(float colliderRadius,
                                                                           float zPosition) {
    if (!(colliderRadius > 0)) {
        engine::Log::Error("CircleMesh: cannot size to a collider of radius " +
                           engine::FormatFloat(colliderRadius));
        return std::nullopt;
    }
    const float diameter = 2 * colliderRadius;
    // Dividing by the scale cancels it: radius 2 and zPosition 1 give scale 4 and depth 0.25.
    return Placement{engine::Vector3(diameter), zPosition / diameter};
}
