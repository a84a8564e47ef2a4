#pragma once
// A circle collider. Under an uneven scale the radius follows the larger of the x and y scale.

#include "engine/physics/collider2d.h"

namespace engine {

class CircleCollider2D : public Collider2D {
public:
    float radius() const { return radius_; }
    void setRadius(float radius);
    void AppendShapes(detail::ShapeSink& sink, Vector2 scale) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
