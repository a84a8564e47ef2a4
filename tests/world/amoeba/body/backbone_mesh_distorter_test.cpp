#include "world/amoeba/body/backbone_mesh_distorter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/geometry/shape_generator.h"

namespace {

constexpr float kPi = 3.14159265f;

std::vector<engine::Vector3> Sample() {
    return {{-0.5f, 0.2f, 0}, {-0.25f, -0.1f, 0}, {0, 0.3f, 0}, {0.3f, 0, 0}, {0.55f, -0.2f, 0}};
}

TEST(BackboneMeshDistorter, StraightAnchorsLeaveTheMeshUnchanged) {
    std::vector<engine::Vector3> source = Sample();
    BackboneMeshDistorter d;
    d.setUndistortedMesh(&source);
    d.SetEdges(-0.7f, 0.7f, 0);
    d.CreateBackboneWithAnchorPoints({-2, 0, 0}, {0, 0, 0}, {3, 0, 0}, 0.5f, 160, true);
    const auto& bent = d.distortedMesh();
    ASSERT_EQ(bent.size(), source.size());
    for (size_t i = 0; i < source.size(); ++i) {
        EXPECT_NEAR(bent[i].x, source[i].x, 1e-4f) << i;
        EXPECT_NEAR(bent[i].y, source[i].y, 1e-4f) << i;
        EXPECT_FLOAT_EQ(bent[i].z, 0);
    }
}

// The backbone's ends are the two half-unit arms, so the chord between them is sin(angle / 2).
float ChordOf(const BackboneMeshDistorter& d) {
    const auto& e = *d.backboneInfo;
    return glm::length(e.back().origin - e.front().origin);
}

TEST(BackboneMeshDistorter, FoldedAnchorsOpenToExactlyTheMinimumAngle) {
    BackboneMeshDistorter d;
    const float arm = 10 * kPi / 180;  // arms 20 degrees apart, on the same side
    d.CreateBackboneWithAnchorPoints({std::cos(arm), std::sin(arm), 0}, {0, 0, 0},
                                     {std::cos(arm), -std::sin(arm), 0}, 0.5f, 80, true);
    EXPECT_NEAR(ChordOf(d), std::sin(40 * kPi / 180), 1e-4f);

    BackboneMeshDistorter wide;  // 120 degrees apart stays as it is
    const float half = 60 * kPi / 180;
    wide.CreateBackboneWithAnchorPoints({std::cos(half), std::sin(half), 0}, {0, 0, 0},
                                        {std::cos(half), -std::sin(half), 0}, 0.5f, 80, true);
    EXPECT_NEAR(ChordOf(wide), std::sin(half), 1e-4f);
}

TEST(BackboneMeshDistorter, ArmsThatCoincideOpenToo) {
    BackboneMeshDistorter d;
    d.CreateBackboneWithAnchorPoints({1, 0, 0}, {0, 0, 0}, {2, 0, 0}, 0.5f, 160, true);
    EXPECT_NEAR(ChordOf(d), std::sin(80 * kPi / 180), 1e-4f);
}

TEST(BackboneMeshDistorter, AnExchangeBetweenFramesKeepsTheDirection) {
    std::vector<engine::Vector3> source = Sample();
    BackboneMeshDistorter d;
    d.setUndistortedMesh(&source);
    d.SetEdges(-0.7f, 0.7f, 0);
    d.CreateBackboneWithAnchorPoints({-1, 0, 0}, {0, 0, 0}, {1, 0, 0}, 0.5f, 160, true);
    d.CreateBackboneWithAnchorPoints({1, 0, 0}, {0, 0, 0}, {-1, 0, 0}, 0.5f, 160, true);
    const auto& kept = d.distortedMesh();
    EXPECT_NEAR(kept[0].x, -0.5f, 1e-4f);
    EXPECT_NEAR(kept[0].y, 0.2f, 1e-4f);

    // Exchanged from the first backbone on, the mesh is turned by 180 degrees.
    BackboneMeshDistorter fresh;
    fresh.setUndistortedMesh(&source);
    fresh.SetEdges(-0.7f, 0.7f, 0);
    fresh.CreateBackboneWithAnchorPoints({1, 0, 0}, {0, 0, 0}, {-1, 0, 0}, 0.5f, 160, true);
    const auto& turned = fresh.distortedMesh();
    EXPECT_NEAR(turned[0].x, 0.5f, 1e-4f);
    EXPECT_NEAR(turned[0].y, -0.2f, 1e-4f);
}

TEST(BackboneMeshDistorter, AnchorsOnTheCentralAnchorLeaveThePreviousBackbone) {
    BackboneMeshDistorter d;
    d.CreateBackbone({0, 0, 0}, {0.3f, 0, 0}, {0.6f, 0, 0}, {1, 0, 0}, false);
    const auto before = *d.backboneInfo;
    d.requiresRedistortion = false;
    d.CreateBackboneWithAnchorPoints({0, 0, 0}, {0, 0, 0}, {1, 0, 0}, 0.5f, 160, true);
    EXPECT_FALSE(d.requiresRedistortion);
    EXPECT_EQ(d.backboneInfo->front().origin, before.front().origin);
}

TEST(BackboneMeshDistorter, EdgesMapToTheEndsAndOutsidersKeepOnlyTheirOffset) {
    std::vector<engine::Vector3> source = {{-1, 0, 0}, {1, 0, 0}, {-3, 0.25f, 0}, {3, -0.25f, 0}, {0, 0, 5}};
    BackboneMeshDistorter d;
    d.setUndistortedMesh(&source);
    d.SetEdges(-1, 1, 0);
    // A quarter turn: the backbone climbs from (0, 0) to (0, 1) before centring.
    d.CreateBackbone({0, 0, 0}, {0, 0.3f, 0}, {0, 0.6f, 0}, {0, 1, 0}, false);
    const auto& bent = d.distortedMesh();
    const auto& e = *d.backboneInfo;
    auto placed = [&](const BackboneMeshDistorter::BackboneInfo& info) {
        return engine::Vector3(2 * info.origin.x - 1, info.origin.y, 0);
    };
    EXPECT_NEAR(glm::length(bent[0] - placed(e.front())), 0, 1e-5f);
    EXPECT_NEAR(glm::length(bent[1] - placed(e.back())), 0, 1e-5f);
    EXPECT_NEAR(glm::length(bent[2] - (placed(e.front()) + e.front().normal * 0.25f)), 0, 1e-5f);
    EXPECT_NEAR(glm::length(bent[3] - (placed(e.back()) + e.back().normal * -0.25f)), 0, 1e-5f);
    EXPECT_FLOAT_EQ(bent[4].z, 0);  // the source's z is not used
}

TEST(BackboneMeshDistorter, CoincidingEdgesPutEveryVertexOnTheFirstElement) {
    std::vector<engine::Vector3> source = {{0, 0, 0}, {0.4f, 0, 0}, {-0.4f, 0, 0}};
    BackboneMeshDistorter d;
    d.setUndistortedMesh(&source);
    d.SetEdges(0.2f, 0.2f, 0);
    d.CreateBackbone({0, 0, 0}, {0.3f, 0, 0}, {0.6f, 0, 0}, {1, 0, 0}, false);
    for (const engine::Vector3& v : d.distortedMesh()) {
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
        EXPECT_NEAR(v.x, 0.2f, 1e-5f);
    }
}

TEST(BackboneMeshDistorter, CopiesFollowTheBackboneAndRecomputeOnlyWhenFlagged) {
    std::vector<engine::Vector3> source = Sample();
    BackboneMeshDistorter outer, copy;
    outer.SetEdges(-0.7f, 0.7f, 0);
    outer.CreateBackboneWithAnchorPoints({-1, -1, 0}, {0, 0, 0}, {1, -1, 0}, 0.5f, 80, true);
    copy.setUndistortedMesh(&source);
    copy.CopyBackbone(outer);
    EXPECT_EQ(copy.backboneInfo, outer.backboneInfo);
    EXPECT_FLOAT_EQ(copy.leftEdge, -0.7f);
    const engine::Vector3 first = copy.distortedMesh()[0];
    EXPECT_FALSE(copy.requiresRedistortion);
    source[0].y = 0.25f;
    EXPECT_EQ(copy.distortedMesh()[0], first);  // not flagged: the old result
    copy.ForceUpdate();
    EXPECT_NE(copy.distortedMesh()[0], first);
}

// The four points a backbone is drawn through.
struct Curve {
    engine::Vector3 first, handle1, handle2, last;
};

void Build(BackboneMeshDistorter& d, const Curve& c) {
    d.CreateBackbone(c.first, c.handle1, c.handle2, c.last, false);
}

// What a distorter that never bent before makes of the source on the curve, edges 0 and 1.
std::vector<engine::Vector3> FreshBend(std::vector<engine::Vector3> source, const Curve& c, int elements) {
    BackboneMeshDistorter fresh;
    fresh.numBackboneElements = elements;
    fresh.setUndistortedMesh(&source);
    fresh.SetEdges(0, 1, 0);
    Build(fresh, c);
    return fresh.distortedMesh();
}

// Bit for bit, so that a zero's sign counts too.
bool SameBits(const std::vector<engine::Vector3>& a, const std::vector<engine::Vector3>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0;
}

bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

const Curve kArc{{0, 0, 0}, {0.3f, 0.4f, 0}, {0.7f, 0.4f, 0}, {1, 0, 0}};
const Curve kBack{{1, 0.2f, 0}, {0.7f, -0.2f, 0}, {0.3f, -0.5f, 0}, {0, 0, 0}};
const Curve kS{{0, 0, 0}, {0.6f, 0.5f, 0}, {0.4f, -0.5f, 0}, {1, 0, 0}};
// Every element in one place: every fraction 0, every normal 0.
const Curve kPoint{{0.2f, 0.1f, 0}, {0.2f, 0.1f, 0}, {0.2f, 0.1f, 0}, {0.2f, 0.1f, 0}};

// Arcs from a little flatter on the left to a little flatter on the right: their elements'
// fractions differ by a little, so that a vertex on one arc's fraction lies just to either side of
// it on the others.
std::vector<Curve> Arcs() {
    std::vector<Curve> arcs;
    for (int i = 0; i <= 20; ++i)
        arcs.push_back(
            {{0, 0, 0}, {0.3f, 0.3f + 0.01f * float(i), 0}, {0.7f, 0.5f - 0.01f * float(i), 0}, {1, 0, 0}});
    return arcs;
}

// Source vertices exactly at the arcs' element fractions (with the edges 0 and 1 a vertex's x is
// its fraction), before the first and past the last, out of order.
std::vector<engine::Vector3> AwkwardSource() {
    std::vector<engine::Vector3> source;
    float y = 0.3f;
    for (const Curve& c : Arcs()) {
        BackboneMeshDistorter arc;
        Build(arc, c);
        for (const auto& e : *arc.backboneInfo) {
            source.push_back({e.x, y, 0});
            y = 0.01f - 0.97f * y;
        }
    }
    source.push_back({-0.2f, 0.1f, 0});
    source.push_back({1.3f, -0.1f, 0});
    std::reverse(source.begin() + 10, source.begin() + 40);
    std::rotate(source.begin(), source.begin() + 23, source.end());
    return source;
}

// A distorter keeps where each vertex lay along its last backbone to look there first: whatever
// backbones came before, a bend is the one a fresh distorter makes.
TEST(BackboneMeshDistorter, ABendIsTheSameWhateverBackbonesCameBefore) {
    std::vector<engine::Vector3> source = AwkwardSource();
    BackboneMeshDistorter kept;
    kept.setUndistortedMesh(&source);
    kept.SetEdges(0, 1, 0);
    struct Step {
        const char* what;
        Curve curve;
        int elements;
    };
    std::vector<Step> steps = {
        {"an arc", kArc, 30},
        {"the arc again", kArc, 30},
        {"turned back", kBack, 30},
        {"a point", kPoint, 30},
        {"an S", kS, 30},
        {"the arc", kArc, 30},
        {"seven elements", kArc, 7},
        {"a point of seven", kPoint, 7},
        {"an S of thirty", kS, 30},
        {"two elements", kBack, 2},
        {"the arc once more", kArc, 30},
    };
    const std::vector<Curve> arcs = Arcs();
    for (size_t i = 0; i < 2 * arcs.size(); ++i)
        steps.push_back({"one of the arcs", arcs[i * 8 % arcs.size()], 30});
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "step " << i << ", " << steps[i].what);
        kept.numBackboneElements = steps[i].elements;
        Build(kept, steps[i].curve);
        EXPECT_TRUE(SameBits(kept.distortedMesh(), FreshBend(source, steps[i].curve, steps[i].elements)));
    }
}

// The backbone's elements lie where the curve of its four points is at evenly spaced parameters,
// each exactly the point the shape generator gives there (in the plane).
TEST(BackboneMeshDistorter, TheElementsAreTheCurvesPointsBitForBit) {
    for (const Curve& c : {kArc, kS, kBack, Curve{{0.1f, -3, 7}, {2, 5, -1}, {-4, 0.3f, 2}, {9, -2, 0.5f}}})
        for (const int n : {2, 7, 30}) {
            BackboneMeshDistorter d;
            d.numBackboneElements = n;
            Build(d, c);
            const auto& e = *d.backboneInfo;
            ASSERT_EQ(e.size(), size_t(n));
            for (int i = 0; i < n; ++i) {
                const float t = i == 0 ? 0.0f : float(i) * (1.0f / float(n - 1));
                engine::Vector3 p = ShapeGenerator::GetBezierPoint(t, c.first, c.handle1, c.handle2, c.last);
                p.z = 0;
                EXPECT_EQ(std::memcmp(&e[size_t(i)].origin, &p, sizeof p), 0)
                    << n << " elements, element " << i;
            }
        }
}

// A distorter that shares a backbone follows it when the backbone is built again in place.
TEST(BackboneMeshDistorter, ACopyBendsOnTheBackboneAsItWasBuiltLast) {
    std::vector<engine::Vector3> source = AwkwardSource();
    BackboneMeshDistorter outer, copy;
    outer.SetEdges(0, 1, 0);
    copy.setUndistortedMesh(&source);
    Build(outer, kArc);
    copy.CopyBackbone(outer);
    ASSERT_TRUE(SameBits(copy.distortedMesh(), FreshBend(source, kArc, 30)));
    Build(outer, kS);
    copy.ForceUpdate();
    EXPECT_TRUE(SameBits(copy.distortedMesh(), FreshBend(source, kS, 30)));
}

// Distorters that copy one backbone keep and make their bends as each would on a backbone of its
// own: the same bound on the shift, the same bends kept, the same vertices.
TEST(BackboneMeshDistorter, DistortersOnOneBackboneKeepTheirBendsAsEachWouldAlone) {
    std::vector<engine::Vector3> wide = AwkwardSource(), small = Sample();
    struct Member {
        const char* what;
        std::vector<engine::Vector3>* source;
        float left, right, keepWithin;
    };
    const Member members[] = {{"the first", &wide, 0, 1, 0.01f},
                              {"a smaller source kept farther", &small, 0, 1, 0.03f},
                              {"other edges", &small, -0.7f, 0.7f, 0.01f}};
    BackboneMeshDistorter lead;
    std::vector<BackboneMeshDistorter> copies(3), alone(3);
    lead.SetEdges(0, 1, 0);
    for (size_t m = 0; m < 3; ++m)
        for (BackboneMeshDistorter* d : {&copies[m], &alone[m]}) {
            d->setUndistortedMesh(members[m].source);
            d->SetEdges(members[m].left, members[m].right, 0);
            d->keepWithin = members[m].keepWithin;
        }
    for (int step = 0; step < 40; ++step) {
        // The arc rises and leans by a little each step and jumps every tenth.
        const float rise = 0.3f + 0.002f * float(step) + (step % 10 == 9 ? 0.05f : 0.0f);
        const Curve arc{{0, 0, 0}, {0.3f + 0.001f * float(step), rise, 0}, {0.7f, 0.4f, 0}, {1, 0, 0}};
        Build(lead, arc);
        for (size_t m = 0; m < 3; ++m) {
            SCOPED_TRACE(testing::Message() << "step " << step << ", " << members[m].what);
            copies[m].CopyBackbone(lead);
            copies[m].SetEdges(members[m].left, members[m].right, 0);
            Build(alone[m], arc);
            EXPECT_TRUE(SameBits(copies[m].ShiftSinceLastBend(), alone[m].ShiftSinceLastBend()));
            EXPECT_TRUE(SameBits(copies[m].distortedMesh(), alone[m].distortedMesh()));
            EXPECT_EQ(copies[m].bendsKept, alone[m].bendsKept);
        }
    }
    EXPECT_GT(copies[0].bendsKept, 5);
    EXPECT_GT(copies[0].bendsMade, 5);
}

// Telling which source vertices changed in place bends as a distorter given the changed source from
// the start, and a bend kept within a bound is not kept across such a change.
TEST(BackboneMeshDistorter, SourceVerticesChangedInPlaceAreBentAsTheyNowStand) {
    std::vector<engine::Vector3> source = AwkwardSource();
    BackboneMeshDistorter d;
    d.setUndistortedMesh(&source);
    d.SetEdges(0, 1, 0);
    d.keepWithin = 1;
    Build(d, kArc);
    (void)d.distortedMesh();
    for (size_t i = 5; i < 9; ++i) source[i] = {0.9f - 0.2f * float(i - 5), 0.6f, 0};
    d.SourceChanged(5, 4);
    const long long made = d.bendsMade;
    EXPECT_TRUE(SameBits(d.distortedMesh(), FreshBend(source, kArc, 30)));
    EXPECT_EQ(d.bendsMade, made + 1);
}

TEST(BackboneMeshDistorter, EdgesFromTheMesh) {
    std::vector<engine::Vector3> source = {{-0.3f, 0.1f, 0}, {0.5f, -0.3f, 0}, {0.1f, 0.5f, 0}};
    BackboneMeshDistorter d;
    d.setUndistortedMesh(&source);
    d.CalculateEdgesFromMesh();
    EXPECT_FLOAT_EQ(d.leftEdge, -0.3f);
    EXPECT_FLOAT_EQ(d.rightEdge, 0.5f);
    EXPECT_FLOAT_EQ(d.middleY, 0.1f);
}

TEST(BackboneMeshDistorter, TheViewMeshHoldsThreePointsPerElementAndOne) {
    BackboneMeshDistorter d;
    d.CreateBackbone({0, 0, 0}, {0.3f, 0.2f, 0}, {0.6f, 0.2f, 0}, {1, 0, 0}, true);
    engine::Mesh mesh;
    d.AssignBackboneMesh(mesh);
    EXPECT_EQ(mesh.vertexCount(), 3 * 30 + 1);
}

}  // namespace
