/*
 * Builds body outlines from genes and checks the Bezier points, the samples along them and the
 * sphere positions spread over them. The outline has length 1 along x, from the head at 0.5 to the
 * tail at -0.5, and its width is 1 divided by the aspect ratio. It starts at the head, runs along
 * the negative y side to the tail and returns on the positive side. Unusable or extreme genes must
 * still give a finite outline.
 */
#include "world/amoeba/body/amoeba_structure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Pointiness 0 means a round end, so a test that names just the aspect ratio gets two round caps.
GeneticsValues Genes(float aspectRatio, float headPointiness = 0, float tailPointiness = 0) {
    GeneticsValues genes;
    genes.bodyAspectRatio = aspectRatio;
    genes.headPointiness = headPointiness;
    genes.tailPointiness = tailPointiness;
    return genes;
}

// The structure returned keeps a pointer to the caller's genes, so they must outlive it. That is
// why the tests hold them in a named variable and do not pass a temporary.
AmoebaStructure Built(const GeneticsValues& genes) {
    AmoebaStructure structure;
    structure.genetics = &genes;
    structure.CreateStructure();
    return structure;
}

float Length(const Float3& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

struct OutlineCase {
    float aspectRatio;
    size_t points;
    size_t samples;
    float lengthAbove, lengthBelow;
};

class StructureOutline : public ::testing::TestWithParam<OutlineCase> {};

TEST_P(StructureOutline, PointsSamplesAndLength) {
    const OutlineCase c = GetParam();
    GeneticsValues genes = Genes(c.aspectRatio);
    AmoebaStructure structure = Built(genes);
    EXPECT_EQ(structure.structureRawValues.bodyBezierPoints.size(), c.points);
    EXPECT_EQ(structure.bodyBezierPathPoints.size(), c.samples);
    EXPECT_GT(structure.totalBodyBezierPathPointsLength, c.lengthAbove);
    EXPECT_LT(structure.totalBodyBezierPathPointsLength, c.lengthBelow);
}

// The upper bounds are the exact perimeters for the first two rows: a circle of diameter 1 has
// 3.1416, and aspect 2 has two sides of 0.5 plus a circle of diameter 0.5, 1 + 1.5708 = 2.5708.
// Straight pieces between samples cut the curves short, so the sum stays just below.
INSTANTIATE_TEST_SUITE_P(AspectRatios, StructureOutline,
                         ::testing::Values(OutlineCase{1.0f, 6, 20, 3.1f, 3.1416f},
                                           OutlineCase{2.0f, 8, 30, 2.5f, 2.5708f},
                                           OutlineCase{3.0f, 10, 40, 1.0f, 3.0f}));

TEST(Structure, AspectTwoGivesTheStadiumVertices) {
    GeneticsValues genes = Genes(2.0f);
    AmoebaStructure structure = Built(genes);
    const auto& p = structure.structureRawValues.bodyBezierPoints;
    // Width 1/2 gives caps of radius 0.25. Both tips occur twice, as the end of one half of the
    // outline and the start of the other.
    const float expected[8][2] = {{0.5f, 0},  {0.25f, -0.25f}, {-0.25f, -0.25f}, {-0.5f, 0},
                                  {-0.5f, 0}, {-0.25f, 0.25f}, {0.25f, 0.25f},   {0.5f, 0}};
    for (int i = 0; i < 8; ++i) {
        EXPECT_NEAR(p[size_t(i)].vertex.x, expected[i][0], 1e-6f) << i;
        EXPECT_NEAR(p[size_t(i)].vertex.y, expected[i][1], 1e-6f) << i;
        // A quarter circle is drawn by a cubic Bezier curve with handles of about 0.5523 times the
        // radius, here 0.25 * 0.5523 = 0.13807.
        EXPECT_NEAR(Length(p[size_t(i)].handle), 0.13807f, 1e-5f) << i;
    }
}

TEST(Structure, AspectThreeHasSidePoints) {
    GeneticsValues genes = Genes(3.0f);
    AmoebaStructure structure = Built(genes);
    const auto& p = structure.structureRawValues.bodyBezierPoints;
    // Points 2 and 7 sit midway along the two sides, at half the width of 1/3. Their handles point
    // opposite ways because the outline runs towards the tail on one side and back to the head on
    // the other.
    EXPECT_NEAR(p[2].vertex.x, 0.0f, 1e-6f);
    EXPECT_NEAR(p[2].vertex.y, -1.0f / 6.0f, 1e-6f);
    EXPECT_NEAR(p[2].handle.x, -1.0f / 6.0f, 1e-6f);
    EXPECT_NEAR(p[7].vertex.y, 1.0f / 6.0f, 1e-6f);
    EXPECT_NEAR(p[7].handle.x, 1.0f / 6.0f, 1e-6f);
}

TEST(Structure, HeadPointinessMovesTheTipHandles) {
    GeneticsValues genes = Genes(2.0f, 1.0f);
    AmoebaStructure structure = Built(genes);
    const auto& p = structure.structureRawValues.bodyBezierPoints;
    // Full pointiness pulls the tip handle back by half the cap radius, 0.25 / 2 = 0.125, and
    // leaves its y part as for a round end.
    EXPECT_NEAR(p[0].handle.x, -0.125f, 1e-6f);
    EXPECT_NEAR(p[0].handle.y, -0.13807f, 1e-5f);
    EXPECT_NEAR(p[7].handle.x, 0.125f, 1e-6f);
    EXPECT_NEAR(p[3].handle.x, 0.0f, 1e-6f);  // the tail stays round
}

TEST(Structure, FourPositionsOnARoundBody) {
    GeneticsValues genes = Genes(1.0f);
    AmoebaStructure structure = Built(genes);
    std::vector<engine::Vector3> positions;
    structure.CalculateSpherePositions(positions, 4);
    ASSERT_EQ(positions.size(), 4u);
    // Quarter steps along the outline from the head. Positions are found from the samples and not
    // on the exact circle, hence the tolerance of 0.02.
    const float expected[4][2] = {{0.5f, 0}, {0, -0.5f}, {-0.5f, 0}, {0, 0.5f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(positions[size_t(i)].x, expected[i][0], 0.02f) << i;
        EXPECT_NEAR(positions[size_t(i)].y, expected[i][1], 0.02f) << i;
    }
    // A single sphere sits in the centre and not on the outline. The vector is reused, so the
    // sizes also show that old positions are cleared.
    structure.CalculateSpherePositions(positions, 1);
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_EQ(positions[0], engine::Vector3(0.0f));
    structure.CalculateSpherePositions(positions, 0);
    EXPECT_TRUE(positions.empty());
}

TEST(Structure, BuildingTwiceRebuildsTheSamples) {
    GeneticsValues genes = Genes(2.0f);
    AmoebaStructure structure = Built(genes);
    structure.CreateStructure();
    // Appending to the first build's samples would give 60.
    EXPECT_EQ(structure.bodyBezierPathPoints.size(), 30u);
}

TEST(Structure, EveryCountOfPositionsIsFilledWithinTheOutline) {
    GeneticsValues genes = Genes(2.3f);
    AmoebaStructure structure = Built(genes);
    std::vector<engine::Vector3> positions;
    for (int n = 2; n <= 60; ++n) {
        structure.CalculateSpherePositions(positions, n);
        ASSERT_EQ(positions.size(), size_t(n));
        for (auto& p : positions) {
            EXPECT_LE(std::abs(p.x), 0.5f + 1e-5f);
            EXPECT_TRUE(std::isfinite(p.y));
        }
    }
}

TEST(Structure, UnusableGenesTakeTheirDefaults) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Pointiness is NaN and infinite in each round as well, and must fall back to 0. The length
    // comparison would fail on NaN, which equals nothing, so it also proves the result finite.
    for (float aspect : {0.0f, -2.0f, nan, inf}) {
        GeneticsValues genes = Genes(aspect, nan, inf);
        AmoebaStructure structure = Built(genes);
        GeneticsValues defaults = Genes(AmoebaStructure::defaultBodyAspectRatio);
        AmoebaStructure expected = Built(defaults);
        EXPECT_EQ(structure.bodyBezierPathPoints.size(), expected.bodyBezierPathPoints.size()) << aspect;
        EXPECT_FLOAT_EQ(structure.totalBodyBezierPathPointsLength, expected.totalBodyBezierPathPointsLength);
    }
}

TEST(Structure, AHugeAspectRatioHasABoundedNumberOfSidePoints) {
    GeneticsValues genes = Genes(1e30f);
    AmoebaStructure structure = Built(genes);
    // The bound allows 50 points on each side plus 8 others, 108 in all, however long and thin the
    // body is.
    EXPECT_LE(structure.structureRawValues.bodyBezierPoints.size(), size_t(2 * 50 + 8));
}

}  // namespace
