#pragma once
// A closed loop of edges (at least three points): a hollow outline, solid from both sides, such
// as the walls of an enclosure.

#include <vector>

#include "engine/physics/collider2d.h"

namespace engine {

struct ChainCollider2DDef {
    std::vector<Vector2> points;
    Vector2 offset{0.0f};
    bool isTrigger = false;
    PhysicsMaterial2D material{};
    float density = 1.0f;
};

class ChainCollider2D : public Collider2D {
public:
    ChainCollider2D() : ChainCollider2D(ChainCollider2DDef{}) {}
    explicit ChainCollider2D(const ChainCollider2DDef& def);
    const std::vector<Vector2>& points() const { return points_; }
    void setPoints(std::vector<Vector2> points);
    void AppendShapes(detail::ShapeSink& sink, Vector2 scale) const override;

private:
    std::vector<Vector2> points_;
};

}  // namespace engine
