// Polygon colliders: concave outlines split into convex pieces, and bad outlines rejected.

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/log.h"
#include "engine/physics/chain_collider2d.h"
#include "engine/physics/edge_collider2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/polygon_decomposition.h"
#include "engine/physics/world_state.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

// A five-pointed star with 10 corners and a C shape: both concave.
std::vector<Vector2> Star() {
    std::vector<Vector2> pts;
    for (int i = 0; i < 10; ++i) {
        float a = 3.14159265f * float(i) / 5.0f + 0.3f;
        float r = i % 2 == 0 ? 2.0f : 0.8f;
        pts.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return pts;
}

std::vector<Vector2> CShape() {
    return {{-2, -2}, {2, -2}, {2, -1}, {-1, -1}, {-1, 1}, {2, 1}, {2, 2}, {-2, 2}};
}

float DistanceToOutline(const std::vector<Vector2>& path, Vector2 p) {
    float best = std::numeric_limits<float>::max();
    for (size_t i = 0; i < path.size(); ++i) {
        Vector2 a = path[i], b = path[(i + 1) % path.size()];
        float t = glm::clamp(glm::dot(p - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
        best = std::min(best, glm::length(p - (a + t * (b - a))));
    }
    return best;
}

class ConcaveTest : public PhysicsTest, public ::testing::WithParamInterface<int> {};

TEST_P(ConcaveTest, ColliderAgreesWithPointInPolygonOnAGrid) {
    std::vector<Vector2> path = GetParam() == 0 ? Star() : CShape();
    auto& go = Object("Outline", {0, 0});
    auto& collider = go.AddComponent<engine::PolygonCollider2D>();
    collider.setPoints(path);
    ASSERT_GT(collider.shapeCount(), 1);
    int checked = 0;
    for (float x = -2.5f; x <= 2.5f; x += 0.1f) {
        for (float y = -2.5f; y <= 2.5f; y += 0.1f) {
            Vector2 p(x, y);
            if (DistanceToOutline(path, p) < 0.02f) continue;  // the physics' skin sits on the outline
            EXPECT_EQ(collider.OverlapPoint(p), engine::detail::PointInPath(path, p)) << x << ", " << y;
            ++checked;
        }
    }
    EXPECT_GT(checked, 2000);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ConcaveTest, ::testing::Values(0, 1),
                         [](const auto& p) { return p.param == 0 ? "Star" : "CShape"; });

TEST_F(PhysicsTest, ScaledAndRotatedPolygonFollowsItsObject) {
    auto& go = Object("Outline", {1, 1});
    go.transform().setEulerAngles({0, 0, 90});
    go.transform().setLocalScale({2, 1, 1});
    auto& collider = go.AddComponent<engine::PolygonCollider2D>();
    collider.setPoints(CShape());
    // Local (1.5, 0) is in the C's opening; (−1.5, 0) is in its back. Scaled by 2 in x, turned 90°.
    EXPECT_FALSE(collider.OverlapPoint({1, 1 + 3}));
    EXPECT_TRUE(collider.OverlapPoint({1, 1 - 3}));
}

struct BadPath {
    const char* name;
    std::vector<Vector2> points;
    const char* reason;
};
void PrintTo(const BadPath& c, std::ostream* os) {
    *os << c.name;
}

class BadPathTest : public PhysicsTest, public ::testing::WithParamInterface<BadPath> {};

TEST_P(BadPathTest, PathIsLeftOutWithALog) {
    engine::LogCapture log;
    auto& go = Object("Outline", {0, 0});
    auto& collider = go.AddComponent<engine::PolygonCollider2D>();
    collider.setPathCount(2);
    collider.SetPath(0, GetParam().points);
    collider.SetPath(1, std::vector<Vector2>{{5, 5}, {6, 5}, {6, 6}});  // a good path beside it
    EXPECT_EQ(collider.shapeCount(), 1);
    EXPECT_TRUE(log.Contains(GetParam().reason));
    EXPECT_FALSE(collider.OverlapPoint({0.1f, 0.1f}));
    EXPECT_TRUE(collider.OverlapPoint({5.8f, 5.3f}));

    // Logged once, not again on every rebuild.
    log.Clear();
    collider.SetPath(0, GetParam().points);
    EXPECT_EQ(collider.shapeCount(), 1);
    EXPECT_FALSE(log.Contains(GetParam().reason));
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(Paths, BadPathTest,
                         ::testing::Values(BadPath{"Bowtie", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, "cross"},
                                           BadPath{"NotFinite", {{0, 0}, {1, 0}, {kNaN, 1}}, "finite"},
                                           BadPath{"Collinear", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, "no area"},
                                           BadPath{"TwoPoints", {{0, 0}, {1, 1}}, "fewer than three"},
                                           BadPath{"Repeated", {{0, 0}, {0, 0}, {0, 0}}, "no area"}),
                         [](const auto& p) { return std::string(p.param.name); });

// A convex piece with a corner within a thousandth of a radian of the line through its
// neighbours, in the order a piece of the amoeba's moving outline came out in play: Box2D's own
// wrap of these corners, in single precision, does not close and stops the program. Handed over
// as a piece, it is taken, and stands where its corners are.
const std::vector<b2Vec2> kNearlyStraightCorner{
    {0.0161163658f, -0.256638229f}, {0.0654120594f, 0.114350721f}, {0.509073079f, 3.45324969f},
    {0.014193207f, 4.71680546f},    {-0.508431196f, 3.90623832f},  {-0.631884575f, 2.970227f},
    {-0.736842811f, 1.70942092f},   {-0.752188802f, 0.741644144f}};

TEST(ConvexPieceDeathTest, BoxTwoDAloneStopsOnACornerNearlyInLine) {
    EXPECT_DEATH(
        {
            b2PolygonShape polygon;
            polygon.Set(kNearlyStraightCorner.data(), int32(kNearlyStraightCorner.size()));
        },
        "");
}

TEST(ConvexPiece, ACornerNearlyInLineIsTakenWhereTheCornersAre) {
    b2PolygonShape polygon;
    engine::detail::SetConvexPolygon(polygon, kNearlyStraightCorner.data(),
                                     int(kNearlyStraightCorner.size()));
    EXPECT_GE(polygon.m_count, 7);
    const b2Transform at(b2Vec2(0, 0), b2Rot(0));
    EXPECT_TRUE(polygon.TestPoint(at, {-0.3f, 2.0f}));
    EXPECT_TRUE(polygon.TestPoint(at, {0.0f, 4.5f}));
    EXPECT_TRUE(polygon.TestPoint(at, {0.0f, -0.2f}));
    EXPECT_FALSE(polygon.TestPoint(at, {0.5f, 0.5f}));
    EXPECT_FALSE(polygon.TestPoint(at, {-1.0f, 2.0f}));
    // Every corner given lies on the piece or within Box2D's skin of it.
    for (const b2Vec2& corner : kNearlyStraightCorner) {
        b2Vec2 inward = corner;
        inward *= 0.99f;
        EXPECT_TRUE(polygon.TestPoint(at, inward)) << corner.x << ", " << corner.y;
    }
}

// Corners Box2D wraps as they are go to it unchanged: a thin sliver keeps its three corners.
TEST(ConvexPiece, CornersBoxTwoDTakesGoUnchanged) {
    const std::vector<b2Vec2> sliver{{0, 0}, {2, 0}, {1, 0.01f}};
    b2PolygonShape polygon;
    engine::detail::SetConvexPolygon(polygon, sliver.data(), int(sliver.size()));
    EXPECT_EQ(polygon.m_count, 3);
    const b2Transform at(b2Vec2(0, 0), b2Rot(0));
    EXPECT_TRUE(polygon.TestPoint(at, {1.0f, 0.005f}));
    EXPECT_FALSE(polygon.TestPoint(at, {1.0f, 0.5f}));
}

// Corners that Box2D wraps itself reach it as they are, whichever way round and wherever the ring
// starts: the polygon is the one Box2D makes of them, to the bit.
struct TakenCorners {
    const char* name;
    std::vector<b2Vec2> corners;
};
void PrintTo(const TakenCorners& c, std::ostream* os) {
    *os << c.name;
}
class CornersTakenAsTheyAre : public ::testing::TestWithParam<TakenCorners> {};

TEST_P(CornersTakenAsTheyAre, GiveBoxTwoDsOwnPolygon) {
    const std::vector<b2Vec2>& corners = GetParam().corners;
    b2PolygonShape ours, boxTwoD;
    engine::detail::SetConvexPolygon(ours, corners.data(), int(corners.size()));
    boxTwoD.Set(corners.data(), int(corners.size()));
    ASSERT_EQ(ours.m_count, boxTwoD.m_count);
    for (int i = 0; i < ours.m_count; ++i) {
        EXPECT_EQ(ours.m_vertices[i].x, boxTwoD.m_vertices[i].x) << i;
        EXPECT_EQ(ours.m_vertices[i].y, boxTwoD.m_vertices[i].y) << i;
        EXPECT_EQ(ours.m_normals[i].x, boxTwoD.m_normals[i].x) << i;
        EXPECT_EQ(ours.m_normals[i].y, boxTwoD.m_normals[i].y) << i;
    }
    EXPECT_EQ(ours.m_centroid.x, boxTwoD.m_centroid.x);
    EXPECT_EQ(ours.m_centroid.y, boxTwoD.m_centroid.y);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CornersTakenAsTheyAre,
    ::testing::Values(
        TakenCorners{"SquareCounterClockwise", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        TakenCorners{"SquareClockwise", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}},
        TakenCorners{"HexagonFromItsLeft",
                     {{-1, 0}, {-0.5f, -0.87f}, {0.5f, -0.87f}, {1, 0}, {0.5f, 0.87f}, {-0.5f, 0.87f}}},
        TakenCorners{"HexagonShuffled",
                     {{0.5f, 0.87f}, {-1, 0}, {1, 0}, {-0.5f, -0.87f}, {-0.5f, 0.87f}, {0.5f, -0.87f}}},
        TakenCorners{"OctagonFarFromTheOrigin",
                     {{100.3f, 50},
                      {100.2f, 50.2f},
                      {100, 50.3f},
                      {99.8f, 50.2f},
                      {99.7f, 50},
                      {99.8f, 49.8f},
                      {100, 49.7f},
                      {100.2f, 49.8f}}},
        TakenCorners{"CornerInsideTheOthers", {{0, 0}, {2, 0}, {2, 2}, {1, 0.5f}, {0, 2}}},
        TakenCorners{"ThinTriangle", {{0, 0}, {2, 0}, {1, 0.01f}}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(PhysicsTest, OutlineReplacedEveryFrameKeepsItsContacts) {
    auto& ground = Ground("Ground", {0, 0}, {10, 1});
    (void)ground;
    auto& go = Object("Blob", {0, 1.5f});
    auto& collider = go.AddComponent<engine::PolygonCollider2D>();
    go.AddComponent<engine::Rigidbody2D>();
    auto& recorder = go.AddComponent<Recorder>();
    std::vector<Vector2> outline;
    for (int frame = 0; frame < 100; ++frame) {
        outline.clear();
        for (int i = 0; i < 24; ++i) {
            float a = 2.0f * 3.14159265f * float(i) / 24.0f;
            float r = 0.9f + 0.001f * float(frame % 2);  // a new outline each frame
            outline.push_back({r * std::cos(a), r * std::sin(a)});
        }
        collider.SetPath(0, std::span<const Vector2>(outline));
        Steps(1);
    }
    EXPECT_EQ(recorder.collisionEnter, 1);
    EXPECT_EQ(recorder.collisionExit, 0);
    EXPECT_NEAR(go.transform().position().y, 1.4f, 0.15f);
}

// A static outline (no body) that changes every frame, as the amoeba's body outline does: a ball
// resting on it stays in one contact, and the shape found by queries is this frame's.
TEST_F(PhysicsTest, StaticOutlineReplacedEveryFrameHoldsABallAndFollowsItsObject) {
    auto& slab = Object("Slab", {0, 0});
    auto& collider = slab.AddComponent<engine::PolygonCollider2D>();
    auto& ball = Ball("Ball", {0, 1.0f}, 0.5f);
    auto& recorder = ball.AddComponent<Recorder>();
    std::vector<Vector2> outline;
    for (int frame = 0; frame < 120; ++frame) {
        // A flat top at y = 0.5, with a notch in the bottom on odd frames (more pieces).
        outline = {{-5, -0.5f}, {5, -0.5f}, {5, 0.5f}, {-5, 0.5f}};
        if (frame % 2 == 1)
            outline = {{-5, -0.5f}, {-1, -0.5f}, {-1, 0},   {1, 0},
                       {1, -0.5f},  {5, -0.5f},  {5, 0.5f}, {-5, 0.5f}};
        collider.SetPath(0, std::span<const Vector2>(outline));
        Steps(1);
    }
    EXPECT_EQ(recorder.collisionEnter, 1);
    EXPECT_EQ(recorder.collisionExit, 0);
    EXPECT_NEAR(ball.transform().position().y, 1.0f, 0.05f);

    // Moved and reshaped: the notch is found where the object now is, and not where it was.
    slab.transform().setPosition({20, 0, 0});
    collider.SetPath(0, std::span<const Vector2>(CShape()));
    EXPECT_TRUE(collider.OverlapPoint({20 - 1.5f, 0}));
    EXPECT_FALSE(collider.OverlapPoint({20 + 1.5f, 0}));
    EXPECT_FALSE(collider.OverlapPoint({-1.5f, 0}));
    slab.transform().setPosition({30, 0, 0});
    Steps(1);
    EXPECT_TRUE(collider.OverlapPoint({30 - 1.5f, 0}));
    EXPECT_FALSE(collider.OverlapPoint({20 - 1.5f, 0}));
}

// An outline that bends a little between frames keeps its last split while every piece stays
// convex; the pieces then still fill the outline exactly. A bend that would make a piece concave,
// or an outline of another number of corners, is split afresh.
TEST(ConvexSplit, ABentOutlineKeepsItsPiecesWhileTheyStayConvex) {
    struct Reuse {
        bool was = engine::detail::reuseConvexSplits;
        Reuse() { engine::detail::reuseConvexSplits = true; }
        ~Reuse() { engine::detail::reuseConvexSplits = was; }
    } reuse;
    auto pieceArea = [](const engine::detail::ConvexPieces& pieces) {
        float sum = 0;
        for (size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_GT(engine::detail::SignedArea(pieces[i]), 0.0f) << "piece " << i;
            sum += engine::detail::SignedArea(pieces[i]);
        }
        return sum;
    };
    auto covered = [](const engine::detail::ConvexPieces& pieces, Vector2 p) {
        int in = 0;
        for (size_t i = 0; i < pieces.size(); ++i) in += engine::detail::PointInPath(pieces[i], p) ? 1 : 0;
        return in;
    };
    struct Case {
        const char* name;
        std::vector<Vector2> path;
        std::vector<Vector2> bent;  // the next frame's outline
        bool kept;
    };
    std::vector<Vector2> star = Star(), bentStar = Star();
    for (size_t i = 0; i < bentStar.size(); ++i) bentStar[i] *= 1.0f + 0.01f * float(i % 3);
    std::vector<Vector2> clockwise = CShape();
    std::reverse(clockwise.begin(), clockwise.end());
    std::vector<Vector2> bentClockwise = clockwise;
    bentClockwise[2] += Vector2(0.05f, -0.05f);
    // One of the C's inner corners pulled deep into its opening: the pieces around it are no
    // longer convex.
    std::vector<Vector2> caved = CShape();
    caved[4] = {1.5f, -0.5f};
    std::vector<Vector2> fewer = CShape();
    fewer.erase(fewer.begin() + 1);
    const Case cases[] = {
        {"StarBentALittle", star, bentStar, true},
        {"ClockwiseCBentALittle", clockwise, bentClockwise, true},
        {"InnerCornerPulledIntoTheOpening", CShape(), caved, false},
        {"ACornerLess", CShape(), fewer, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::detail::ConvexSplit last;
        engine::detail::ConvexPieces pieces;
        EXPECT_FALSE(engine::detail::DecomposeConvex(c.path, 8, pieces, last));
        EXPECT_EQ(last.pathSize, c.path.size());
        EXPECT_EQ(engine::detail::DecomposeConvex(c.bent, 8, pieces, last), c.kept);
        EXPECT_NEAR(pieceArea(pieces), std::fabs(engine::detail::SignedArea(c.bent)), 1e-4f);
        for (float x = -2.45f; x <= 2.5f; x += 0.1f)
            for (float y = -2.45f; y <= 2.5f; y += 0.1f) {
                if (DistanceToOutline(c.bent, {x, y}) < 0.02f) continue;
                EXPECT_EQ(covered(pieces, {x, y}), engine::detail::PointInPath(c.bent, {x, y}) ? 1 : 0)
                    << x << ", " << y;
            }
    }
}

TEST_F(PhysicsTest, ChainAndEdgeCollidersStopABall) {
    auto& box = Object("Box", {0, 0});
    box.AddComponent<engine::ChainCollider2D>().setPoints({{-3, -3}, {3, -3}, {3, 3}, {-3, 3}});
    auto& ball = Ball("Ball", {0, 0});
    auto& shelf = Object("Shelf", {10, 0});
    shelf.AddComponent<engine::EdgeCollider2D>().setPoints({{-1, 0}, {0, 0.1f}, {1, 0}});
    auto& ball2 = Ball("Ball2", {10, 2});
    Steps(100);
    EXPECT_NEAR(ball.transform().position().y, -2.5f, 0.05f);  // rests inside the hollow loop
    EXPECT_NEAR(ball2.transform().position().y, 0.55f, 0.1f);
}

}  // namespace
}  // namespace physics_test
