/*
 * Keeps an unscaled radius and turns it into one circle for the sink on request.
 */
#include "engine/physics/circle_collider2d.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/world_state.h"

namespace engine {

CircleCollider2D::CircleCollider2D(const CircleCollider2DDef& def) {
    setRadius(def.radius);
    SetUpFrom(def);
}

void CircleCollider2D::setRadius(float radius) {
    radius_ = radius;
    MarkShapeChanged();
}

void CircleCollider2D::AppendShapes(detail::ShapeSink& sink, Vector2 scale) const {
    // The absolute values keep a mirrored scale from giving a negative radius: 0.5 at scale (2,
    // -3) becomes 1.5.
    sink.AddCircle(offset() * scale, radius_ * std::max(std::fabs(scale.x), std::fabs(scale.y)));
}

}  // namespace engine
