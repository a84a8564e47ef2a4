/*
 * Answers plane questions about circles, lines and points: distances, crossings, angles, tangents
 * and sides. The 3D inputs are flattened to x and y, worked on as 2D vectors by the small helpers,
 * and lifted back with z = 0. Results come back through reference parameters, so the return value
 * must be checked before they are used. On failure most functions leave them untouched, but the
 * two-circle tangent functions write fallback values. The point-to-circle tangent functions also
 * use z in their inside test.
 */
#include "base/geometry/geometry_2d.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// The smallest positive float: the threshold below which a length or product counts as none.
constexpr float kFloatEpsilon = std::numeric_limits<float>::denorm_min();
constexpr float kRadToDeg = 57.29578f;

Vector2 Flat(const Vector3& v) {
    return {v.x, v.y};
}
Vector3 Lift(const Vector2& v) {
    return {v.x, v.y, 0};
}

float Dot(const Vector2& u, const Vector2& v) {
    return u.x * v.x + u.y * v.y;
}
// Positive when v points counter-clockwise of u: (1, 0) and (0, 1) give 1. The side tests and the
// angle direction rest on this sign.
float Cross(const Vector2& u, const Vector2& v) {
    return u.x * v.y - u.y * v.x;
}
float SqrLength(const Vector2& v) {
    return Dot(v, v);
}
float Length(const Vector2& v) {
    return std::sqrt(SqrLength(v));
}
// A quarter turn counter-clockwise: (1, 0) becomes (0, 1).
Vector2 LeftPerp(const Vector2& v) {
    return {-v.y, v.x};
}

// Tiny vectors normalise to zero rather than to noise.
Vector2 Normalise(const Vector2& v) {
    const float length = Length(v);
    if (length <= 0.00001f) return {0, 0};
    return v / length;
}

// acos and asin of a value that rounding has pushed just past ±1 still have an answer.
float SafeAcos(float x) {
    return std::acos(std::clamp(x, -1.0f, 1.0f));
}
float SafeAsin(float x) {
    return std::asin(std::clamp(x, -1.0f, 1.0f));
}

// Positive angles turn counter-clockwise.
Vector2 Rotate(const Vector2& v, float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// The point of line A-B nearest to C; when constrained and that foot falls outside the segment,
// outside is set and the caller picks an end point.
Vector2 ClosestPointOnLine(const Vector2& C, const Vector2& A, const Vector2& B, bool constrain,
                           bool& outside) {
    // With d of unit length, the dot product is the distance along the line. If A and B nearly
    // coincide, d is zero, so P is A and outside stays false.
    const Vector2 d = Normalise(B - A);
    const Vector2 P = A + d * Dot(C - A, d);
    outside = constrain && (Dot(P - A, d) < 0 || Dot(P - B, d) > 0);
    return P;
}

}  // namespace

float Geometry2D::CircleLineClosestDistance(const Vector3& circleCenter, float circleRadius,
                                            const Vector3& lineA, const Vector3& lineB,
                                            bool constrainToEndPoints) {
    const Vector2 C = Flat(circleCenter), A = Flat(lineA), B = Flat(lineB);
    bool outside = false;
    const Vector2 P = ClosestPointOnLine(C, A, B, constrainToEndPoints, outside);
    // Beyond the segment the nearer end counts. For a circle of radius 2 at the origin and a
    // segment from (3, 4) to (9, 4), the foot (0, 4) is outside, A is 5 away and the gap is 3;
    // unconstrained it would be 2.
    const float distance = outside ? std::sqrt(std::min(SqrLength(C - A), SqrLength(C - B))) : Length(P - C);
    // A line that touches or enters the circle has distance 0, not a negative depth.
    return std::max(distance - circleRadius, 0.0f);
}

int Geometry2D::CircleLineIntersection(Vector3& intersection1, Vector3& intersection2,
                                       const Vector3& circleCenter, float circleRadius, const Vector3& lineA,
                                       const Vector3& lineB, bool constrainToEndPoints) {
    const Vector2 C = Flat(circleCenter), A = Flat(lineA), B = Flat(lineB);
    // Putting A + D t into the circle's equation gives a quadratic in t, with t = 0 at A and 1 at
    // B. Radius 5 at the origin with A = (−10, 3), B = (10, 3) gives t = 0.3 and 0.7, the points
    // (−4, 3) and (4, 3).
    const Vector2 D = B - A;
    const float a = Dot(D, D);
    // Coinciding ends give no direction, and a is a divisor below.
    if (a <= 0) return 0;
    const float b = 2 * Dot(D, A) - 2 * Dot(D, C);
    const float c = Dot(C, C) + (Dot(A, A) - 2 * Dot(A, C)) - circleRadius * circleRadius;
    const float discriminant = b * b - 4 * a * c;
    // Written negated so that NaN also means no crossing. A discriminant of 0, a line that just
    // touches, goes on and yields the same point twice.
    if (!(discriminant >= 0)) return 0;
    const float s = std::sqrt(discriminant);
    const float t1 = (-b - s) * 0.5f / a;
    const float t2 = (s - b) * 0.5f / a;
    if (!constrainToEndPoints) {
        intersection1 = Lift(A + D * t1);
        intersection2 = Lift(A + D * t2);
        return 2;
    }
    // Strict bounds: a crossing exactly at an end point does not count.
    const auto inside = [](float t) { return t > 0 && t < 1; };
    if (inside(t1) && inside(t2)) {
        intersection1 = Lift(A + D * t1);
        intersection2 = Lift(A + D * t2);
        return 2;
    }
    // A single hit is reported in intersection1 whichever root it is; intersection2 is left as it
    // was.
    if (inside(t2)) {
        intersection1 = Lift(A + D * t2);
        return 1;
    }
    if (inside(t1)) {
        intersection1 = Lift(A + D * t1);
        return 1;
    }
    return 0;
}

bool Geometry2D::CircleLineIntersects(const Vector3& circleCenter, float circleRadius, const Vector3& lineA,
                                      const Vector3& lineB, bool constrainToEndPoints) {
    const Vector2 C = Flat(circleCenter), A = Flat(lineA), B = Flat(lineB);
    bool outside = false;
    Vector2 P = ClosestPointOnLine(C, A, B, constrainToEndPoints, outside);
    if (outside) P = SqrLength(C - A) < SqrLength(C - B) ? A : B;
    // Touching counts, and so does a segment wholly inside the circle, for which
    // CircleLineIntersection finds no constrained crossing.
    return SqrLength(P - C) <= circleRadius * circleRadius;
}

bool Geometry2D::CircleCircleIntersects(const Vector3& centerA, float radiusA, const Vector3& centerB,
                                        float radiusB) {
    const float reach = radiusA + radiusB;
    // Comparing squares avoids a root. Touching circles and one inside the other count as
    // intersecting.
    return SqrLength(Flat(centerA) - Flat(centerB)) <= reach * reach;
}

bool Geometry2D::CircleCircleIntersection(Vector3& intersection1, Vector3& intersection2,
                                          const Vector3& circleCenter1, float circleRadius1,
                                          const Vector3& circleCenter2, float circleRadius2) {
    const Vector2 c1 = Flat(circleCenter1), c2 = Flat(circleCenter2);
    const float dist = Length(c1 - c2);
    // Concentric circles are refused, even with equal radii, since the distance is a divisor
    // below.
    if (!(dist > 0)) return false;
    const float r1sq = circleRadius1 * circleRadius1;
    const float r2sq = circleRadius2 * circleRadius2;
    const float q = r1sq - r2sq;
    const float dist2 = dist * dist;
    const float k = 2 * (r1sq + r2sq) / dist2 - (q * q) / (dist2 * dist2) - 1;
    // Negative when the outlines do not meet, one circle inside the other included.
    if (!(k >= 0)) return false;
    const float h = std::sqrt(k) * 0.5f;
    // m is where the common chord crosses the line of centres, and h scales the offset along the
    // chord. Radii 5 with centres (0, 0) and (6, 0) give m = (3, 0), h = 2/3 and the points (3, 4)
    // and (3, −4).
    const Vector2 m = (c1 + c2) * 0.5f + (c2 - c1) * (q / (2 * dist2));
    intersection1 = {m.x - (c2.y - c1.y) * h, m.y - (c1.x - c2.x) * h, 0};
    intersection2 = {m.x + (c2.y - c1.y) * h, m.y + (c1.x - c2.x) * h, 0};
    return true;
}

bool Geometry2D::LineLineIntersection2D(Vector3& intersection, const Vector2& A, const Vector2& B,
                                        const Vector2& C, const Vector2& D, bool constrainToEndPoints) {
    // The cross product of the two directions. It is 0 for parallel lines, so collinear segments
    // that overlap also report no intersection.
    const float den = (A.x - B.x) * (C.y - D.y) - (A.y - B.y) * (C.x - D.x);
    if (den == 0) return false;
    const float p = A.x * B.y - A.y * B.x;
    const float q = C.x * D.y - C.y * D.x;
    const Vector2 X = {(p * (C.x - D.x) - (A.x - B.x) * q) / den, (p * (C.y - D.y) - (A.y - B.y) * q) / den};
    // Lines that are parallel but for rounding put the crossing out of float range.
    if (!std::isfinite(X.x) || !std::isfinite(X.y)) return false;
    if (constrainToEndPoints) {
        // Segments that share an end point do not count as crossing, so chains of joined segments
        // do not hit their neighbours.
        if (SqrLength(A - C) < kFloatEpsilon || SqrLength(A - D) < kFloatEpsilon ||
            SqrLength(B - C) < kFloatEpsilon || SqrLength(B - D) < kFloatEpsilon)
            return false;
        // X must lie strictly between the ends of both segments; merely touching an end is no
        // crossing.
        if (!(Dot(X - A, B - A) > 0) || !(Dot(X - C, D - C) > 0) || !(Dot(X - B, A - B) > 0) ||
            !(Dot(X - D, C - D) > 0))
            return false;
    }
    intersection = Lift(X);
    return true;
}

bool Geometry2D::LineLineIntersection(Vector3& intersection, const Vector3& A, const Vector3& B,
                                      const Vector3& C, const Vector3& D, bool constrainToEndPoints) {
    return LineLineIntersection2D(intersection, Flat(A), Flat(B), Flat(C), Flat(D), constrainToEndPoints);
}

bool Geometry2D::LineHasCirclePointOnLeft(const Vector3& A, const Vector3& B, const Vector3& circleCenter,
                                          float circleRadius, bool constrainToEndPoints) {
    const Vector2 a = Flat(A), b = Flat(B), c = Flat(circleCenter);
    const Vector2 u = Normalise(b - a);
    // The signed distance to the left is compared with −radius, so any part reaching over
    // suffices: a centre 1 to the right with radius 2 still passes.
    if (!constrainToEndPoints) return Dot(c - a, LeftPerp(u)) > -circleRadius;
    return Dot(c - a, u) > -circleRadius && Dot(c - b, u) < circleRadius;
}

float Geometry2D::LineLineAngleCCW(const Vector3& A, const Vector3& B, const Vector3& C, const Vector3& D) {
    const Vector2 u = Normalise(Flat(B) - Flat(A));
    const Vector2 v = Normalise(Flat(D) - Flat(C));
    const float angle = SafeAcos(Dot(u, v)) * kRadToDeg;
    // acos alone gives 0 to 180, so the cross product's sign picks the other half turn: from (1,
    // 0) to (0, −1) is 90 by acos and 270 here.
    return Cross(u, v) < 0 ? 360 - angle : angle;
}

float Geometry2D::LineLineAngleCW(const Vector3& A, const Vector3& B, const Vector3& C, const Vector3& D) {
    // Lines in the same direction give 360 here, not 0.
    return 360 - LineLineAngleCCW(A, B, C, D);
}

float Geometry2D::PointCircleTangentAngle(const Vector3& point, const Vector3& circleCenter,
                                          float circleRadius) {
    const Vector3 offset = circleCenter - point;
    const float dist2 = offset.x * offset.x + offset.y * offset.y + offset.z * offset.z;
    // −1 marks a point inside or on the circle; other results are in radians, unlike the line
    // angles above, which are in degrees.
    if (dist2 <= circleRadius * circleRadius) return -1;
    return SafeAsin(circleRadius / std::sqrt(dist2));
}

bool Geometry2D::GetCircleTangent(bool onLeft, Vector3& tangentPoint, Vector3& tangentVector,
                                  const Vector3& point, const Vector3& circleCenter, float circleRadius) {
    const Vector3 offset = circleCenter - point;
    if (offset.x * offset.x + offset.y * offset.y + offset.z * offset.z <= circleRadius * circleRadius)
        return false;
    // The inside test includes z, so the point can still lie inside the circle in the plane,
    // where no tangent exists.
    const Vector2 v = Flat(offset);
    const float dist = Length(v);
    if (!(dist > 0) || !(dist > circleRadius)) return false;
    const Vector2 dir = v * (1 / dist);
    // Point, centre and tangent point form a right triangle with the radius opposite alpha. Radius
    // 3 at distance 5 gives a sine of 0.6, a cosine of 0.8 and a tangent length of 4.
    const float alpha = SafeAsin(circleRadius / dist);
    const Vector2 t = Rotate(dir, onLeft ? alpha : -alpha);
    tangentVector = Lift(t);
    tangentPoint = Lift(Flat(point) + t * (std::cos(alpha) * dist));
    return true;
}

bool Geometry2D::CircleCircleTangents(Vector3& tangent1PointOn1, Vector3& tangent1PointOn2,
                                      Vector3& tangent1Vector, Vector3& tangent2PointOn1,
                                      Vector3& tangent2PointOn2, Vector3& tangent2Vector,
                                      const Vector3& circleCenter1, float circleRadius1,
                                      const Vector3& circleCenter2, float circleRadius2) {
    const Vector2 c1 = Flat(circleCenter1), c2 = Flat(circleCenter2);
    const float dist = Length(c2 - c1);
    // These are the outer tangents, which keep both circles on one side. A sine beyond ±1 means
    // one circle lies strictly inside the other, so there are none.
    const float sinBeta = dist > 0 ? (circleRadius2 - circleRadius1) / dist : 0;
    if (!(dist > 0) || std::abs(sinBeta) > 1) {
        // The outputs still get defined values: the centres as points and zero vectors.
        tangent1PointOn1 = tangent2PointOn1 = Lift(c1);
        tangent1PointOn2 = tangent2PointOn2 = Lift(c2);
        tangent1Vector = tangent2Vector = Vector3(0);
        return false;
    }
    const float beta = SafeAsin(sinBeta);
    const Vector2 u = (c2 - c1) / dist;
    const Vector2 l = LeftPerp(u);
    // Built from the unit direction rather than an arctangent of the slope, so centres that share
    // their x are handled like any others.
    const Vector2 w1 = -l * std::cos(beta) - u * std::sin(beta);
    // w1 and w2 are the unit radii to the tangent points, right and left of the way from circle 1
    // to circle 2. Both lean back when circle 2 is larger: radii 1 and 3 at distance 4 lean by 30
    // degrees.
    const Vector2 w2 = l * std::cos(beta) - u * std::sin(beta);
    const Vector2 p11 = c1 + w1 * circleRadius1, p12 = c2 + w1 * circleRadius2;
    const Vector2 p21 = c1 + w2 * circleRadius1, p22 = c2 + w2 * circleRadius2;
    Vector2 v1 = p12 - p11, v2 = p22 - p21;
    const float length = Length(v1);
    // Both tangents are equally long by symmetry, so one length serves for both. It is 0 when the
    // circles touch from inside and the points coincide.
    if (length != 0) {
        v1 /= length;
        v2 /= length;
    }
    tangent1PointOn1 = Lift(p11);
    tangent1PointOn2 = Lift(p12);
    tangent1Vector = Lift(v1);
    tangent2PointOn1 = Lift(p21);
    tangent2PointOn2 = Lift(p22);
    tangent2Vector = Lift(v2);
    return true;
}

bool Geometry2D::CircleCircleTangentsABC(float& A, float& B, float& C, const Vector2& centerA, float radiusA,
                                         const Vector2& centerB, float radiusB) {
    // Cleared first, so a false return leaves all three at 0.
    A = B = C = 0;
    const float dx = centerA.x - centerB.x;
    const float dy = centerA.y - centerB.y;
    const float s = dx * dx + dy * dy;
    const float R = radiusA + radiusB;
    const float w = s - R * R;
    if (w < 0) {
        engine::Log::Info("sqrt is negative");
        return false;
    }
    const float q = std::sqrt(w);
    // Reached with s = 0 only if the radii also sum to 0; otherwise w was already negative.
    if (s == 0) {
        engine::Log::Info("denom is 0");
        return false;
    }
    // (A, B) is a unit normal, and Ax + By + C = 0 passes through centerB at distance R from
    // centerA. Centres (5, 0) and (0, 0) with R = 3 give q = 4, A = 0.6, B = −0.8, C = 0.
    A = (R * dx + dy * q) / s;
    B = (R * dy - dx * q) / s;
    C = -(centerB.x * A) - centerB.y * B;
    return true;
}

float Geometry2D::PointLineDistance(const Vector3& point, const Vector3& A, const Vector3& B) {
    const Vector2 w = Flat(point) - Flat(A);
    const Vector2 e = Flat(B) - Flat(A);
    if (SqrLength(e) <= kFloatEpsilon) return Length(w);
    const Vector2 n = Normalise(LeftPerp(e));
    // Normalise returns length 1 or exactly zero; 0.5 tells them apart. A line too short for a
    // direction is treated as the point A.
    if (SqrLength(n) < 0.5f) return Length(w);
    return std::abs(Dot(w, n));
}

bool Geometry2D::PointIsOnLeftOfLine(const Vector3& point, const Vector3& lineOrigin,
                                     const Vector3& lineVector) {
    // Just the sign matters, so lineVector need not be of unit length. A point on the line is not
    // on the left.
    return Cross(Flat(lineVector), Flat(point) - Flat(lineOrigin)) > 0;
}

bool Geometry2D::IsPointBeforeLineOrigin(const Vector3& point, const Vector3& lineOrigin,
                                         const Vector3& lineVector) {
    return Dot(Flat(point) - Flat(lineOrigin), Flat(lineVector)) < 0;
}

bool Geometry2D::ForcePointOnLeft(Vector2& point, const Vector2& lineOrigin, const Vector2& lineVector) {
    const Vector2 offset = point - lineOrigin;
    // Points on the line or to its left stay put; true means the point was moved.
    if (!(Dot(offset, LeftPerp(lineVector)) < 0)) return false;
    const Vector2 u = Normalise(lineVector);
    // Drops the sideways part of the offset: (3, −1) against the x axis becomes (3, 0).
    point = lineOrigin + u * Dot(offset, u);
    return true;
}
