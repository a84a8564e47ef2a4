// A soft ring: ten spheres held in a closed ring by distance joints and sprung to one inner
// anchor, dropped into a box. Headless, it prints the ring's centre and spread once a second.
//
//   soft_ring [seconds]      (default 10)

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/chain_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/distance_joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/spring_joint2d.h"

namespace {

using engine::Vector2;
using engine::Vector3;

struct Ring {
    std::vector<engine::GameObject*> spheres;
    engine::GameObject* anchor = nullptr;
};

// Spheres have a local scale equal to their diameter, so 0.5 local units is the rim.
Ring MakeRing(Vector2 centre, int count, float ringRadius, float diameter) {
    Ring ring;
    auto& root = engine::GameObject::Create("Ring");
    root.transform().setPosition(Vector3(centre, 0));
    for (int i = 0; i < count; ++i) {
        float a = 6.2831853f * float(i) / float(count);
        auto& s = engine::GameObject::Create("Sphere" + std::to_string(i), &root.transform());
        s.transform().setLocalPosition({ringRadius * std::cos(a), ringRadius * std::sin(a), 0});
        s.transform().setLocalScale({diameter, diameter, 1});
        s.AddComponent<engine::CircleCollider2D>().setSharedMaterial({0.6f, 0.1f});
        auto& body = s.AddComponent<engine::Rigidbody2D>();
        body.setMass(0.2f);
        body.setDrag(0.5f);
        // The link points stay facing the neighbours; a turning sphere would let the ring fold.
        body.setFreezeRotation(true);
        ring.spheres.push_back(&s);
    }
    auto& anchor = engine::GameObject::Create("Anchor", &root.transform());
    anchor.transform().setLocalScale({diameter * 1.5f, diameter * 1.5f, 1});
    anchor.AddComponent<engine::CircleCollider2D>();
    anchor.AddComponent<engine::Rigidbody2D>().setMass(0.5f);
    ring.anchor = &anchor;

    for (int i = 0; i < count; ++i) {
        auto* self = ring.spheres[size_t(i)];
        auto* next = ring.spheres[size_t((i + 1) % count)];
        Vector2 p(self->transform().position()), q(next->transform().position());
        Vector2 u = glm::normalize(q - p);
        // The joint runs between points 0.8 radius inside each sphere, towards the other.
        auto& link = self->AddComponent<engine::DistanceJoint2D>();
        link.setConnectedBody(next->GetComponent<engine::Rigidbody2D>());
        link.setAutoConfigureConnectedAnchor(false);
        link.setAutoConfigureDistance(false);
        link.setAnchor(0.4f * u);
        link.setConnectedAnchor(-0.4f * u);
        link.setDistance(glm::length(q - p) - 0.8f * diameter);

        auto& spring = anchor.AddComponent<engine::SpringJoint2D>();
        spring.setConnectedBody(self->GetComponent<engine::Rigidbody2D>());
        spring.setAutoConfigureConnectedAnchor(false);
        spring.setAutoConfigureDistance(false);
        spring.setDistance(ringRadius - diameter * 1.25f);
        spring.setAnchor(0.5f * glm::normalize(p - Vector2(anchor.transform().position())));
        spring.setConnectedAnchor(-0.5f * glm::normalize(p - Vector2(anchor.transform().position())));
        spring.setFrequency(4.0f);
        spring.setDampingRatio(0.5f);
    }
    return ring;
}

void MakeBox(Vector2 halfSize) {
    auto& box = engine::GameObject::Create("Box");
    box.AddComponent<engine::ChainCollider2D>().setPoints({{-halfSize.x, -halfSize.y},
                                                           {halfSize.x, -halfSize.y},
                                                           {halfSize.x, halfSize.y},
                                                           {-halfSize.x, halfSize.y}});
}

void Report(const Ring& ring) {
    Vector2 centre(0.0f);
    for (auto* s : ring.spheres) centre += Vector2(s->transform().position());
    centre /= float(ring.spheres.size());
    float spread = 0, widest = 0;
    for (auto* s : ring.spheres) {
        float d = glm::length(Vector2(s->transform().position()) - centre);
        spread += d;
        widest = std::max(widest, d);
    }
    spread /= float(ring.spheres.size());
    std::printf("t=%5.2f s  centre=(%6.3f, %6.3f)  spread=%5.3f  widest=%5.3f\n", engine::Time::time(),
                double(centre.x), double(centre.y), double(spread), double(widest));
}

}  // namespace

int main(int argc, char** argv) {
    int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    if (seconds <= 0) seconds = 10;
    engine::Engine engine;
    MakeBox({5, 4});
    Ring ring = MakeRing({0, 1.5f}, 10, 1.2f, 0.5f);
    Report(ring);
    const float frame = 1.0f / 60.0f;
    for (int s = 1; s <= seconds; ++s) {
        for (int f = 0; f < 60; ++f) engine.Step(frame);
        Report(ring);
    }
    return 0;
}
