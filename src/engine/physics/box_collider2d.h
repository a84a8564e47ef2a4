#pragma once
// A box collider, axis-aligned in its object's frame.

#include "engine/physics/collider2d.h"

namespace engine {

class BoxCollider2D : public Collider2D {
public:
    Vector2 size() const { return size_; }
    void setSize(Vector2 size);
    void AppendShapes(detail::ShapeSink& sink, Vector2 scale) const override;

private:
    Vector2 size_{1.0f, 1.0f};
};

}  // namespace engine
