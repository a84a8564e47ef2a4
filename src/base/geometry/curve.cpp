/*
 * Evaluates the curves directly as weighted sums of their points; t is not clamped, so values
 * outside 0 to 1 extrapolate.
 */
#include "base/geometry/curve.h"

using engine::Vector3;

Vector3 Curve::CalculateBezier(const Vector3& p0, const Vector3& p1, const Vector3& cp0, const Vector3& cp1,
                               float t) {
    const float s = 1 - t;
    return s * s * s * p0 + 3 * s * s * t * cp0 + 3 * s * t * t * cp1 + t * t * t * p1;
}

Vector3 Curve::CalculateBezier(const Vector3& p0, const Vector3& p1, const Vector3& cp0, float t) {
    const float s = 1 - t;
    return s * s * p0 + 2 * s * t * cp0 + t * t * p1;
}

Vector3 Curve::CalculateBezierDerivative(const Vector3& p0, const Vector3& p1, const Vector3& cp0,
                                         const Vector3& cp1, float t) {
    // Not unit length: at t = 0 it is 3 (cp0 − p0), which vanishes if cp0 equals p0.
    const float s = 1 - t;
    return 3 * s * s * (cp0 - p0) + 6 * s * t * (cp1 - cp0) + 3 * t * t * (p1 - cp1);
}
