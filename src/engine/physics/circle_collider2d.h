#pragma once
// A circle collider. Under an uneven scale the radius follows the larger of the x and y scale.

#include "engine/physics/collider2d.h"

namespace engine {

struct CircleCollider2DDef {
    float radius = 0.5f;
    Vector2 offset{0.0f};
    bool isTrigger = false;
    PhysicsMaterial2D material{};
    float density = 1.0f;
};

class CircleCollider2D : public Collider2D {
public:
    CircleCollider2D() : CircleCollider2D(CircleCollider2DDef{}) {}
    explicit CircleCollider2D(const CircleCollider2DDef& def);
    float radius() const { return radius_; }
    void setRadius(float radius);
    void AppendShapes(detail::ShapeSink& sink, Vector2 scale) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
