/*
 * Keeps the outline's points unscaled and passes a scaled copy to the sink on request.
 */
#include "engine/physics/chain_collider2d.h"

#include "engine/physics/world_state.h"

namespace engine {

ChainCollider2D::ChainCollider2D(const ChainCollider2DDef& def) {
    setPoints(def.points);
    SetUpFrom(def);
}

void ChainCollider2D::setPoints(std::vector<Vector2> points) {
    points_ = std::move(points);
    MarkShapeChanged();
}

void ChainCollider2D::AppendShapes(detail::ShapeSink& sink, Vector2 scale) const {
    std::vector<Vector2> scaled;
    scaled.reserve(points_.size());
    // The offset is added before scaling, so it scales too: point (1, 0) with offset (1, 0) at
    // scale 2 lands on (4, 0).
    for (Vector2 p : points_) scaled.push_back((p + offset()) * scale);
    sink.AddChain(scaled, true);
}

}  // namespace engine
