// Cost of one physics step: three soft rings (ten spheres on distance joints, sprung to an inner
// anchor) with 30 loose boxes and circles, all moving in a walled enclosure.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "soft_ring_scene.h"

namespace {

using engine::Vector2;

void BM_PhysicsStep(benchmark::State& state) {
    auto engine = std::make_unique<engine::Engine>();
    MakeBox({10, 6});
    for (int r = 0; r < 3; ++r) MakeSoftRing({-6.0f + 6.0f * float(r), 2.0f}, 10, 1.2f, 0.5f);
    for (int i = 0; i < 30; ++i) {
        auto& item = engine::GameObject::Create("Item");
        item.transform().setPosition({-9.0f + 0.6f * float(i), -3.0f + 0.3f * float(i % 5), 0});
        if (i % 2 == 0)
            item.AddComponent<engine::BoxCollider2D>().setSize({0.4f, 0.4f});
        else
            item.AddComponent<engine::CircleCollider2D>().setRadius(0.2f);
        auto& body = item.AddComponent<engine::Rigidbody2D>();
        body.setSleepMode(engine::RigidbodySleepMode2D::NeverSleep);
        body.setVelocity({float(i % 7) - 3.0f, float(i % 3)});
    }
    auto& physics = engine::Engine::Instance().RequireModule<engine::PhysicsModule>();
    for (int i = 0; i < 50; ++i) physics.FixedStep(0.02f);  // settle the joints
    for (auto _ : state) physics.FixedStep(0.02f);
    engine.reset();
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The amoeba's outline collider gets a new 48-point concave path every frame. Each iteration is
// one physics step of a body resting on the ground, with (argument 1) or without (0) a new path,
// so the difference is the cost of the rebuild.
void BM_OutlineRebuild(benchmark::State& state) {
    auto engine = std::make_unique<engine::Engine>();
    auto& ground = engine::GameObject::Create("Ground");
    ground.AddComponent<engine::BoxCollider2D>().setSize({20, 1});
    auto& blob = engine::GameObject::Create("Blob");
    blob.transform().setPosition({0, 2, 0});
    auto& outline = blob.AddComponent<engine::PolygonCollider2D>();
    blob.AddComponent<engine::Rigidbody2D>().setSleepMode(engine::RigidbodySleepMode2D::NeverSleep);
    auto& physics = engine::Engine::Instance().RequireModule<engine::PhysicsModule>();
    const bool replace = state.range(0) != 0;
    std::vector<Vector2> path(48);
    auto makePath = [&](int frame) {
        for (size_t i = 0; i < path.size(); ++i) {
            float a = 6.2831853f * float(i) / float(path.size());
            // Lobes make it concave, as a squeezed amoeba is.
            float r = 1.0f + 0.25f * std::sin(5.0f * a + 0.1f * float(frame));
            path[i] = {r * std::cos(a), 0.8f * r * std::sin(a)};
        }
        outline.SetPath(0, std::span<const Vector2>(path));
    };
    makePath(0);
    int frame = 0;
    for (auto _ : state) {
        if (replace) makePath(++frame);
        physics.FixedStep(0.02f);
    }
    benchmark::DoNotOptimize(outline.shapeCount());
    engine.reset();
}
BENCHMARK(BM_OutlineRebuild)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
