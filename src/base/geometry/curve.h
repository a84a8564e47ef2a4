#pragma once
// Quadratic and cubic Bezier formulas. The argument order is start, end, then the control points.

#include "engine/core/transform.h"

class Curve {
public:
    // (1 − t)³ p0 + 3 (1 − t)² t cp0 + 3 (1 − t) t² cp1 + t³ p1
    static engine::Vector3 CalculateBezier(const engine::Vector3& p0, const engine::Vector3& p1,
                                           const engine::Vector3& cp0, const engine::Vector3& cp1, float t);
    // (1 − t)² p0 + 2 (1 − t) t cp0 + t² p1
    static engine::Vector3 CalculateBezier(const engine::Vector3& p0, const engine::Vector3& p1,
                                           const engine::Vector3& cp0, float t);
    // The cubic's derivative with respect to t.
    static engine::Vector3 CalculateBezierDerivative(const engine::Vector3& p0, const engine::Vector3& p1,
                                                     const engine::Vector3& cp0, const engine::Vector3& cp1,
                                                     float t);
};
