#pragma once
// Base of the 2D colliders: the shape an object has for contacts, triggers and queries.
// A collider belongs to the nearest enabled rigid body on its object or above it; without one it
// is static. A change of its size or offset rebuilds its shapes before the next physics step or
// query; a change of its object's scale, before the next step (or at Physics2D::SyncTransforms).

#include <span>

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_link.h"
#include "engine/physics/physics_types.h"

namespace engine {

class Rigidbody2D;

// Each collider can be made from one definition value (CircleCollider2DDef and the others):
// its shape first, then these settings, all with the defaults of a collider made without one.
//   go.AddComponent<CircleCollider2D>(CircleCollider2DDef{.radius = 0.3f, .isTrigger = true});

class Collider2D : public Component {
public:
    ~Collider2D() override;

    Vector2 offset() const { return offset_; }
    void setOffset(Vector2 offset);
    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger);
    const PhysicsMaterial2D& sharedMaterial() const { return material_; }
    void setSharedMaterial(const PhysicsMaterial2D& material);
    float friction() const { return material_.friction; }
    float bounciness() const { return material_.bounciness; }
    float density() const { return density_; }  // used by bodies with auto mass
    void setDensity(float density);

    // The body this collider moves with; null for a static collider.
    Rigidbody2D* attachedRigidbody() const;
    // World box around the collider; empty (all zero) while it is not in the world.
    Bounds2D bounds() const;
    bool OverlapPoint(Vector2 worldPoint) const;
    // The point of the collider nearest to worldPoint (the point itself when inside).
    Vector2 ClosestPoint(Vector2 worldPoint) const;
    // Colliders that overlap this one now, as the filter allows, into `results`; returns the count.
    int OverlapCollider(const ContactFilter2D& filter, std::span<Collider2D*> results) const;
    bool IsTouching(const Collider2D& other) const;
    bool IsTouchingLayers(unsigned layerMask = ~0u) const;
    ColliderDistance2D Distance(const Collider2D& other) const;

    // True while the collider has shapes in the world (enabled, active and with a valid shape).
    bool isInWorld() const;
    int shapeCount() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTransformParentChanged() override;

    // Engine-internal: writes the shapes in the object's local frame, already scaled by `scale`.
    virtual void AppendShapes(detail::ShapeSink& sink, Vector2 scale) const = 0;
    detail::ColliderState* state() const { return state_.get(); }

protected:
    Collider2D() = default;
    Collider2D(const Collider2D&) = default;
    // The settings every collider definition has: offset, isTrigger, material and density.
    template <class Def>
    void SetUpFrom(const Def& def) {
        setOffset(def.offset);
        setIsTrigger(def.isTrigger);
        setSharedMaterial(def.material);
        setDensity(def.density);
    }
    // Derived classes call this when their geometry changes.
    void MarkShapeChanged();

private:
    Vector2 offset_{0.0f};
    bool isTrigger_ = false;
    PhysicsMaterial2D material_;
    float density_ = 1.0f;
    detail::PhysicsLink<detail::ColliderState> state_;
};

}  // namespace engine
