/*
 * Answers filter and ray-hit questions through the collider: the filter is converted to the
 * queries' own form, and a hit without a collider gives null.
 */
#include "engine/physics/physics_types.h"

#include "engine/physics/collider2d.h"
#include "engine/physics/world_state.h"

namespace engine {

bool ContactFilter2D::Accepts(const Collider2D& collider) const {
    return detail::QueryFilter::From(*this).Accepts(collider);
}

Rigidbody2D* RaycastHit2D::rigidbody() const {
    Collider2D* c = collider();
    return c ? c->attachedRigidbody() : nullptr;
}

Transform* RaycastHit2D::transform() const {
    Collider2D* c = collider();
    return c ? &c->transform() : nullptr;
}

}  // namespace engine
