/*
 * Compares the curve, mesh and smoothing helpers with results worked out by hand. Most sampling
 * checks use one straight cubic on which x is three times t, so a wrong sample spacing shows
 * directly as a wrong x. The functions that write into a given container get spare slots filled
 * with -1 around the expected output, which shows a write past the end. Those that start at an
 * offset return the next free index, and return the starting index when the output does not fit.
 * Winding is checked through the order of vertices and indices, clockwise being meant with y up.
 */
#include <gtest/gtest.h>

#include "base/geometry/curve.h"
#include "base/geometry/curver.h"
#include "base/geometry/shape_generator.h"
#include "engine/core/log.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using Density = ShapeGenerator::ParameterDensity;

// Compares each component by itself, so a failure tells which axis is off. The tolerance is
// absolute and suits the small coordinates used here; larger ones would need a wider one.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tol = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

// A cubic along x from 0 to 3 with evenly spaced handles: the point at t is (3t, 0, 0).
const Vector3 kP0(0, 0, 0), kP1(1, 0, 0), kP2(2, 0, 0), kP3(3, 0, 0);

TEST(Curve, BezierFormulas) {
    // Curve takes start, end, then the handles.
    ExpectNear(Curve::CalculateBezier(kP0, kP3, kP1, kP2, 0.25f), {0.75f, 0, 0});
    // All three control steps are (1, 0, 0), so the slope is 3 × (0.16 + 0.48 + 0.36) = 3 at t =
    // 0.6, as it is at every other t.
    ExpectNear(Curve::CalculateBezierDerivative(kP0, kP3, kP1, kP2, 0.6f), {3, 0, 0});
    // With a single handle the curve is a quadratic: 0.25 × start + 0.5 × handle + 0.25 × end
    // gives x = 0.5 + 0.5 and y = 1.
    ExpectNear(Curve::CalculateBezier({0, 0, 0}, {2, 0, 0}, {1, 2, 0}, 0.5f), {1, 1, 0});
    // At t = 0 only the first handle counts: 3 × (handle - start) = (0, 3, 0).
    ExpectNear(Curve::CalculateBezierDerivative({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, 0), {0, 3, 0});
    // Here t comes first and the points follow in curve order, unlike Curve, which takes both ends
    // before the handles.
    ExpectNear(ShapeGenerator::GetBezierPoint(0.25f, kP0, kP1, kP2, kP3), {0.75f, 0, 0});
}

// Linear samples lie at i / n, or at i / (n - 1) when the end is included. The dense spacings bend
// that u: u² or u³ crowds the start, 1 - (1 - u)² or 1 - (1 - u)³ crowds the end. For u = 1/3,
// DenseAtEnd gives 1 - 4/9 = 0.5556.
TEST(ShapeGenerator, SampleSpacing) {
    struct Case {
        int numPoints;
        bool includeEnd;
        Density density;
        std::vector<float> t;
    };
    const Case cases[] = {
        {4, false, Density::Linear, {0, 0.25f, 0.5f, 0.75f}},
        {4, true, Density::Linear, {0, 1 / 3.0f, 2 / 3.0f, 1}},
        {3, false, Density::DenseAtEnd, {0, 0.5555556f, 0.8888889f}},
        {3, false, Density::DenseAtStart, {0, 0.1111111f, 0.4444444f}},
        {2, false, Density::VeryDenseAtStart, {0, 0.125f}},
        {2, false, Density::VeryDenseAtEnd, {0, 0.875f}},
        {2, false, static_cast<Density>(9), {0, 0.5f}},  // an unknown value spaces as Linear
        {1, true, Density::Linear, {0}},                 // a single sample sits at the start
        {0, true, Density::Linear, {}},
    };
    for (const Case& c : cases) {
        std::vector<Vector3> vertices(6, Vector3(-1));
        // Writing starts at index 1, so four samples return 5 and no samples return 1.
        EXPECT_EQ(ShapeGenerator::CreateBezierCurve(vertices, c.numPoints, c.includeEnd, 1, kP0, kP1, kP2,
                                                    kP3, c.density),
                  1 + static_cast<int>(c.t.size()));
        for (size_t i = 0; i < c.t.size(); ++i) ExpectNear(vertices[1 + i], {3 * c.t[i], 0, 0});
        // The slot after the last sample must keep its -1. Six slots are enough, as the longest
        // case ends at index 4.
        ExpectNear(vertices[1 + c.t.size()], Vector3(-1));
        // AppendBezierCurve takes no density, so only the Linear cases have a counterpart to
        // compare.
        if (c.density == Density::Linear) {
            std::vector<Vector3> appended;
            ShapeGenerator::AppendBezierCurve(appended, c.numPoints, c.includeEnd, kP0, kP1, kP2, kP3);
            ASSERT_EQ(appended.size(), c.t.size());
            for (size_t i = 0; i < c.t.size(); ++i) ExpectNear(appended[i], {3 * c.t[i], 0, 0});
        }
    }
    engine::LogCapture log;
    std::vector<Vector3> small(3);
    // Four samples do not fit in three slots: the start index comes back and the refusal is
    // logged.
    EXPECT_EQ(ShapeGenerator::CreateBezierCurve(small, 4, true, 0, kP0, kP1, kP2, kP3, Density::Linear), 0);
    EXPECT_TRUE(log.Contains("do not fit"));
}

TEST(ShapeGenerator, OvalRunsClockwiseFromTheLeft) {
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uv;
    ShapeGenerator::CreateOvalMeshCW(vertices, normals, uv, 28, {-2, 1, 0}, {2, -1, 0}, 1.1f, 0.55f,
                                     Density::Linear, Density::DenseAtStart, Density::DenseAtEnd,
                                     Density::Linear);
    // Four quarters of 28 vertices. Each quarter leaves its end point to the next one, so the
    // corners fall on multiples of 28.
    ASSERT_EQ(vertices.size(), 112u);
    ExpectNear(vertices[0], {-2, 0, 0});
    ExpectNear(vertices[28], {0, 1, 0});
    ExpectNear(vertices[56], {2, 0, 0});
    ExpectNear(vertices[84], {0, -1, 0});
    EXPECT_GT(vertices[1].y, 0);  // left -> top goes up first: clockwise with y up
    ASSERT_EQ(normals.size(), 112u);
    ASSERT_EQ(uv.size(), 112u);
    ExpectNear(normals[111], {0, 0, -1});
    EXPECT_EQ(uv[50], Vector2(0, 0));
    EXPECT_EQ(ShapeGenerator::TriangulateVerticesCW(vertices).size(), 336u);  // 56 steps
}

// The strip pairs the lowest remaining index with the highest and moves inwards, six indices to a
// step. A run of n vertices takes n / 2 steps, rounded down: 22 vertices give 66 indices and a
// single one gives none.
TEST(ShapeGenerator, ZigZagStrip) {
    EXPECT_EQ(ShapeGenerator::GetTriangulateNumIndices(0, 21), 66);
    EXPECT_EQ(ShapeGenerator::GetTriangulateNumIndices(3, 3), 0);

    const std::vector<Vector3> six(6);
    // The pairs are 0-5, 1-4 and 2-3. The innermost step has nothing left to join and yields two
    // triangles without area, which still count towards the 18 indices.
    EXPECT_EQ(ShapeGenerator::TriangulateVerticesCW(six),
              (std::vector<int>{0, 1, 5, 5, 1, 4, 1, 2, 4, 4, 2, 3, 2, 3, 3, 3, 3, 2}));
    EXPECT_EQ(ShapeGenerator::TriangulateVerticesCCW(six),
              (std::vector<int>{0, 5, 1, 5, 4, 1, 1, 4, 2, 4, 3, 2, 2, 3, 3, 3, 2, 3}));

    std::vector<int> triangles(14, -1);
    // The run 2 to 5 is inclusive: four vertices, two steps, twelve indices in slots 1 to 12.
    // Slots 0 and 13 must stay -1.
    EXPECT_EQ(ShapeGenerator::TriangulateVerticesCW(six, 2, 5, triangles, 1), 13);
    EXPECT_EQ(std::vector<int>(triangles.begin(), triangles.begin() + 8),
              (std::vector<int>{-1, 2, 3, 5, 5, 3, 4, 3}));
    EXPECT_EQ(triangles[13], -1);

    engine::LogCapture log;
    EXPECT_EQ(ShapeGenerator::TriangulateVerticesCCW(six, 0, 5, triangles, 0), 0);  // 18 do not fit in 14
    EXPECT_TRUE(log.Contains("does not fit"));
}

TEST(ShapeGenerator, CircleFanRunsClockwiseFromPlusX) {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    ShapeGenerator::CreateCircleMeshCW(vertices, triangles, 4, 2, {1, 1, 0.5f});
    ASSERT_EQ(vertices.size(), 5u);
    ExpectNear(vertices[0], {1, 1, 0.5f});
    ExpectNear(vertices[1], {3, 1, 0.5f});
    ExpectNear(vertices[2], {1, -1, 0.5f});  // a quarter turn clockwise
    // The last triangle closes the fan by returning to rim vertex 1.
    EXPECT_EQ(triangles, (std::vector<int>{0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1}));

    vertices.clear();
    triangles.clear();
    // With no rim vertices only the centre is left, and there is nothing to fan.
    ShapeGenerator::CreateCircleMeshCW(vertices, triangles, 0, 2, {0, 0, 0});
    EXPECT_EQ(vertices.size(), 1u);
    EXPECT_TRUE(triangles.empty());
}

TEST(Curver, SmoothCurveThroughControlPoints) {
    struct Case {
        std::vector<Vector3> points;
        float smoothness;
        size_t count;
    };
    const Case cases[] = {
        {{{0, 0, 0}, {1, 2, 0}, {2, 0, 0}}, 2, 6},
        {{{0, 0, 0}, {1, 2, 0}, {2, 0, 0}}, 0.5f, 2},  // 1.5 rounds to the even 2
        {{{0, 0, 0}, {4, 0, 0}}, 1.25f, 2},            // 2.5 rounds to the even 2
        {{{5, 5, 5}}, 3, 3},                           // one point: copies of it
        {{{0, 0, 0}, {1, 0, 0}}, 0.2f, 0},
        {{}, 4, 0},
    };
    // Starts with a stray point, so the size checks also show that old content is replaced and not
    // added to.
    std::vector<Vector3> curved = {{9, 9, 9}};
    for (const Case& c : cases) {
        Curver::MakeSmoothCurve(c.points, c.smoothness, curved);
        ASSERT_EQ(curved.size(), c.count);
        // An empty result has no front or back to read.
        if (c.count == 0) continue;
        ExpectNear(curved.front(), c.points.front());
        ExpectNear(curved.back(), c.points.back());
    }
    // The middle of a three-point curve is the quadratic's middle, short of the middle point.
    Curver::MakeSmoothCurve({{0, 0, 0}, {1, 2, 0}, {2, 0, 0}}, 1, curved);
    ASSERT_EQ(curved.size(), 3u);
    ExpectNear(curved[1], {1, 1, 0});
}

}  // namespace
