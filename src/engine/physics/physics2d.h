#pragma once
// The 2D physics world as game code sees it: gravity, the collision matrix between the 32 layers,
// ignoring of collider pairs, and queries (ray casts and overlaps). Queries see the world as of
// the last step plus shape changes since; call SyncTransforms first to see objects moved by hand
// in the same frame. Overlap results come in order of increasing z of the colliders' objects
// (nearest the viewer first); ray cast results in order of distance.

#include <limits>
#include <span>
#include <vector>

#include "engine/core/transform.h"
#include "engine/physics/physics_types.h"

namespace engine {

class Collider2D;

class Physics2D {
public:
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr unsigned AllLayers = ~0u;
    static constexpr unsigned IgnoreRaycastLayer = 1u << 2;
    static constexpr unsigned DefaultRaycastLayers = ~IgnoreRaycastLayer;

    static Vector2 gravity();
    static void setGravity(Vector2 gravity);
    // Whether queries given only a layer mask hit trigger colliders (default true).
    static bool queriesHitTriggers();
    static void setQueriesHitTriggers(bool on);
    // Whether a ray that starts inside a collider hits it at distance 0 (default true).
    static bool queriesStartInColliders();
    static void setQueriesStartInColliders(bool on);

    // Collision matrix. All layers collide with all by default.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static unsigned GetLayerCollisionMask(int layer);
    static void SetLayerCollisionMask(int layer, unsigned mask);

    // Per-pair ignoring; takes effect at once and lasts until cleared or a collider is destroyed.
    static void IgnoreCollision(Collider2D& a, Collider2D& b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider2D& a, const Collider2D& b);

    // Moves bodies and static colliders to where their objects are now and rebuilds changed shapes.
    static void SyncTransforms();

    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = Infinity,
                                unsigned layerMask = DefaultRaycastLayers, float minDepth = -Infinity,
                                float maxDepth = Infinity);
    static int Raycast(Vector2 origin, Vector2 direction, const ContactFilter2D& filter,
                       std::span<RaycastHit2D> results, float distance = Infinity);
    static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = Infinity,
                                                unsigned layerMask = DefaultRaycastLayers,
                                                float minDepth = -Infinity, float maxDepth = Infinity);

    static Collider2D* OverlapPoint(Vector2 point, unsigned layerMask = AllLayers, float minDepth = -Infinity,
                                    float maxDepth = Infinity);
    static std::vector<Collider2D*> OverlapPointAll(Vector2 point, unsigned layerMask = AllLayers,
                                                    float minDepth = -Infinity, float maxDepth = Infinity);
    static int OverlapPoint(Vector2 point, const ContactFilter2D& filter, std::span<Collider2D*> results);

    static Collider2D* OverlapCircle(Vector2 center, float radius, unsigned layerMask = AllLayers);
    static std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius,
                                                     unsigned layerMask = AllLayers);
    static int OverlapCircle(Vector2 center, float radius, const ContactFilter2D& filter,
                             std::span<Collider2D*> results);

    static Collider2D* OverlapBox(Vector2 center, Vector2 size, float angle, unsigned layerMask = AllLayers);
    static std::vector<Collider2D*> OverlapBoxAll(Vector2 center, Vector2 size, float angle,
                                                  unsigned layerMask = AllLayers);
    static int OverlapBox(Vector2 center, Vector2 size, float angle, const ContactFilter2D& filter,
                          std::span<Collider2D*> results);

    // The box between two corners.
    static Collider2D* OverlapArea(Vector2 pointA, Vector2 pointB, unsigned layerMask = AllLayers);
    static std::vector<Collider2D*> OverlapAreaAll(Vector2 pointA, Vector2 pointB,
                                                   unsigned layerMask = AllLayers);
    static int OverlapArea(Vector2 pointA, Vector2 pointB, const ContactFilter2D& filter,
                           std::span<Collider2D*> results);

    // Colliders overlapping `collider` (not itself, nor others on its body).
    static int OverlapCollider(const Collider2D& collider, const ContactFilter2D& filter,
                               std::span<Collider2D*> results);
    static ColliderDistance2D Distance(const Collider2D& a, const Collider2D& b);
    // Whether the two were touching after the last step.
    static bool IsTouching(const Collider2D& a, const Collider2D& b);
    static bool IsTouchingLayers(const Collider2D& collider, unsigned layerMask = AllLayers);
};

}  // namespace engine
