#pragma once
// An open line of connected edges (at least two points), solid from both sides.

#include <vector>

#include "engine/physics/collider2d.h"

namespace engine {

class EdgeCollider2D : public Collider2D {
public:
    EdgeCollider2D();
    const std::vector<Vector2>& points() const { return points_; }
    void setPoints(std::vector<Vector2> points);
    void AppendShapes(detail::ShapeSink& sink, Vector2 scale) const override;

private:
    std::vector<Vector2> points_;
};

}  // namespace engine
