/*
 * Feeds rings of circles, written as x, y and radius, to the mesh wrapper and inspects the records
 * it keeps in circleInfo. The tests follow a ring through its stages: unusable circles are
 * dropped, crossing chords are untangled, and the remaining circles get tangent points and handles
 * from their neighbours. Later tests cover a part wrapped inside an owner's mesh and the equality
 * of the records.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "base/geometry/geometry_2d.h"
#include "outline_fixture.h"

namespace outline_test {
namespace {

// In a ring of two, the next and previous neighbour are the same circle, so the outline turns
// round at both. Handles there are 1.35 radii long.
TEST_F(OutlineTest, TwoCirclesGetLongHandlesAcrossTheLineOfCentres) {
    AmoebaMeshWrapper& w = Wrapped({{0, 0, 1}, {3, 0, 1}});
    ASSERT_EQ(w.circleInfo.size(), 2u);
    for (const auto& info : w.circleInfo) {
        EXPECT_NEAR(glm::length(info.tangentDirToNext), 1.35f, 1e-5f);
        EXPECT_NEAR(glm::length(info.tangentDirFromPrev), 1.35f, 1e-5f);
        EXPECT_NEAR(info.tangentDirToNext.x, 0, 1e-5f);  // perpendicular to the line of centres
    }
    // The tangent points lie on the far sides.
    EXPECT_NEAR(w.circleInfo[0].tangentPointToNext.x, -1, 1e-5f);
    // Centre 3 plus radius 1 gives 4; the other circle gives 0 - 1 = -1.
    EXPECT_NEAR(w.circleInfo[1].tangentPointToNext.x, 4, 1e-5f);
}

TEST_F(OutlineTest, AStraightRunOfThreeGetsHandlesOfPointNineRadii) {
    AmoebaMeshWrapper& w = Wrapped({{0, 0, 1}, {3, 0, 1}, {6, 0, 1}});
    ASSERT_EQ(w.circleInfo.size(), 3u);
    // The middle circle has its neighbours on opposite sides, so the outline passes it straight
    // and the handles are shorter than at a turning end.
    EXPECT_NEAR(glm::length(w.circleInfo[1].tangentDirToNext), 0.9f, 1e-5f);
    EXPECT_NEAR(glm::length(w.circleInfo[1].tangentDirFromPrev), 0.9f, 1e-5f);
}

struct CleaningCase {
    const char* name;
    std::vector<Circle> circles;
    size_t kept;
};

class RingCleaning : public OutlineTest, public ::testing::WithParamInterface<CleaningCase> {};

TEST_P(RingCleaning, KeepsTheRightCircles) {
    AmoebaMeshWrapper& w = Wrapped(GetParam().circles);
    EXPECT_EQ(w.circleInfo.size(), GetParam().kept);
    for (const auto& info : w.circleInfo) EXPECT_GT(info.radius, 0);
}

// A circle goes when it lies strictly inside another: 0.5 + 1 = 1.5 is less than 2, while 1 + 1 =
// 2 merely touches and stays. Equal neighbours collapse into one, also across the seam between
// last and first, and radius 0 is dropped. The names become test name suffixes, so they must be
// unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, RingCleaning,
    ::testing::Values(CleaningCase{"insideAnother", {{0, 0, 2}, {0.5f, 0, 1}, {6, 0, 1}}, 2},
                      CleaningCase{"touchingFromInside", {{0, 0, 2}, {1, 0, 1}, {6, 0, 1}}, 3},
                      CleaningCase{"equalOnesFollowing", {{0, 0, 1}, {0, 0, 1}, {4, 0, 1}, {2, 3, 1}}, 3},
                      CleaningCase{"lastRepeatsTheFirst", {{0, 0, 1}, {4, 0, 1}, {2, 3, 1}, {0, 0, 1}}, 3},
                      CleaningCase{"radiusZero", {{0, 0, 1}, {4, 0, 1}, {2, 3, 0}}, 2},
                      CleaningCase{"twoNested", {{0, 0, 2}, {0.5f, 0, 1}}, 1}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(OutlineTest, TwoNestedCirclesAreDrawnAsTheSingleDisc) {
    AmoebaMeshWrapper& w = Wrapped({{0, 0, 2}, {0.5f, 0, 1}});
    EXPECT_EQ(w.vertices().size(), 31u);
}

// Compares chords that share no centre. Starting j at i + 2 skips the following chord, and the
// modulo closes the ring, so with five circles p(5) is p(0). Rings of fewer than four circles have
// no such pair and give false.
bool ChordsCross(const AmoebaMeshWrapper& w) {
    const auto& ring = w.circleInfo;
    const size_t n = ring.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j) {
            // The last chord ends at centre 0, where the first begins; that shared point is not a
            // crossing.
            if (i == 0 && j == n - 1) continue;
            engine::Vector3 x;
            auto p = [&](size_t k) {
                const auto& c = ring[k % n].center;
                return engine::Vector3(c.x, c.y, 0);
            };
            if (Geometry2D::LineLineIntersection(x, p(i), p(i + 1), p(j), p(j + 1), true)) return true;
        }
    return false;
}

TEST_F(OutlineTest, ACrossedRingIsRepaired) {
    // As listed, the chord from (0, 0) to (10, 10) meets the one from (10, 0) to (0, 10) at (5,
    // 5). The repair has to keep all five circles.
    AmoebaMeshWrapper& w = Wrapped({{0, 0, 1}, {10, 10, 1}, {10, 0, 1}, {0, 10, 1}, {5, -3, 1}});
    ASSERT_EQ(w.circleInfo.size(), 5u);
    EXPECT_FALSE(ChordsCross(w));
}

TEST_F(OutlineTest, ATangleTheRepairCannotUndoIsKeptAsItStands) {
    // The repair moves circles round while chords keep crossing; it gives up in bounded time.
    std::list<AmoebaMeshWrapper::CircleInfo> graph;
    for (int k = 0; k < 12; ++k) {
        AmoebaMeshWrapper::CircleInfo info;
        const float a = float(k) * 2.4f;  // a star of chords
        info.center = {std::cos(a) * 10, std::sin(a) * 10};
        info.radius = 1;
        graph.push_back(info);
    }
    AmoebaMeshWrapper::MakeNonIntersectingGraph(graph);
    // The order and any crossings left over are not checked; what counts is that the call returns
    // and loses no circle.
    EXPECT_EQ(graph.size(), 12u);
}

TEST_F(OutlineTest, TheTurningEndsOfAGrowthChainFaceAwayFromTheirNeighbour) {
    // A microbe-like owner with one part: the part wraps g1 g2 g3 g2 in chain mode.
    AmoebaMeshWrapper& owner = MakeWrapper({{0, 0, 1}, {10, 0, 1}, {5, 8, 1}});
    auto& microbe = owner.gameObject().AddComponent<MicrobeWrappers>();
    AmoebaMeshWrapper& chain =
        MakeWrapper({{0, -3, 0.5f}, {0, -5, 0.5f}, {0, -7, 0.5f}, {0, -5, 0.5f}}, &owner.transform());
    // The part must be listed before the owner wraps, since that call is what turns it into a
    // sub-wrapper.
    microbe.childWrappers.emplace_back(&chain);
    owner.CreateWrapping();
    ASSERT_TRUE(chain.isSubWrapper);
    ASSERT_EQ(chain.circleInfo.size(), 4u);
    // Positions 0 and 2 are g1 and g3, where the chain turns. Positions 1 and 3 are both g2,
    // passed on the way out and back; being apart in the ring, they are not merged as duplicates.
    for (size_t end : {size_t(0), size_t(2)}) {
        const auto& info = chain.circleInfo[end];
        EXPECT_NEAR(glm::length(info.tangentDirToNext), 1.35f * 0.5f, 1e-5f);
        EXPECT_NEAR(info.tangentDirToNext.y, 0, 1e-5f);  // along leftperp of the vertical chain
    }
    // Centre -3 plus radius 0.5 gives -2.5, and at the other end -7 - 0.5 = -7.5.
    EXPECT_NEAR(chain.circleInfo[0].tangentPointToNext.y, -2.5f, 1e-5f);  // far side from g2
    EXPECT_NEAR(chain.circleInfo[2].tangentPointToNext.y, -7.5f, 1e-5f);

    // The part's outline follows the owner's vertices in the shared lists, at z 0.01.
    EXPECT_GT(chain.firstVerticesIndex, 0);
    // firstVerticesIndex is the boundary in the shared list: below it lie the owner's vertices at
    // z 0, from it on the part's.
    const auto& vertices = owner.vertices();
    for (int i = 0; i < int(vertices.size()); ++i)
        EXPECT_FLOAT_EQ(vertices[size_t(i)].z, i < chain.firstVerticesIndex ? 0.0f : 0.01f) << i;
    EXPECT_EQ(owner.mesh()->vertexCount(), int(vertices.size()));
}

TEST_F(OutlineTest, RecordsEqualByCentreAndRadiusOnly) {
    AmoebaMeshWrapper::CircleInfo a, b;
    a.center = b.center = {1, 2};
    a.radius = b.radius = 3;
    a.angle = 90;
    b.outerUV = {0.3f, 0.3f};
    EXPECT_TRUE(a == b);
    // The radius is compared without tolerance: 0.001 is enough to make two records differ, while
    // angle and outerUV play no part.
    b.radius = 3.001f;
    EXPECT_TRUE(a != b);
}

}  // namespace
}  // namespace outline_test
