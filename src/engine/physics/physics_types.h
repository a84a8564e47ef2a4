#pragma once
// Small value types of the 2D physics: body kinds, force modes, materials, bounds, filters and
// query results. Angles at the interface are degrees; lengths are world units (1 unit = 1 metre).

#include <cstdint>
#include <limits>

#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace engine {

class Collider2D;
class Rigidbody2D;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };
enum class CollisionDetectionMode2D { Discrete, Continuous };
enum class RigidbodySleepMode2D { NeverSleep, StartAwake, StartAsleep };

// Axes a body may not move or turn along; combine with |.
struct RigidbodyConstraints2D {
    enum : unsigned {
        None = 0,
        FreezePositionX = 1,
        FreezePositionY = 2,
        FreezeRotation = 4,
        FreezePosition = FreezePositionX | FreezePositionY,
        FreezeAll = FreezePosition | FreezeRotation,
    };
};

// Surface of a collider. Box2D mixes two frictions as sqrt(a * b) and two bouncinesses as max(a, b).
struct PhysicsMaterial2D {
    float friction = 0.4f;
    float bounciness = 0.0f;
};

// An axis-aligned box in world units.
struct Bounds2D {
    Vector2 min{0.0f};
    Vector2 max{0.0f};
    Vector2 center() const { return (min + max) * 0.5f; }
    Vector2 size() const { return max - min; }
};

// Which colliders a query or an overlap test counts. By default everything but triggers.
struct ContactFilter2D {
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    bool useTriggers = false;
    bool useLayerMask = false;
    unsigned layerMask = ~0u;
    bool useDepth = false;  // depth is the z of the collider's object
    float minDepth = -Infinity;
    float maxDepth = Infinity;

    ContactFilter2D& SetLayerMask(unsigned mask) {
        useLayerMask = true;
        layerMask = mask;
        return *this;
    }
    ContactFilter2D& SetDepth(float min, float max) {
        useDepth = true;
        minDepth = min;
        maxDepth = max;
        return *this;
    }
    // Counts every collider, triggers too.
    static ContactFilter2D NoFilter() {
        ContactFilter2D f;
        f.useTriggers = true;
        return f;
    }
    bool Accepts(const Collider2D& collider) const;
};

// One hit of a ray cast; false when nothing was hit.
struct RaycastHit2D {
    Ref<Collider2D> colliderRef;
    Vector2 point{0.0f};
    Vector2 normal{0.0f};
    float distance = 0.0f;
    float fraction = 0.0f;  // of the cast length; 0 for a ray that starts inside the collider

    Collider2D* collider() const { return colliderRef.get(); }
    Rigidbody2D* rigidbody() const;
    Transform* transform() const;
    explicit operator bool() const { return colliderRef.get() != nullptr; }
};

// Separation of two colliders. Overlapping colliders report distance 0 and isOverlapped.
struct ColliderDistance2D {
    bool isValid = false;
    bool isOverlapped = false;
    float distance = 0.0f;
    Vector2 pointA{0.0f};  // on the first collider
    Vector2 pointB{0.0f};  // on the second collider
    Vector2 normal{0.0f};  // from A towards B
};

}  // namespace engine
