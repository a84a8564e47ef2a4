/*
 * Pairs a plain settings value with the collider built from it; the size is kept unscaled and the
 * scale enters only in AppendShapes.
 */
#pragma once
// A box collider, axis-aligned in its object's frame.

#include "engine/physics/collider2d.h"

namespace engine {

struct BoxCollider2DDef {
    Vector2 size{1.0f, 1.0f};
    Vector2 offset{0.0f};
    bool isTrigger = false;
    PhysicsMaterial2D material{};
    float density = 1.0f;
};

class BoxCollider2D : public Collider2D {
public:
    // Goes through the definition's defaults, so both constructors share one setup path.
    BoxCollider2D() : BoxCollider2D(BoxCollider2DDef{}) {}
    explicit BoxCollider2D(const BoxCollider2DDef& def);
    Vector2 size() const { return size_; }
    void setSize(Vector2 size);
    void AppendShapes(detail::ShapeSink& sink, Vector2 scale) const override;

private:
    Vector2 size_{1.0f, 1.0f};
};

}  // namespace engine
