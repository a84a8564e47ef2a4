#include "base/geometry/geometry_2d.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"

namespace {

using engine::Vector2;
using engine::Vector3;

constexpr float kTol = 0.001f;

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, kTol);
    EXPECT_NEAR(actual.y, expected.y, kTol);
    EXPECT_EQ(actual.z, expected.z);
}

const Vector3 kUntouched(99, 99, 99);

TEST(Geometry2D, CircleLineIntersection) {
    struct Case {
        Vector3 center;
        Vector3 a, b;
        bool constrained;
        int count;
        Vector3 first, second;  // kUntouched where not written
    };
    const Case cases[] = {
        {{0, 0, 0}, {-2, 0, 0}, {2, 0, 0}, false, 2, {-1, 0, 0}, {1, 0, 0}},
        {{0, 0, 0}, {-2, 0, 0}, {2, 0, 0}, true, 2, {-1, 0, 0}, {1, 0, 0}},
        {{0, 0, 0}, {0, 0, 0}, {2, 0, 0}, true, 1, {1, 0, 0}, kUntouched},
        {{0, 0, 0}, {1, 0, 0}, {3, 0, 0}, true, 0, kUntouched, kUntouched},  // crossing on the end point
        {{0, 0, 0}, {1, 0, 0}, {3, 0, 0}, false, 2, {-1, 0, 0}, {1, 0, 0}},
        {{0, 0, 0}, {1, 1, 0}, {1, 1, 0}, false, 0, kUntouched, kUntouched},   // A equals B
        {{0, 0, 0}, {-2, 1, 0}, {2, 1, 0}, false, 2, {0, 1, 0}, {0, 1, 0}},    // a tangent counts twice
        {{0, 0, 5}, {-2, 3, 0}, {2, 3, 0}, false, 0, kUntouched, kUntouched},  // misses; z ignored
    };
    for (const Case& c : cases) {
        Vector3 first = kUntouched, second = kUntouched;
        EXPECT_EQ(Geometry2D::CircleLineIntersection(first, second, c.center, 1, c.a, c.b, c.constrained),
                  c.count);
        ExpectNear(first, c.first);
        ExpectNear(second, c.second);
    }
}

TEST(Geometry2D, CircleLineReachAndGap) {
    const Vector3 center(3, 1, 0), a(0, 0, 0), b(2, 0, 0);
    EXPECT_FALSE(Geometry2D::CircleLineIntersects(center, 1, a, b, true));
    EXPECT_TRUE(Geometry2D::CircleLineIntersects(center, 1, a, b, false));
    EXPECT_NEAR(Geometry2D::CircleLineClosestDistance(center, 1, a, b, true), std::sqrt(2.0f) - 1, 1e-5f);
    EXPECT_FLOAT_EQ(Geometry2D::CircleLineClosestDistance(center, 1, a, b, false), 0);
    EXPECT_FLOAT_EQ(Geometry2D::CircleLineClosestDistance({1, 5, 0}, 1, a, b, true), 4);
    EXPECT_TRUE(Geometry2D::CircleCircleIntersects({0, 0, 0}, 1, {2, 0, 7}, 1));  // touching
    EXPECT_FALSE(Geometry2D::CircleCircleIntersects({0, 0, 0}, 1, {2.1f, 0, 0}, 1));
}

TEST(Geometry2D, CircleCircleIntersection) {
    struct Case {
        Vector3 c1;
        float r1;
        Vector3 c2;
        float r2;
        bool meets;
        Vector3 left, right;
    };
    const Case cases[] = {
        {{0, 0, 0}, 1, {1, 0, 0}, 1, true, {0.5f, 0.8660f, 0}, {0.5f, -0.8660f, 0}},
        {{0, 0, 0}, 1, {2, 0, 0}, 1, true, {1, 0, 0}, {1, 0, 0}},     // touching: one point twice
        {{0, 0, 0}, 1, {0, 0, 0}, 1, false, kUntouched, kUntouched},  // coincident
        {{0, 0, 0}, 3, {1, 0, 0}, 1, false, kUntouched, kUntouched},  // nested
        {{0, 0, 0}, 1, {5, 0, 0}, 1, false, kUntouched, kUntouched},  // apart
    };
    for (const Case& c : cases) {
        Vector3 left = kUntouched, right = kUntouched;
        EXPECT_EQ(Geometry2D::CircleCircleIntersection(left, right, c.c1, c.r1, c.c2, c.r2), c.meets);
        ExpectNear(left, c.left);
        ExpectNear(right, c.right);
    }
}

TEST(Geometry2D, LineLineIntersection) {
    struct Case {
        Vector2 a, b, c, d;
        bool constrained;
        bool meets;
        Vector3 at;
    };
    const Case cases[] = {
        {{0, 0}, {2, 2}, {0, 2}, {2, 0}, false, true, {1, 1, 0}},
        {{0, 0}, {2, 2}, {0, 2}, {2, 0}, true, true, {1, 1, 0}},
        {{0, 0}, {1, 1}, {1, 1}, {2, 0}, true, false, kUntouched},  // shared end point
        {{0, 0}, {1, 1}, {1, 1}, {2, 0}, false, true, {1, 1, 0}},
        {{0, 0}, {1, 0}, {0, 1}, {1, 1}, false, false, kUntouched},  // parallel
        {{0, 0}, {1, 0}, {2, 0}, {3, 0}, false, false, kUntouched},  // collinear
        {{0, 0}, {1, 0}, {3, -1}, {3, 1}, true, false, kUntouched},  // crossing beyond the first segment
        {{0, 0}, {1, 0}, {3, -1}, {3, 1}, false, true, {3, 0, 0}},
        {{0, 0}, {1, 1e-40f}, {0, 1}, {1, 1}, false, false, kUntouched},  // all but parallel: beyond float
                                                                          // range
    };
    for (const Case& c : cases) {
        Vector3 at = kUntouched;
        EXPECT_EQ(Geometry2D::LineLineIntersection2D(at, c.a, c.b, c.c, c.d, c.constrained), c.meets);
        ExpectNear(at, c.at);
        Vector3 at3 = kUntouched;
        EXPECT_EQ(
            Geometry2D::LineLineIntersection(at3, {c.a, 4}, {c.b, -4}, {c.c, 1}, {c.d, 2}, c.constrained),
            c.meets);
        ExpectNear(at3, c.at);
    }
}

TEST(Geometry2D, AnglesBetweenDirections) {
    struct Case {
        Vector3 to;
        float ccw;
    };
    const Case cases[] = {
        {{0, 1, 0}, 90}, {{0, -1, 0}, 270}, {{-1, 0, 0}, 180}, {{1, 0, 0}, 0}, {{1, 1, 0}, 45},
    };
    const Vector3 origin(0, 0, 0), east(1, 0, 0);
    for (const Case& c : cases) {
        const float ccw = Geometry2D::LineLineAngleCCW(origin, east, origin, c.to);
        EXPECT_FALSE(std::isnan(ccw));
        EXPECT_NEAR(ccw, c.ccw, 0.01f);
        EXPECT_NEAR(Geometry2D::LineLineAngleCW(origin, east, origin, c.to), 360 - c.ccw, 0.01f);
    }
    // Two unit vectors along (1, 4) have a float dot product just above 1, which is clamped.
    EXPECT_FLOAT_EQ(Geometry2D::LineLineAngleCCW(origin, {1, 4, 0}, origin, {2, 8, 0}), 0);
    EXPECT_FLOAT_EQ(Geometry2D::LineLineAngleCW(origin, {1, 4, 0}, origin, {2, 8, 0}), 360);
}

TEST(Geometry2D, TangentsFromAPoint) {
    EXPECT_NEAR(Geometry2D::PointCircleTangentAngle({2, 0, 0}, {0, 0, 0}, 1), 3.14159265f / 6, 1e-6f);
    EXPECT_FLOAT_EQ(Geometry2D::PointCircleTangentAngle({0.5f, 0, 0}, {0, 0, 0}, 1), -1);

    Vector3 point = kUntouched, direction = kUntouched;
    ASSERT_TRUE(Geometry2D::GetCircleTangent(true, point, direction, {2, 0, 0}, {0, 0, 0}, 1));
    ExpectNear(direction, {-0.8660f, -0.5f, 0});  // turned counter-clockwise from the line to the centre
    ExpectNear(point, {0.5f, -0.8660f, 0});
    EXPECT_NEAR(glm::length(point), 1, kTol);
    ASSERT_TRUE(Geometry2D::GetCircleTangent(false, point, direction, {2, 0, 0}, {0, 0, 0}, 1));
    ExpectNear(point, {0.5f, 0.8660f, 0});

    point = kUntouched;
    EXPECT_FALSE(Geometry2D::GetCircleTangent(true, point, direction, {0.5f, 0, 0}, {0, 0, 0}, 1));
    // Outside in 3D but on the centre in the plane: no tangent, and no NaN.
    EXPECT_FALSE(Geometry2D::GetCircleTangent(true, point, direction, {0, 0, 5}, {0, 0, 0}, 1));
    EXPECT_FALSE(Geometry2D::GetCircleTangent(true, point, direction, {0.5f, 0, 5}, {0, 0, 0}, 1));
    ExpectNear(point, kUntouched);
}

TEST(Geometry2D, OuterTangentsOfTwoCircles) {
    struct Case {
        Vector3 c1;
        float r1;
        Vector3 c2;
        float r2;
        bool exists;
        Vector3 t1On1, t1On2, t1Vector, t2On1, t2On2, t2Vector;
    };
    const Case cases[] = {
        {{0, 0, 0},
         1,
         {10, 0, 0},
         2,
         true,
         {-0.1f, -0.995f, 0},
         {9.8f, -1.990f, 0},
         {0.995f, -0.1f, 0},
         {-0.1f, 0.995f, 0},
         {9.8f, 1.990f, 0},
         {0.995f, 0.1f, 0}},
        // Centres one above the other: tangent 1 still runs on the right of the direction (+y).
        {{0, 0, 0},
         1,
         {0, 5, 0},
         1,
         true,
         {1, 0, 0},
         {1, 5, 0},
         {0, 1, 0},
         {-1, 0, 0},
         {-1, 5, 0},
         {0, 1, 0}},
        // Nested and coincident circles have no outer tangent.
        {{0, 0, 0}, 3, {1, 0, 0}, 1, false, {0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 0, 0}},
        {{2, 2, 0}, 1, {2, 2, 0}, 1, false, {2, 2, 0}, {2, 2, 0}, {0, 0, 0}, {2, 2, 0}, {2, 2, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        Vector3 t1On1, t1On2, t1Vector, t2On1, t2On2, t2Vector;
        EXPECT_EQ(Geometry2D::CircleCircleTangents(t1On1, t1On2, t1Vector, t2On1, t2On2, t2Vector, c.c1, c.r1,
                                                   c.c2, c.r2),
                  c.exists);
        ExpectNear(t1On1, c.t1On1);
        ExpectNear(t1On2, c.t1On2);
        ExpectNear(t1Vector, c.t1Vector);
        ExpectNear(t2On1, c.t2On1);
        ExpectNear(t2On2, c.t2On2);
        ExpectNear(t2Vector, c.t2Vector);
    }
    // Circles touching from inside share the touching point as their one tangent point.
    Vector3 t1On1, t1On2, t1Vector, t2On1, t2On2, t2Vector;
    EXPECT_TRUE(Geometry2D::CircleCircleTangents(t1On1, t1On2, t1Vector, t2On1, t2On2, t2Vector, {0, 0, 0}, 2,
                                                 {1, 0, 0}, 1));
    ExpectNear(t1On1, {2, 0, 0});
    ExpectNear(t2On2, {2, 0, 0});
    EXPECT_FALSE(std::isnan(t1Vector.x) || std::isnan(t2Vector.y));
}

TEST(Geometry2D, TangentLineAsCoefficients) {
    engine::LogCapture log;
    float A = 5, B = 5, C = 5;
    ASSERT_TRUE(Geometry2D::CircleCircleTangentsABC(A, B, C, {0, 0}, 1, {10, 0}, 0));
    EXPECT_NEAR(A * A + B * B, 1, 1e-5f);       // a unit normal
    EXPECT_NEAR(A * 10 + B * 0 + C, 0, 1e-5f);  // through centre B
    EXPECT_NEAR(std::abs(C), 1, 1e-5f);         // at distance 1 from centre A
    EXPECT_FALSE(Geometry2D::CircleCircleTangentsABC(A, B, C, {0, 0}, 1, {1, 0}, 1));
    EXPECT_TRUE(log.Contains("sqrt is negative"));
    EXPECT_EQ(A, 0);
    EXPECT_FALSE(Geometry2D::CircleCircleTangentsABC(A, B, C, {3, 3}, 0, {3, 3}, 0));
    EXPECT_TRUE(log.Contains("denom is 0"));
}

TEST(Geometry2D, SidesOfALine) {
    struct Case {
        Vector2 point;
        bool onLeft, before, forced;
        Vector2 after;
    };
    const Vector2 origin(0, 0), direction(2, 0);
    const Case cases[] = {
        {{1, -1}, false, false, true, {1, 0}},
        {{1, 1}, true, false, false, {1, 1}},
        {{1, 0}, false, false, false, {1, 0}},  // on the line: neither side
        {{-1, -2}, false, true, true, {-1, 0}},
        {{0, 3}, true, false, false, {0, 3}},  // level with the origin: not before it
    };
    for (const Case& c : cases) {
        const Vector3 p(c.point, 7);
        EXPECT_EQ(Geometry2D::PointIsOnLeftOfLine(p, Vector3(origin, 0), Vector3(direction, 0)), c.onLeft);
        EXPECT_EQ(Geometry2D::IsPointBeforeLineOrigin(p, Vector3(origin, 0), Vector3(direction, 0)),
                  c.before);
        Vector2 moved = c.point;
        EXPECT_EQ(Geometry2D::ForcePointOnLeft(moved, origin, direction), c.forced);
        EXPECT_NEAR(moved.x, c.after.x, 1e-6f);
        EXPECT_NEAR(moved.y, c.after.y, 1e-6f);
    }
}

TEST(Geometry2D, DistancesToALine) {
    EXPECT_FLOAT_EQ(Geometry2D::PointLineDistance({5, -3, 0}, {0, 0, 0}, {1, 0, 0}), 3);
    EXPECT_FLOAT_EQ(Geometry2D::PointLineDistance({3, 4, 0}, {0, 0, 0}, {0, 0, 9}),
                    5);  // A equals B in the plane
    // Unconstrained: some of the circle lies left of A->B; constrained: between the perpendiculars.
    EXPECT_TRUE(Geometry2D::LineHasCirclePointOnLeft({0, 0, 0}, {1, 0, 0}, {0, -0.5f, 0}, 1, false));
    EXPECT_FALSE(Geometry2D::LineHasCirclePointOnLeft({0, 0, 0}, {1, 0, 0}, {0, -1, 0}, 1, false));
    EXPECT_TRUE(Geometry2D::LineHasCirclePointOnLeft({0, 0, 0}, {4, 0, 0}, {-0.5f, -9, 0}, 1, true));
    EXPECT_FALSE(Geometry2D::LineHasCirclePointOnLeft({0, 0, 0}, {4, 0, 0}, {5, 0, 0}, 1, true));
}

}  // namespace
