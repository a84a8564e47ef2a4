#include "world/amoeba/body/backbone_mesh_distorter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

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
