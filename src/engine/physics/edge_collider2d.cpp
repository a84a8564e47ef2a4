/*
 * Keeps the points of an open line and hands them, shifted and scaled, to the shape sink.
 */
#include "engine/physics/edge_collider2d.h"

#include "engine/physics/world_state.h"

namespace engine {

EdgeCollider2D::EdgeCollider2D(const EdgeCollider2DDef& def) {
    setPoints(def.points);
    SetUpFrom(def);
}

void EdgeCollider2D::setPoints(std::vector<Vector2> points) {
    points_ = std::move(points);
    MarkShapeChanged();
}

void EdgeCollider2D::AppendShapes(detail::ShapeSink& sink, Vector2 scale) const {
    std::vector<Vector2> scaled;
    scaled.reserve(points_.size());
    // The offset is scaled too: point (1, 0), offset (1, 0) and scale (2, 2) give (4, 0).
    for (Vector2 p : points_) scaled.push_back((p + offset()) * scale);
    sink.AddChain(scaled, false);
}

}  // namespace engine
