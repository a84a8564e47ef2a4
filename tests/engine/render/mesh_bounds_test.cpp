/*
 * Checks that a mesh's recalculated box equals, bit for bit, the one a plain loop finds over the
 * same vertices. Cases() builds vertex lists with awkward lengths, signed zeros, NaN and
 * infinities, and the parameterised test feeds each list to a fresh mesh and to RunningBounds().
 * The later tests keep one mesh through a run of calls, so the order of their steps matters: each
 * expectation rests on the state left by the calls before it. They cover when a box is worked out
 * anew and which triangle lists a mesh takes or refuses.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/mesh.h"

namespace {

using engine::Vector3;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The box of a plain running minimum and maximum over the vertices in order.
engine::Bounds RunningBounds(const std::vector<Vector3>& vertices) {
    // Needs at least one vertex. Starting from the first vertex rather than from infinities is
    // what lets a NaN or a signed zero in it stay in the result.
    Vector3 lo = vertices[0], hi = vertices[0];
    for (const Vector3& v : vertices) {
        // glm::min and glm::max replace the kept value only when the new one is strictly smaller
        // or larger. So of two equal zeros the earlier one stays, a NaN met later is passed over,
        // and a NaN in the first vertex is never replaced.
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    return engine::Bounds::MinMax(lo, hi);
}

bool SameBits(const engine::Bounds& a, const engine::Bounds& b) {
    // Comparing bytes tells -0.0f from 0.0f and lets a NaN equal a NaN of the same bits;
    // operator== would do neither.
    return std::memcmp(&a.center, &b.center, sizeof a.center) == 0 &&
           std::memcmp(&a.extents, &b.extents, sizeof a.extents) == 0;
}

// count vertices on a small grid of values (x never 0, y 0 now and then).
std::vector<Vector3> Ring(int count) {
    std::vector<Vector3> v;
    // x repeats every five vertices from -1.5 to 2.5, and y every seven from 2 down to -4. Ring(9)
    // therefore has its minimum at (-1.5, -4, 0) and its maximum at (2.5, 2, 0).
    for (int i = 0; i < count; ++i) v.emplace_back(float(i % 5) - 1.5f, 2.0f - float(i % 7), 0.0f);
    return v;
}

struct BoundsCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // or underscores.
    const char* name;
    std::vector<Vector3> vertices;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the vertices.
void PrintTo(const BoundsCase& c, std::ostream* out) {
    *out << c.name;
}

class MeshBounds : public testing::TestWithParam<BoundsCase> {};

TEST_P(MeshBounds, AreThoseOfARunningMinimumAndMaximumBitForBit) {
    engine::Mesh mesh;
    mesh.SetVertices(GetParam().vertices);
    mesh.RecalculateBounds();
    const engine::Bounds expected = RunningBounds(GetParam().vertices);
    EXPECT_TRUE(SameBits(mesh.bounds(), expected))
        << "center " << mesh.bounds().center.x << " " << mesh.bounds().center.y << " "
        << mesh.bounds().center.z << " against " << expected.center.x << " " << expected.center.y << " "
        << expected.center.z;
}

std::vector<BoundsCase> Cases() {
    std::vector<BoundsCase> cases;
    auto with = [](int count, std::initializer_list<std::pair<int, Vector3>> put) {
        std::vector<Vector3> v = Ring(count);
        // Each index put must be below count, as nothing checks it here.
        for (const auto& [at, value] : put) v[size_t(at)] = value;
        return v;
    };
    // The lengths 3, 4, 9 and 13 are less than one group of four, exactly one, and two or three
    // groups with one vertex left over.
    cases.push_back({"ThreeVertices", {{1, 2, 3}, {-1, 5, 0}, {4, -2, 1}}});
    cases.push_back({"FourVertices", Ring(4)});
    cases.push_back({"NineVertices", Ring(9)});
    cases.push_back({"ThirteenVertices", Ring(13)});
    // Zeros of both signs at places that vertices taken four at a time meet in another order than
    // the list's.
    auto rising = [](int count) {
        std::vector<Vector3> v;
        // x starts at 1 and rises, y starts at -1 and falls, so a zero put anywhere becomes the
        // smallest x or the largest y.
        for (int i = 0; i < count; ++i) v.emplace_back(1.0f + float(i), -1.0f - float(i), 0.5f);
        return v;
    };
    cases.push_back({"FirstZeroBeforeZerosOfEarlierPlaces", [&] {
                         std::vector<Vector3> v = rising(12);
                         // In groups of four, index 4 shares the first place with index 0, while
                         // index 1 has the second. Joining the places in order would meet the 0.0f
                         // of index 4 first, but the running minimum keeps the -0.0f of index 1.
                         v[1].x = -0.0f;  // the smallest x, first
                         v[4].x = 0.0f;
                         v[2].y = 0.0f;  // the largest y, first
                         v[5].y = -0.0f;
                         v[8].y = -0.0f;
                         return v;
                     }()});
    cases.push_back({"FirstZeroBeforeAZeroAtTheEnd", [&] {
                         std::vector<Vector3> v = rising(13);
                         v[5].x = -0.0f;
                         // Index 12 is the one vertex left after three groups of four.
                         v[12].x = 0.0f;
                         v[6].y = 0.0f;
                         v[12].y = -0.0f;
                         return v;
                     }()});
    cases.push_back({"ZerosFromTheFirstVertex", [&] {
                         std::vector<Vector3> v = rising(12);
                         v[0] = {0.0f, -0.0f, 0.5f};
                         v[1] = {-0.0f, 0.0f, 0.5f};
                         return v;
                     }()});
    cases.push_back({"AllZOnMinusZero", [] {
                         std::vector<Vector3> v = Ring(10);
                         for (Vector3& p : v) p.z = -0.0f;
                         return v;
                     }()});
    cases.push_back({"NaNAfterTheFirst", with(12, {{3, {kNaN, 0.5f, kNaN}}, {8, {0.25f, kNaN, 1}}})});
    // x stays NaN in both corners, while y and z still follow the other vertices: y runs from -4
    // to 2.
    cases.push_back({"NaNFirst", with(12, {{0, {kNaN, 0, 1}}})});
    cases.push_back({"Infinities", with(12, {{2, {kInf, -kInf, 0}}, {11, {-kInf, 3, kInf}}})});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Vertices, MeshBounds, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<BoundsCase>& c) {
                             return std::string(c.param.name);
                         });

// Bounds are worked out again whenever the vertices or the bounds were set since.
TEST(MeshBoundsKept, FollowTheVerticesAndTheBoundsSet) {
    engine::Mesh mesh;
    const std::vector<Vector3> a = Ring(10), b = Ring(11);
    mesh.SetVertices(a);
    mesh.RecalculateBounds();
    EXPECT_TRUE(SameBits(mesh.bounds(), RunningBounds(a)));
    // The vertices are the same as at the last calculation, so a mesh that looked only at them
    // would wrongly keep this box.
    mesh.setBounds({Vector3(100), Vector3(1)});
    mesh.RecalculateBounds();
    EXPECT_TRUE(SameBits(mesh.bounds(), RunningBounds(a)));
    mesh.SetVertices(b);
    mesh.RecalculateBounds();
    EXPECT_TRUE(SameBits(mesh.bounds(), RunningBounds(b)));
    mesh.SetVertices(b);  // the same again
    mesh.RecalculateBounds();
    EXPECT_TRUE(SameBits(mesh.bounds(), RunningBounds(b)));
    mesh.Clear();
    // Clear() alone must bring back the default box, without a call to RecalculateBounds().
    EXPECT_TRUE(SameBits(mesh.bounds(), engine::Bounds{}));
    mesh.SetVertices(a);
    mesh.RecalculateBounds();
    EXPECT_TRUE(SameBits(mesh.bounds(), RunningBounds(a)));
}

// Triangles naming a vertex that is not there, or not in threes, are refused and the last ones
// stay; the same triangles again are taken without counting as a change.
TEST(MeshTriangles, AreRefusedWhenTheyNameNoVertexAndKeptWhenTheSame) {
    engine::Mesh mesh;
    mesh.SetVertices(std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    const std::vector<int> two{0, 1, 2, 2, 1, 3};
    ASSERT_TRUE(mesh.SetTriangles(two));
    const uint64_t stamp = mesh.changeStamp();
    EXPECT_TRUE(mesh.SetTriangles(two));
    EXPECT_EQ(mesh.changeStamp(), stamp);
    // With four vertices the valid indices are 0 to 3. The lists try the first index past the end,
    // a negative one, and a fault in the third triangle after two good ones.
    for (const std::vector<int>& bad :
         {std::vector<int>{0, 1, 4, 2, 1, 3}, std::vector<int>{0, 1, -1, 2, 1, 3},
          std::vector<int>{0, 1, 2, 2, 1, 3, 0, 0, 9}}) {
        // A new capture for each list, so a message logged for one cannot satisfy the check for
        // the next.
        engine::LogCapture log;
        EXPECT_FALSE(mesh.SetTriangles(bad));
        EXPECT_TRUE(log.Contains("outside the vertices"));
    }
    {
        engine::LogCapture log;
        // All four indices exist, so only their number can be the reason for refusal.
        EXPECT_FALSE(mesh.SetTriangles(std::vector<int>{0, 1, 2, 3}));
        EXPECT_TRUE(log.Contains("not a multiple of three"));
    }
    EXPECT_EQ(mesh.GetIndices(0), (std::vector<uint32_t>{0, 1, 2, 2, 1, 3}));
    EXPECT_EQ(mesh.changeStamp(), stamp);
    ASSERT_TRUE(mesh.SetTriangles(std::vector<int>{3, 1, 2}));
    EXPECT_EQ(mesh.GetIndices(0), (std::vector<uint32_t>{3, 1, 2}));
    EXPECT_NE(mesh.changeStamp(), stamp);
}

}  // namespace
