/*
 * Checks the outline mesh that AmoebaMeshWrapper::CreateWrapping builds around circles: point
 * counts, normals, texture positions, triangles, bounds and the polygon collider made from the
 * same outline. A test places circle colliders through the fixture, wraps them, and then reads the
 * wrapper's vertex, normal and triangle lists directly. Vertex kinds are told apart by their
 * normals alone: a rim vertex has z = -9, while a centre in a ring of several circles has exactly
 * (0, 0, -1). Some tests wrap one wrapper repeatedly, to show what a later pass replaces and what
 * it leaves standing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/physics/polygon_collider2d.h"

#include "outline_fixture.h"

namespace outline_test {
namespace {

struct CountCase {
    float sqDistance;
    int points;
};

class SegmentPoints : public OutlineTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(SegmentPoints, GrowWithTheSquaredDistance) {
    AmoebaMeshWrapper& w = MakeWrapper({});
    EXPECT_EQ(w.BezierPointCount(GetParam().sqDistance), GetParam().points);
}

INSTANTIATE_TEST_SUITE_P(Table, SegmentPoints,
                         ::testing::Values(CountCase{10, 7}, CountCase{100, 7}, CountCase{9.9f, 6},
                                           CountCase{0.001f, 4}, CountCase{0, 4}, CountCase{5.0005f, 5},
                                           CountCase{3.4f, 5}, CountCase{3.3f, 4}));

TEST_F(OutlineTest, ASegmentHasTwoPointsWhateverTheOverride) {
    AmoebaMeshWrapper& w = MakeWrapper({{0, 0, 1}, {3, 0, 1}, {1.5f, 3, 1}});
    // With both limits at 1 the count still comes out as 2. The wrap that follows looks for NaN or
    // infinity, which spacing points over zero intervals would produce.
    w.minBezierPoints = w.maxBezierPoints = 1;
    EXPECT_EQ(w.BezierPointCount(50), 2);
    w.CreateWrapping();
    for (const auto& v : w.vertices()) EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
}

// An outline wrapped again after its circles or its texture frame changed is, bit for bit, what
// a wrapper that never wrapped before makes of the same circles: nothing kept from the last pass
// outlives a change.
struct RewrapCase {
    // Also the suffix of the test's name, so it must be unique in the table and made of characters
    // GoogleTest accepts there.
    const char* name;
    std::vector<Circle> after;
    // Given to both wrappers, so any difference in texture positions can only come from the
    // earlier pass.
    engine::Vector2 textureCenter;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// RewrapCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const RewrapCase& c, std::ostream* out) {
    *out << c.name;
}

class Rewrapped : public OutlineTest, public ::testing::WithParamInterface<RewrapCase> {
protected:
    // Stricter than ==, since 0.0 and -0.0 differ here, while NaNs with the same bits match. The
    // sizes are compared first so that memcmp cannot read past the shorter list, and empty lists
    // skip it because their data() may be null. T must have no padding bytes, whose contents would
    // be compared too.
    template <class T>
    static bool SameBits(const std::vector<T>& a, const std::vector<T>& b) {
        return a.size() == b.size() &&
               (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
    }
};

TEST_P(Rewrapped, IsWhatAFreshWrapperMakes) {
    const std::vector<Circle> before{{0, 0, 1}, {0, 10, 1}, {10, 10, 1}, {10, 0, 1}};
    AmoebaMeshWrapper& again = MakeWrapper(before);
    again.useTexture = true;
    again.CreateWrapping();
    // The same colliders moved (or some taken away, or new ones added) and the frame set.
    const std::vector<Circle>& after = GetParam().after;
    // Without this cut, OneCircleTakenAway would still wrap four circles and be compared with a
    // wrapper of three.
    if (again.allCircles.size() > after.size()) again.allCircles.resize(after.size());
    for (size_t k = 0; k < after.size(); ++k) {
        // Entries that exist are moved and only the surplus is created. In TwoCirclesAdded, k = 0
        // to 3 reuse the old colliders, so the third goes from (10, 10) to (5, 12), and k = 4 and
        // 5 append new ones.
        if (k == again.allCircles.size()) again.allCircles.emplace_back(MakeCircle(after[k]));
        engine::CircleCollider2D* circle = again.allCircles[k].get();
        circle->transform().setPosition(engine::Vector3(after[k].x, after[k].y, 0));
        circle->setRadius(after[k].r);
    }
    // Set only after the first pass, so texture positions kept from that pass would show up as a
    // difference.
    again.textureCenter = GetParam().textureCenter;
    again.CreateWrapping();

    AmoebaMeshWrapper& fresh = MakeWrapper(after);
    fresh.useTexture = true;
    fresh.textureCenter = GetParam().textureCenter;
    fresh.CreateWrapping();
    // Two empty meshes would pass every comparison below without proving anything.
    ASSERT_FALSE(fresh.vertices().empty());
    EXPECT_TRUE(SameBits(again.vertices(), fresh.vertices()));
    EXPECT_TRUE(SameBits(again.normals(), fresh.normals()));
    EXPECT_TRUE(SameBits(again.uvs(), fresh.uvs()));
    EXPECT_EQ(again.triangles(), fresh.triangles());
    EXPECT_TRUE(SameBits(again.bodyColliderPath, fresh.bodyColliderPath));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, Rewrapped,
    ::testing::Values(
        // Closer circles: fewer points on each segment.
        RewrapCase{"MovedCloser",
                   {{0, 0, 0.5f}, {0, 1.5f, 0.5f}, {1.5f, 1.5f, 0.5f}, {1.5f, 0, 0.5f}},
                   {0.5f, 0.5f}},
        RewrapCase{"TextureFrameMoved", {{0, 0, 1}, {0, 10, 1}, {10, 10, 1}, {10, 0, 1}}, {0.4f, 0.55f}},
        RewrapCase{"OneCircleTakenAway", {{0, 0, 1}, {0, 10, 1}, {10, 10, 1}}, {0.5f, 0.5f}},
        RewrapCase{"TwoCirclesAdded",
                   {{0, 0, 1}, {0, 10, 1}, {5, 12, 1.5f}, {10, 10, 1}, {10, 0, 1}, {5, -2, 0.5f}},
                   {0.5f, 0.5f}}),
    [](const ::testing::TestParamInfo<RewrapCase>& c) { return std::string(c.param.name); });

// The exact comparison works because a rim normal carries -9 itself in z, not a computed value
// near it.
int OutlinePoints(AmoebaMeshWrapper& w) {
    int n = 0;
    for (const auto& normal : w.normals())
        if (normal.z == -9) ++n;
    return n;
}

TEST_F(OutlineTest, FourFarCirclesGiveTwentyEightOutlinePointsAndTenOnTheCollider) {
    // A clockwise square of circles.
    AmoebaMeshWrapper& w = Wrapped({{0, 0, 1}, {0, 10, 1}, {10, 10, 1}, {10, 0, 1}});
    // Neighbours lie 10 apart, a squared distance of 100, far past the point where the count
    // levels off at 7. Four segments of 7 points make 28, which the collider's path thins to 10.
    EXPECT_EQ(OutlinePoints(w), 28);
    ASSERT_NE(w.MainBodyCollider(), nullptr);
    EXPECT_EQ(w.MainBodyCollider()->GetPath(0).size(), 10u);
    EXPECT_TRUE(w.HasMesh());
    // Fill (4 centres) then per segment 7 points and two centres.
    EXPECT_EQ(w.vertices().size(), 4u + 4u * 9u);
    EXPECT_EQ(w.mesh()->vertexCount(), int(w.vertices().size()));
}

// Of the points sampled on one segment, one that comes within 0.0316 (squared 0.001) of an earlier
// one is dropped: a very short segment keeps fewer than its four points.
TEST_F(OutlineTest, NoTwoPointsOfASegmentComeWithinThreeHundredthsOfEachOther) {
    // A clockwise square of circles with two circles 0.04 apart halfway down its right side.
    AmoebaMeshWrapper& w =
        Wrapped({{0, 0, 1}, {0, 10, 1}, {10, 10, 1}, {10, 5.04f, 1}, {10, 5, 1}, {10, 0, 1}});
    // Six circles in the ring mean six fill centres at the front of the vertex list, which is why
    // the walk below starts at index 6.
    ASSERT_EQ(w.circleInfo.size(), 6u);
    const auto& verts = w.vertices();
    const auto& normals = w.normals();
    // The plain fill's centres first, then each segment's points followed by its two centres.
    std::vector<std::vector<engine::Vector2>> segments(1);
    size_t i = 6;
    while (i < verts.size()) {
        // A flat normal here is the first of the two centres that close a segment. Both are
        // stepped over and a new list is opened for the next segment.
        if (normals[i] == engine::Vector3(0, 0, -1)) {
            i += 2;
            segments.emplace_back();
            continue;
        }
        segments.back().emplace_back(verts[i].x, verts[i].y);
        ++i;
    }
    // Closing the last segment opened one more list that nothing fills.
    segments.pop_back();
    ASSERT_EQ(segments.size(), 6u);
    size_t shortest = 99;
    for (size_t k = 0; k < segments.size(); ++k) {
        shortest = std::min(shortest, segments[k].size());
        for (size_t a = 0; a < segments[k].size(); ++a)
            for (size_t b = a + 1; b < segments[k].size(); ++b) {
                const engine::Vector2 d = segments[k][a] - segments[k][b];
                EXPECT_GE(d.x * d.x + d.y * d.y, 0.001f)
                    << "segment " << k << ", points " << a << " and " << b;
            }
    }
    EXPECT_GE(shortest, 1u);
    // Circles 0.04 apart have a squared distance of 0.0016, which asks for four points. Spread
    // evenly they would lie about 0.013 from each other, well within 0.0316, so some must be
    // dropped, yet at least one has to remain.
    EXPECT_LT(shortest, 4u);
}

TEST_F(OutlineTest, NormalsPointOutwards) {
    AmoebaMeshWrapper& w = Wrapped({{0, 0, 1}, {0, 10, 1.5f}, {10, 10, 1}, {10, 0, 2}});
    const engine::Vector2 middle(5, 5);
    for (size_t i = 0; i < w.vertices().size(); ++i) {
        const auto& n = w.normals()[i];
        if (n.z != -9) continue;
        // The direction from the square's middle stands in for outwards: a positive dot product
        // means the normal is less than 90 degrees off it. Only x and y have length 1; the -9 in z
        // is not part of that length.
        const engine::Vector2 out(w.vertices()[i].x - middle.x, w.vertices()[i].y - middle.y);
        EXPECT_GT(glm::dot(engine::Vector2(n.x, n.y), out), 0) << i;
        EXPECT_NEAR(glm::length(engine::Vector2(n.x, n.y)), 1, 1e-4f);
    }
}

TEST_F(OutlineTest, OutlinePointsStayOutsideBothCircles) {
    AmoebaMeshWrapper& w = Wrapped({{0, 0, 2}, {0, 3, 2}, {3, 3, 2}, {3, 0, 2}});
    for (size_t i = 0; i < w.vertices().size(); ++i) {
        if (w.normals()[i].z != -9) continue;
        const engine::Vector2 p(w.vertices()[i].x, w.vertices()[i].y);
        // Neighbouring circles overlap here, 3 apart with radii of 2. A point is held against all
        // the circles, not just the two its segment joins, and 1e-4 absorbs rounding.
        for (const auto& c : w.circleInfo) EXPECT_GE(glm::length(p - c.center), c.radius - 1e-4f) << i;
    }
}

TEST_F(OutlineTest, OneCircleIsADiscOfThirtyOneVertices) {
    AmoebaMeshWrapper& w = Wrapped({{0, 0, 2}});
    // One centre and 30 rim points. The last rim point repeats the first, so the rim has 29 steps
    // and as many triangles.
    ASSERT_EQ(w.vertices().size(), 31u);
    EXPECT_EQ(w.triangles().size(), 29u * 3u);
    EXPECT_NEAR(glm::length(w.vertices()[1] - w.vertices()[30]), 0,
                1e-5f);  // first and last rim points coincide
    for (size_t k = 1; k < 31; ++k) {
        const auto& n = w.normals()[k];
        EXPECT_FLOAT_EQ(n.z, -9);
        // The disc has radius 2 and sits at the wrapper's origin, so a rim vertex is twice its
        // unit normal.
        EXPECT_NEAR(n.x * 2, w.vertices()[k].x, 1e-5f);
        EXPECT_NEAR(n.y * 2, w.vertices()[k].y, 1e-5f);
    }
    EXPECT_EQ(w.MainBodyCollider()->GetPath(0).size(), 10u);
}

TEST_F(OutlineTest, AnglesInterpolateTheShortWay) {
    AmoebaMeshWrapper& w = MakeWrapper({});
    // Halfway from 350 to 10 degrees by the short way is 0 degrees, which lands at x = 0.5 + 0.49.
    // Plain averaging would give 180 degrees and x = 0.01.
    const engine::Vector2 uv = w.AngleToUV(350, 10, 0.5f, 1);
    EXPECT_NEAR(uv.x, 0.5f + 0.49f, 1e-5f);
    EXPECT_NEAR(uv.y, 0.5f, 1e-5f);
    const engine::Vector2 quarter = w.AngleToUV(90, 1);  // clockwise from +x: down in texture y
    EXPECT_NEAR(quarter.x, 0.5f, 1e-5f);
    EXPECT_NEAR(quarter.y, 0.01f, 1e-5f);
}

TEST_F(OutlineTest, FewerThanThreePlacesStillGetFiniteNormals) {
    AmoebaMeshWrapper& w = Wrapped({});  // the roles are set, the lists empty
    // Index 2 is marked as a centre and must stay untouched. The other three occupy only two
    // places, (1, 0) twice and (-1, 0), so no rim point has two distinct neighbours. Each normal
    // then points away from the other place, and the duplicates share one.
    w.vertices() = {{1, 0, 0}, {1, 0, 0}, {0, 0, 0}, {-1, 0, 0}};
    w.normals() = {{0, 0, 0}, {0, 0, 0}, {0, 0, -1}, {0, 0, 0}};
    w.CreateShadingNormals();
    EXPECT_EQ(w.normals()[0], engine::Vector3(1, 0, -9));
    EXPECT_EQ(w.normals()[1], engine::Vector3(1, 0, -9));
    EXPECT_EQ(w.normals()[2], engine::Vector3(0, 0, -1));
    EXPECT_EQ(w.normals()[3], engine::Vector3(-1, 0, -9));
    // All in one place: no search runs past the range.
    w.vertices() = {{2, 2, 0}, {2, 2, 0}};
    w.normals() = {{0, 0, 0}, {0, 0, 0}};
    w.CreateShadingNormals();
    for (const auto& n : w.normals()) EXPECT_TRUE(std::isfinite(n.x) && n.z == -9);
    // With every point in the same place there is no different one to move on to, which is
    // reported as -1.
    EXPECT_EQ(w.SkipDuplicatePoints(w.vertices(), 0), -1);
}

TEST_F(OutlineTest, ThePlainFillTriangulatesThePolygonOfCentres) {
    AmoebaMeshWrapper& w = Wrapped({{0, 0, 1}, {0, 10, 1}, {10, 10, 1}, {10, 0, 1}});
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(w.normals()[size_t(k)], engine::Vector3(0, 0, -1));
        EXPECT_EQ(engine::Vector2(w.vertices()[size_t(k)]), w.circleInfo[size_t(k)].center);
    }
    // Two fill triangles over the square's corners come first.
    for (int i = 0; i < 6; ++i) EXPECT_LT(w.triangles()[size_t(i)], 4);
}

TEST_F(OutlineTest, NoCirclesEmptyTheMeshButKeepTheCollider) {
    AmoebaMeshWrapper& w = Wrapped({{0, 0, 1}, {0, 10, 1}, {10, 10, 1}});
    const size_t path = w.MainBodyCollider()->GetPath(0).size();
    w.allCircles.clear();
    w.CreateWrapping();
    EXPECT_TRUE(w.vertices().empty());
    // The collider keeps the path of the last pass that had circles, and the mesh object stays
    // too, only without vertices.
    EXPECT_EQ(w.MainBodyCollider()->GetPath(0).size(), path);
    EXPECT_TRUE(w.HasMesh());
}

TEST_F(OutlineTest, TheBoundsFollowTheWorldScaleButNotTheRotation) {
    AmoebaMeshWrapper& w = MakeWrapper({{0, 0, 1}});
    w.transform().setLocalScale(engine::Vector3(2.0f));
    w.transform().setPosition(engine::Vector3(1, 1, 0));
    // The circle is moved along with the wrapper so that it stays at the wrapper's local origin.
    // Its world radius of 1 is 0.5 locally under the scale of 2.
    w.allCircles.front()->transform().setPosition(engine::Vector3(1, 1, 0));
    w.CreateWrapping();
    const engine::Bounds local = w.GetShapeBounds(true);
    const engine::Bounds world = w.GetShapeBounds(false);
    // A disc of local radius 0.5 at the wrapper's origin: its size doubled in both modes.
    EXPECT_NEAR(local.size().x, 2.0f, 0.01f);
    EXPECT_FLOAT_EQ(world.size().x, local.size().x);
    EXPECT_NEAR(world.center.x, local.center.x * 2 + 1, 1e-5f);
    EXPECT_NEAR(world.center.y, local.center.y * 2 + 1, 1e-5f);
}

TEST_F(OutlineTest, AnOutlineThatCrossesItselfLeavesTheLastGoodColliderAndIsToldOnce) {
    // A ring squeezed and folded until its outline crosses itself.
    const std::vector<Circle> folded = {
        {0.56f, 0.20f, 0.77f},   {3.40f, -3.20f, 0.63f}, {0.68f, -1.22f, 1.20f}, {-1.54f, -1.50f, 0.80f},
        {-4.06f, -0.16f, 1.25f}, {-0.85f, 0.04f, 0.70f}, {0.65f, 1.75f, 1.15f},  {1.23f, 0.62f, 1.03f}};
    // The same circles round a ring, clockwise, first.
    std::vector<Circle> ring = folded;
    for (size_t k = 0; k < ring.size(); ++k) {
        // The negative angle makes the ring run clockwise. At radius 6, eight circles lie about
        // 4.59 apart, while the largest two neighbouring radii add up to 2.18, so this outline
        // starts without crossings.
        const float a = -float(k) * 2 * 3.14159265f / float(ring.size());
        ring[k].x = std::cos(a) * 6;
        ring[k].y = std::sin(a) * 6;
    }
    AmoebaMeshWrapper& w = Wrapped(ring);
    engine::PolygonCollider2D* collider = w.MainBodyCollider();
    ASSERT_NE(collider, nullptr);
    // A copy, because the collider's path is compared with it after further wraps.
    const std::vector<engine::Vector2> good = collider->GetPath(0);
    ASSERT_EQ(engine::PolygonCollider2D::PathProblem(good), nullptr);

    const auto place = [&w](const std::vector<Circle>& circles) {
        for (size_t k = 0; k < circles.size(); ++k)
            w.allCircles[k]->transform().setPosition(engine::Vector3(circles[k].x, circles[k].y, 0));
    };
    place(folded);
    engine::LogCapture log;
    // Repeating the failing wrap shows that the message comes once and not on every frame. The
    // rejected outline stays readable in bodyColliderPath while the collider goes on with the good
    // one.
    for (int frame = 0; frame < 5; ++frame) {
        w.CreateWrapping();
        ASSERT_NE(engine::PolygonCollider2D::PathProblem(w.bodyColliderPath), nullptr);
        EXPECT_EQ(collider->GetPath(0), good);
        EXPECT_GT(collider->shapeCount(), 0);
    }
    int told = 0;
    for (const auto& entry : log.entries())
        if (entry.message.find("cannot be its collider") != std::string::npos) ++told;
    EXPECT_EQ(told, 1);

    // Unfolded again, the collider takes the new outline.
    for (Circle& c : ring) c.x += 1;
    // The ring now sits 1 further along x. In its old place the new path would equal the old one,
    // and the last check could not tell an updated collider from a kept one.
    place(ring);
    w.CreateWrapping();
    ASSERT_EQ(engine::PolygonCollider2D::PathProblem(w.bodyColliderPath), nullptr);
    EXPECT_EQ(collider->GetPath(0), w.bodyColliderPath);
    EXPECT_NE(collider->GetPath(0), good);
}

}  // namespace
}  // namespace outline_test
