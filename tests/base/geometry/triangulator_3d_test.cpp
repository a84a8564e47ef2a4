/*
 * Runs two triangulators over the same polygons, one returning its indices and one appending them
 * to a caller's list, and requires identical output from both. Winding and area are judged in x
 * and y alone. Whichever way a polygon is listed, the triangles must come out counter-clockwise.
 * Indices refer to the whole point vector even when only a run of it is triangulated, and both
 * ends of a run are inclusive.
 */
#include "base/geometry/triangulator_3d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"

namespace {

using engine::Vector3;

// Half the cross product of two sides: positive when a, b, c run counter-clockwise. The corners
// (0, 0), (1, 0), (0, 1) give 0.5, and swapping two of them gives -0.5.
float SignedArea(const Vector3& a, const Vector3& b, const Vector3& c) {
    return 0.5f * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
}

// A star of alternating radii: concave at every inner point.
std::vector<Vector3> Star(int points, float outer, float inner, bool clockwise) {
    std::vector<Vector3> star;
    for (int i = 0; i < points; ++i) {
        const float a =
            6.2831855f * static_cast<float>(i) / static_cast<float>(points) * (clockwise ? -1 : 1);
        // The count has to be even for the radii to alternate all the way round; with an odd one
        // the last and first points would both be outer.
        const float r = i % 2 == 0 ? outer : inner;
        star.emplace_back(r * std::cos(a), r * std::sin(a), 0.3f * static_cast<float>(i));  // z plays no part
    }
    return star;
}

TEST(Triangulator3D, SquareInBothWindings) {
    const std::vector<Vector3> ccw = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const std::vector<Vector3> cw = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    EXPECT_EQ(Triangulator3D(ccw).Triangulate(), (std::vector<int>{3, 0, 1, 1, 2, 3}));
    // The clockwise square is turned over on the way: 0, 3, 2 runs (0, 0), (1, 0), (1, 1), which
    // is counter-clockwise.
    EXPECT_EQ(Triangulator3D(cw).Triangulate(), (std::vector<int>{0, 3, 2, 2, 1, 0}));
    // Area keeps its sign, which tells the direction in which the points were listed.
    EXPECT_FLOAT_EQ(Triangulator3D(ccw).Area(), 1);
    EXPECT_FLOAT_EQ(Triangulator3D(cw).Area(), -1);
}

TEST(Triangulators, FillPolygonsWithCounterClockwiseTriangles) {
    struct Case {
        std::string name;
        std::vector<Vector3> points;
        int triangles;
        float area;
    };
    // A simple polygon of n corners gives n - 2 triangles, so 60 corners give 58. Points without
    // area give none.
    const std::vector<Case> cases = {
        {"convex hexagon", Star(6, 1, 1, false), 4, 2.598076f},
        {"concave L", {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}}, 4, 3},
        {"concave star listed clockwise", Star(60, 1, 0.6f, true), 58, 1.881505f},  // 60 × 0.3 sin 6°
        {"collinear", {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}}, 0, 0},
        {"a flat corner", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 1, 0}}, 2, 1},
        {"two points", {{0, 0, 0}, {1, 0, 0}}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<int> fromArray = Triangulator3D(c.points).TriangulateList();
        std::vector<int> fromList = {7, 7, 7, 7, 7, 7};  // what the list already holds stays in front
        TriangulatorList3D::Triangulate(c.points, 0, static_cast<int>(c.points.size()) - 1, fromList);
        // Stops here if the list shrank, since the iterators below reach six items in.
        ASSERT_GE(fromList.size(), 6u);
        EXPECT_EQ(std::vector<int>(fromList.begin(), fromList.begin() + 6), std::vector<int>(6, 7));
        EXPECT_EQ(std::vector<int>(fromList.begin() + 6, fromList.end()), fromArray);

        ASSERT_EQ(static_cast<int>(fromArray.size()), 3 * c.triangles);
        float total = 0;
        for (size_t t = 0; t < fromArray.size(); t += 3) {
            const float area =
                SignedArea(c.points[fromArray[t]], c.points[fromArray[t + 1]], c.points[fromArray[t + 2]]);
            // A flipped or flat triangle fails here. Overlaps would add to the total and gaps
            // would take from it, so the sum is compared with the polygon's area as well.
            EXPECT_GT(area, 0) << "triangle " << t / 3;
            total += area;
        }
        EXPECT_NEAR(total, c.area, 1e-4f);
    }
}

TEST(Triangulators, UseOnlyTheirRunOfPoints) {
    // The points outside the run lie far away at (50, 50), so using one of them would give an
    // index outside 2 to 5.
    std::vector<Vector3> points(8, Vector3(50, 50, 0));
    points[2] = {0, 0, 0};
    points[3] = {1, 0, 0};
    points[4] = {1, 1, 0};
    points[5] = {0, 1, 0};
    const std::vector<int> indices = Triangulator3D(points, 2, 5).Triangulate();
    ASSERT_EQ(indices.size(), 6u);
    for (int i : indices) {
        EXPECT_GE(i, 2);
        EXPECT_LE(i, 5);
    }
    GeneralBuffer<int> buffer;
    // An item already in the buffer has to stay in front of the new indices.
    buffer.AddItem(-1);
    Triangulator3D(points, 2, 5).TriangulateToBuffer(buffer);
    EXPECT_EQ(std::vector<int>(buffer.buffer().begin() + 1, buffer.buffer().end()), indices);

    std::vector<int> fromList;
    TriangulatorList3D::Triangulate(points, 2, 5, fromList);
    EXPECT_EQ(fromList, indices);
}

TEST(Triangulators, RefuseARunOutsideThePoints) {
    engine::LogCapture log;
    const std::vector<Vector3> points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    // Three points end at index 2, so a run to 3 is refused, as is one starting at -1. Each
    // refusal logs one entry and yields no indices.
    EXPECT_TRUE(Triangulator3D(points, 1, 3).Triangulate().empty());
    std::vector<int> indices;
    TriangulatorList3D::Triangulate(points, -1, 2, indices);
    EXPECT_TRUE(indices.empty());
    EXPECT_EQ(log.entries().size(), 2u);
    EXPECT_TRUE(log.Contains("lie outside"));
}

TEST(Triangulator3D, SharedScratchOnlyGrows) {
    EXPECT_GE(Triangulator3D::GetIntArray(40).size(), 40u);
    // A smaller request gets the same large array back, so its size says nothing about how many
    // entries the caller asked for.
    EXPECT_GE(Triangulator3D::GetIntArray(5).size(), 40u);
}

TEST(Triangulator3D, InsideTriangleCountsEdgesAndCorners) {
    const Vector3 a(0, 0, 0), b(2, 0, 0), c(0, 2, 0);
    // In order: a point well inside, one on the edge from a to b, the corner b, and one beyond the
    // slanted edge, where x + y is 3 and not 2.
    EXPECT_TRUE(Triangulator3D::InsideTriangle(a, b, c, {0.5f, 0.5f, 0}));
    EXPECT_TRUE(Triangulator3D::InsideTriangle(a, b, c, {1, 0, 0}));
    EXPECT_TRUE(Triangulator3D::InsideTriangle(a, b, c, b));
    EXPECT_FALSE(Triangulator3D::InsideTriangle(a, b, c, {1.5f, 1.5f, 0}));
}

}  // namespace
