/*
 * Stores a box as centre and half-size and derives its corners on demand, so growing it goes
 * through MinMax.
 */
#pragma once
// An axis-aligned box given by centre and half-size (extents).

#include <algorithm>

#include "engine/core/transform.h"

namespace engine {

struct Bounds {
    Vector3 center{0.0f};
    Vector3 extents{0.0f};

    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.0f; }
    static Bounds MinMax(const Vector3& lo, const Vector3& hi) {
        return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    }
    // A default box is the origin point, not empty: adding (4,0,0) gives centre (2,0,0), extents
    // (2,0,0).
    void Encapsulate(const Vector3& p) { *this = MinMax(glm::min(min(), p), glm::max(max(), p)); }
    bool Contains(const Vector3& p) const {
        Vector3 d = glm::abs(p - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
};

}  // namespace engine
