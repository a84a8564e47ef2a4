/*
 * Builds the ring in two passes over the same list of spheres. The first places them on a circle
 * under one root and gives them colliders and bodies, after which the anchor is made at the root's
 * centre. The second adds the joints, which has to wait because a joint needs the body of a
 * neighbour that already exists. The caller gets references to the spheres and the anchor; the
 * walls come from a separate function that shares no state with the ring.
 */
#include "soft_ring_scene.h"

#include <cmath>
#include <string>

#include "engine/physics/chain_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/distance_joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/spring_joint2d.h"

using engine::Vector2;
using engine::Vector3;

// Needs a count of at least 2, since joint directions are taken between neighbours, which must lie
// apart.
SoftRing MakeSoftRing(Vector2 centre, int count, float ringRadius, float diameter) {
    SoftRing ring;
    auto& root = engine::GameObject::Create("Ring");
    root.transform().setPosition(Vector3(centre, 0));
    std::vector<engine::GameObject*> made;  // used while building only
    for (int i = 0; i < count; ++i) {
        float a = 6.2831853f * float(i) / float(count);
        auto& s = engine::GameObject::Create("Sphere" + std::to_string(i), &root.transform());
        s.transform().setLocalPosition({ringRadius * std::cos(a), ringRadius * std::sin(a), 0});
        s.transform().setLocalScale({diameter, diameter, 1});
        s.AddComponent<engine::CircleCollider2D>(engine::CircleCollider2DDef{.material = {0.6f, 0.1f}});
        // The link points stay facing the neighbours; a turning sphere would let the ring fold.
        s.AddComponent<engine::Rigidbody2D>(
            engine::Rigidbody2DDef{.mass = 0.2f, .drag = 0.5f, .freezeRotation = true});
        made.push_back(&s);
        ring.spheres.emplace_back(s.transform());
    }
    auto& anchor = engine::GameObject::Create("Anchor", &root.transform());
    anchor.transform().setLocalScale({diameter * 1.5f, diameter * 1.5f, 1});
    anchor.AddComponent<engine::CircleCollider2D>();
    anchor.AddComponent<engine::Rigidbody2D>(engine::Rigidbody2DDef{.mass = 0.5f});
    ring.anchor = engine::Ref<engine::GameObject>(anchor);

    for (int i = 0; i < count; ++i) {
        auto* self = made[size_t(i)];
        // The remainder closes the ring: with 10 spheres, number 9 links back to number 0.
        auto* next = made[size_t((i + 1) % count)];
        Vector2 p(self->transform().position()), q(next->transform().position());
        // Anchors are in local units, scaled by the diameter: at 0.5 across, 0.4 is 0.2 world
        // units. Ten spheres at radius 1.2 sit 0.742 apart, so the joint length is 0.742 - 0.4 =
        // 0.342.
        Vector2 u = glm::normalize(q - p);
        // The joint runs between points 0.8 radius inside each sphere, towards the other.
        self->AddComponent<engine::DistanceJoint2D>(engine::DistanceJoint2DDef{
            .connectedBody = next->GetComponent<engine::Rigidbody2D>(),
            .anchor = 0.4f * u,
            .connectedAnchor = -0.4f * u,
            .autoConfigureConnectedAnchor = false,
            .distance = glm::length(q - p) - 0.8f * diameter,
            .autoConfigureDistance = false,
        });

        // Springs run from rim to rim. The anchor's radius is 0.75 diameters and a sphere's is
        // 0.5, hence the 1.25 taken off: 1.2 - 0.625 = 0.575 is the gap as built, so the springs
        // start unstretched.
        Vector2 out = glm::normalize(p - Vector2(anchor.transform().position()));
        anchor.AddComponent<engine::SpringJoint2D>(engine::SpringJoint2DDef{
            .connectedBody = self->GetComponent<engine::Rigidbody2D>(),
            .anchor = 0.5f * out,
            .connectedAnchor = -0.5f * out,
            .autoConfigureConnectedAnchor = false,
            .distance = ringRadius - diameter * 1.25f,
            .autoConfigureDistance = false,
            .frequency = 4.0f,
            .dampingRatio = 0.5f,
        });
    }
    return ring;
}

engine::GameObject& MakeBox(Vector2 halfSize) {
    auto& box = engine::GameObject::Create("Box");
    box.AddComponent<engine::ChainCollider2D>(engine::ChainCollider2DDef{
        .points = {{-halfSize.x, -halfSize.y},
                   {halfSize.x, -halfSize.y},
                   {halfSize.x, halfSize.y},
                   {-halfSize.x, halfSize.y}},
    });
    return box;
}
