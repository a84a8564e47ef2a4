#include "base/geometry/circle_mesh_shape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace {

TEST(CircleMeshShape, DiscFromTheAngleIncrement) {
    struct Case {
        float angleIncrement;
        size_t vertices;
        float lastRimDegrees;
    };
    const Case cases[] = {
        {12, 31, 348},
        {7, 52, 350},  // 360 is no multiple of 7: the last triangle spans 10 degrees
        {90, 5, 270},
        {400, 1, 0},  // only the centre
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angleIncrement);
        const auto disc = CircleMeshShape::CreateDisc(c.angleIncrement, 0.5f, 0);
        ASSERT_TRUE(disc);
        const size_t n = c.vertices - 1;
        ASSERT_EQ(disc->vertices.size(), c.vertices);
        ASSERT_EQ(disc->normals.size(), c.vertices);
        ASSERT_EQ(disc->uv.size(), c.vertices);
        ASSERT_EQ(disc->triangles.size(), 3 * n);
        EXPECT_EQ(disc->vertices[0], engine::Vector3(0, 0, 0));
        EXPECT_EQ(disc->uv[0], engine::Vector2(0.5f, 0.5f));
        if (n == 0) continue;
        EXPECT_NEAR(disc->vertices[1].x, 0.5f, 1e-6f);  // the first rim vertex on +x
        const engine::Vector3 last = disc->vertices[n];
        EXPECT_NEAR(std::atan2(last.y, last.x) * 57.29578f + (last.y < 0 ? 360 : 0), c.lastRimDegrees, 1e-3f);
        EXPECT_EQ(std::vector<int>(disc->triangles.begin(), disc->triangles.begin() + 3),
                  (std::vector<int>{0, 2, 1}));
        EXPECT_EQ(std::vector<int>(disc->triangles.end() - 3, disc->triangles.end()),
                  (std::vector<int>{0, 1, static_cast<int>(n)}));
        // Clockwise seen from -z, with x right and y up.
        for (size_t t = 0; t < disc->triangles.size(); t += 3) {
            const auto& a = disc->vertices[disc->triangles[t]];
            const auto& b = disc->vertices[disc->triangles[t + 1]];
            const auto& d = disc->vertices[disc->triangles[t + 2]];
            EXPECT_LT((b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x), 0);
        }
    }
}

TEST(CircleMeshShape, SizedToACollider) {
    const auto placement = CircleMeshShape::PlaceOnCollider(0.25f, -0.1f);
    ASSERT_TRUE(placement);
    EXPECT_EQ(placement->localScale, engine::Vector3(0.5f));
    EXPECT_FLOAT_EQ(placement->z, -0.2f);

    const auto disc = CircleMeshShape::CreateDisc(12, 0.5f, placement->z);
    ASSERT_TRUE(disc);
    EXPECT_FLOAT_EQ(disc->vertices[5].z, -0.2f);
    EXPECT_NEAR(glm::length(engine::Vector2(disc->vertices[5])), 0.5f, 1e-6f);
    // The rim's texture coordinates cover exactly the unit square.
    float minU = 1, maxU = 0, minV = 1, maxV = 0;
    for (const auto& uv : disc->uv) {
        minU = std::min(minU, uv.x);
        maxU = std::max(maxU, uv.x);
        minV = std::min(minV, uv.y);
        maxV = std::max(maxV, uv.y);
    }
    EXPECT_NEAR(minU, 0, 1e-6f);
    EXPECT_NEAR(maxU, 1, 1e-6f);
    EXPECT_NEAR(minV, 0, 0.01f);  // 12-degree steps miss the top and bottom by a hair
    EXPECT_NEAR(maxV, 1, 0.01f);
}

TEST(CircleMeshShape, RefusesSettingsWithoutADisc) {
    engine::LogCapture log;
    EXPECT_FALSE(CircleMeshShape::CreateDisc(0, 0.5f, 0));
    EXPECT_FALSE(CircleMeshShape::CreateDisc(-12, 0.5f, 0));
    EXPECT_FALSE(CircleMeshShape::CreateDisc(1e-9f, 0.5f, 0));
    EXPECT_FALSE(CircleMeshShape::PlaceOnCollider(0, 0));
    EXPECT_EQ(log.entries().size(), 4u);
}

}  // namespace
