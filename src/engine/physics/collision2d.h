#pragma once
// What a collision notice tells a component: the own and the other collider and body, up to two
// contact points with normals, and the relative velocity. Handed to OnCollisionEnter2D, Stay and
// Exit; read it inside the handler (the references read empty once their targets are destroyed).

#include <array>
#include <span>

#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class GameObject;

struct ContactPoint2D {
    Vector2 point{0.0f};
    Vector2 normal{0.0f};     // points away from the other collider, towards the own one
    float separation = 0.0f;  // negative while the two overlap
    float normalImpulse = 0.0f;
};

struct Collision2D {
    Ref<Collider2D> ownColliderRef;
    Ref<Collider2D> otherColliderRef;
    Ref<Rigidbody2D> ownBodyRef;  // empty for a collider without a body
    Ref<Rigidbody2D> otherBodyRef;
    std::array<ContactPoint2D, 2> contacts{};
    int contactCount = 0;            // 0 in exit notices
    Vector2 relativeVelocity{0.0f};  // the other body's velocity minus the own one's

    Collider2D* ownCollider() const { return ownColliderRef.get(); }
    Collider2D* otherCollider() const { return otherColliderRef.get(); }
    Rigidbody2D* ownRigidbody() const { return ownBodyRef.get(); }
    Rigidbody2D* otherRigidbody() const { return otherBodyRef.get(); }
    // The other collider's object, or null once it is gone.
    GameObject* gameObject() const;
    Transform* transform() const;

    const ContactPoint2D& GetContact(int index) const { return contacts[size_t(index)]; }
    // Copies up to out.size() contact points; returns how many.
    int GetContacts(std::span<ContactPoint2D> out) const;
};

}  // namespace engine
