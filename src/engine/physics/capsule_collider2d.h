/*
 * Describes a capsule by its full size and the axis its round ends lie on, with a settings value
 * that the collider is built from.
 */
#pragma once
// A capsule collider: a box with round ends along its direction.

#include "engine/physics/collider2d.h"

namespace engine {

enum class CapsuleDirection2D { Vertical, Horizontal };

struct CapsuleCollider2DDef {
    // Full extent, round ends included: the default stands 1 high, not 1 plus the caps. The side
    // across the direction sets the radius, here 0.25.
    Vector2 size{0.5f, 1.0f};
    CapsuleDirection2D direction = CapsuleDirection2D::Vertical;
    Vector2 offset{0.0f};
    bool isTrigger = false;
    PhysicsMaterial2D material{};
    float density = 1.0f;
};

class CapsuleCollider2D : public Collider2D {
public:
    CapsuleCollider2D() : CapsuleCollider2D(CapsuleCollider2DDef{}) {}
    explicit CapsuleCollider2D(const CapsuleCollider2DDef& def);
    Vector2 size() const { return size_; }
    void setSize(Vector2 size);
    CapsuleDirection2D direction() const { return direction_; }
    void setDirection(CapsuleDirection2D direction);
    void AppendShapes(detail::ShapeSink& sink, Vector2 scale) const override;

private:
    Vector2 size_{0.5f, 1.0f};
    CapsuleDirection2D direction_ = CapsuleDirection2D::Vertical;
};

}  // namespace engine
