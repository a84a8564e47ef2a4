#pragma once
// An open line of connected edges (at least two points), solid from both sides.

#include <vector>

#include "engine/physics/collider2d.h"

namespace engine {

struct EdgeCollider2DDef {
    std::vector<Vector2> points{{-0.5f, 0.0f}, {0.5f, 0.0f}};
    Vector2 offset{0.0f};
    bool isTrigger = false;
    PhysicsMaterial2D material{};
    float density = 1.0f;
};

class EdgeCollider2D : public Collider2D {
public:
    explicit EdgeCollider2D(const EdgeCollider2DDef& def);
    EdgeCollider2D() : EdgeCollider2D(EdgeCollider2DDef{}) {}
    const std::vector<Vector2>& points() const { return points_; }
    void setPoints(std::vector<Vector2> points);
    void AppendShapes(detail::ShapeSink& sink, Vector2 scale) const override;

private:
    std::vector<Vector2> points_;
};

}  // namespace engine
