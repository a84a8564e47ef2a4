#pragma once
// Plane geometry on circles, lines and segments, used to wrap the body outline around its spheres
// and by items that meet circles and lines. Everything happens in the x-y plane with y up: z of
// every input is ignored and every written point has z = 0. "Left" of a direction is its
// counter-clockwise side. Output parameters are written only when the result says so.
//
// Where no answer exists (nested or coincident circles, parallel lines, a point inside a circle)
// the functions give their "none" result and never a NaN.

#include "engine/core/transform.h"

class Geometry2D {
public:
    // Gap between the circle and the line (or segment), 0 when they touch or overlap.
    static float CircleLineClosestDistance(const engine::Vector3& circleCenter, float circleRadius,
                                           const engine::Vector3& lineA, const engine::Vector3& lineB,
                                           bool constrainToEndPoints);

    // How many crossing points (0, 1 or 2) were written. A tangent line counts twice; on a segment
    // a crossing exactly at an end point does not count.
    static int CircleLineIntersection(engine::Vector3& intersection1, engine::Vector3& intersection2,
                                      const engine::Vector3& circleCenter, float circleRadius,
                                      const engine::Vector3& lineA, const engine::Vector3& lineB,
                                      bool constrainToEndPoints);

    // The disc reaches the line or segment.
    static bool CircleLineIntersects(const engine::Vector3& circleCenter, float circleRadius,
                                     const engine::Vector3& lineA, const engine::Vector3& lineB,
                                     bool constrainToEndPoints);

    static bool CircleCircleIntersects(const engine::Vector3& centerA, float radiusA,
                                       const engine::Vector3& centerB, float radiusB);

    // The outlines cross or touch; intersection1 lies left of the direction centre 1 -> centre 2.
    static bool CircleCircleIntersection(engine::Vector3& intersection1, engine::Vector3& intersection2,
                                         const engine::Vector3& circleCenter1, float circleRadius1,
                                         const engine::Vector3& circleCenter2, float circleRadius2);

    // Line A-B meets line C-D; when constrained, strictly inside both segments, and segments that
    // share an end point never meet.
    static bool LineLineIntersection2D(engine::Vector3& intersection, const engine::Vector2& A,
                                       const engine::Vector2& B, const engine::Vector2& C,
                                       const engine::Vector2& D, bool constrainToEndPoints);
    static bool LineLineIntersection(engine::Vector3& intersection, const engine::Vector3& A,
                                     const engine::Vector3& B, const engine::Vector3& C,
                                     const engine::Vector3& D, bool constrainToEndPoints);

    // Unconstrained: part of the circle lies strictly left of A->B. Constrained: the circle reaches
    // strictly between the perpendiculars through A and B (the side is not tested).
    static bool LineHasCirclePointOnLeft(const engine::Vector3& A, const engine::Vector3& B,
                                         const engine::Vector3& circleCenter, float circleRadius,
                                         bool constrainToEndPoints);

    // Degrees in [0, 360) from direction A->B to direction C->D, counter-clockwise / clockwise.
    static float LineLineAngleCCW(const engine::Vector3& A, const engine::Vector3& B,
                                  const engine::Vector3& C, const engine::Vector3& D);
    static float LineLineAngleCW(const engine::Vector3& A, const engine::Vector3& B, const engine::Vector3& C,
                                 const engine::Vector3& D);

    // Radians: half the angle under which the circle is seen from the point; -1 from inside or on it.
    static float PointCircleTangentAngle(const engine::Vector3& point, const engine::Vector3& circleCenter,
                                         float circleRadius);

    // The tangent from the point that passes the circle on its left (onLeft) or right, seen from
    // the point: its touching point and unit direction.
    static bool GetCircleTangent(bool onLeft, engine::Vector3& tangentPoint, engine::Vector3& tangentVector,
                                 const engine::Vector3& point, const engine::Vector3& circleCenter,
                                 float circleRadius);

    // The two outer tangents (they do not cross the line of centres); tangent 1 runs on the right
    // of the direction centre 1 -> centre 2, tangent 2 on the left. When one circle lies inside
    // the other or the centres coincide there is none: the result is false, every point is its
    // circle's centre and both vectors are zero.
    static bool CircleCircleTangents(engine::Vector3& tangent1PointOn1, engine::Vector3& tangent1PointOn2,
                                     engine::Vector3& tangent1Vector, engine::Vector3& tangent2PointOn1,
                                     engine::Vector3& tangent2PointOn2, engine::Vector3& tangent2Vector,
                                     const engine::Vector3& circleCenter1, float circleRadius1,
                                     const engine::Vector3& circleCenter2, float circleRadius2);

    // The line A·x + B·y + C = 0 through centerB at distance radiusA + radiusB from centerA,
    // (A, B) being its unit normal towards centerA. The outputs start at 0.
    static bool CircleCircleTangentsABC(float& A, float& B, float& C, const engine::Vector2& centerA,
                                        float radiusA, const engine::Vector2& centerB, float radiusB);

    // Distance from the point to the infinite line A-B (to A when A and B coincide).
    static float PointLineDistance(const engine::Vector3& point, const engine::Vector3& A,
                                   const engine::Vector3& B);

    // Strictly left of the line; a point on it gives false.
    static bool PointIsOnLeftOfLine(const engine::Vector3& point, const engine::Vector3& lineOrigin,
                                    const engine::Vector3& lineVector);
    // Strictly behind the origin along the direction; a point level with it gives false.
    static bool IsPointBeforeLineOrigin(const engine::Vector3& point, const engine::Vector3& lineOrigin,
                                        const engine::Vector3& lineVector);

    // A point right of the line is moved onto it (true); any other stays (false).
    static bool ForcePointOnLeft(engine::Vector2& point, const engine::Vector2& lineOrigin,
                                 const engine::Vector2& lineVector);
};
