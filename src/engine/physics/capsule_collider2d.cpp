/*
 * Builds a capsule from one box and two circles, or from a single circle when it is too short for
 * a straight part.
 */
#include "engine/physics/capsule_collider2d.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/world_state.h"

namespace engine {

CapsuleCollider2D::CapsuleCollider2D(const CapsuleCollider2DDef& def) {
    setSize(def.size);
    setDirection(def.direction);
    SetUpFrom(def);
}

void CapsuleCollider2D::setSize(Vector2 size) {
    size_ = size;
    MarkShapeChanged();
}

void CapsuleCollider2D::setDirection(CapsuleDirection2D direction) {
    direction_ = direction;
    MarkShapeChanged();
}

void CapsuleCollider2D::AppendShapes(detail::ShapeSink& sink, Vector2 scale) const {
    // The absolute value keeps width and length positive under a mirrored scale; the center keeps
    // the sign, so the offset is mirrored.
    Vector2 size = glm::abs(size_ * scale);
    Vector2 center = offset() * scale;
    bool vertical = direction_ == CapsuleDirection2D::Vertical;
    float width = vertical ? size.x : size.y;
    float length = vertical ? size.y : size.x;
    float radius = width * 0.5f;
    // Half the straight part. A vertical 0.5 x 1 capsule has radius 0.25 and half 0.25: a 0.5 x
    // 0.5 box with circles 0.25 above and below the center.
    float half = std::max(length * 0.5f - radius, 0.0f);
    if (half <= 0.0f) {
        sink.AddCircle(center, std::max(radius, length * 0.5f));
        return;
    }
    Vector2 axis = vertical ? Vector2(0, 1) : Vector2(1, 0);
    sink.AddBox(center, vertical ? Vector2(width, 2 * half) : Vector2(2 * half, width));
    sink.AddCircle(center + axis * half, radius);
    sink.AddCircle(center - axis * half, radius);
}

}  // namespace engine
