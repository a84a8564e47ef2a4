// Cost of one physics step: three soft rings (ten spheres on distance joints, sprung to an inner
// anchor) with 30 loose boxes and circles, all moving in a walled enclosure. BM_EngineVsRaw steps
// the same scene through the engine and on plain Box2D, in turns, and reports the engine's step
// over the plain one ("engine/raw") at one, ten and fifty copies of the scene.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench_scene.h"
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
    physics_bench::EngineScene scene(1);
    for (int i = 0; i < 50; ++i) scene.Step();  // settle the joints
    for (auto _ : state) scene.Step();
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

void BM_EngineVsRaw(benchmark::State& state) {
    const int copies = int(state.range(0));
    physics_bench::EngineScene viaEngine(copies);
    physics_bench::RawScene raw(copies);
    for (int i = 0; i < 50; ++i) {  // settle the joints
        viaEngine.Step();
        raw.Step();
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration engineTime{}, rawTime{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        viaEngine.Step();
        auto t1 = Clock::now();
        raw.Step();
        auto t2 = Clock::now();
        engineTime += t1 - t0;
        rawTime += t2 - t1;
    }
    const double n = double(state.iterations());
    const double engineUs = std::chrono::duration<double, std::micro>(engineTime).count() / n;
    const double rawUs = std::chrono::duration<double, std::micro>(rawTime).count() / n;
    state.counters["engine_us"] = engineUs;
    state.counters["raw_us"] = rawUs;
    state.counters["engine/raw"] = engineUs / rawUs;
    state.counters["engine_us_per_copy"] = engineUs / copies;
}
BENCHMARK(BM_EngineVsRaw)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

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
