#pragma once
// A closed loop of edges (at least three points): a hollow outline, solid from both sides, such
// as the walls of an enclosure.

#include <vector>

#include "engine/physics/collider2d.h"

namespace engine {

class ChainCollider2D : public Collider2D {
public:
    const std::vector<Vector2>& points() const { return points_; }
    void setPoints(std::vector<Vector2> points);
    void AppendShapes(detail::ShapeSink& sink, Vector2 scale) const override;

private:
    std::vector<Vector2> points_;
};

}  // namespace engine
