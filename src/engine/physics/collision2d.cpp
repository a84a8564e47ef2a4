/*
 * Resolves the other collider's object and transform on each call, giving null once that collider
 * is gone, and copies contact points out.
 */
#include "engine/physics/collision2d.h"

#include <algorithm>

#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {

GameObject* Collision2D::gameObject() const {
    Collider2D* other = otherCollider();
    return other ? &other->gameObject() : nullptr;
}

Transform* Collision2D::transform() const {
    Collider2D* other = otherCollider();
    return other ? &other->transform() : nullptr;
}

int Collision2D::GetContacts(std::span<ContactPoint2D> out) const {
    // The smaller count wins: two contacts into a span of one copy one.
    int n = std::min(contactCount, int(out.size()));
    for (int i = 0; i < n; ++i) out[size_t(i)] = contacts[size_t(i)];
    return n;
}

}  // namespace engine
