// Frame cost of the engine core: Update passes, handle look-ups and routine resumption.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"

namespace {

// Both steps change `angle`, so each pass does a small piece of real work. `BM_HandleLookup` only
// reads the field and never steps its engine, so there it stays 0.
class Spinner : public engine::Component {
public:
    float angle = 0;
    void Update() override { angle += 1.0f; }
    void FixedUpdate() override { angle -= 0.5f; }
};

class Mover : public engine::Component {
public:
    void Update() override {
        // `p` is a copy: the move takes effect only through the setter, whose cost is thus part of
        // the frame.
        auto p = transform().localPosition();
        p.x += 0.001f;
        transform().setLocalPosition(p);
    }
};

class Waiter : public engine::Component {
public:
    // Never finishes: each resumption runs straight into the next wait, so all the started
    // routines are still waiting at every later frame.
    engine::Routine Loop() {
        for (;;) co_await engine::NextFrame{};
    }
};

void BM_FrameWith1000ObjectsOf3Components(benchmark::State& state) {
    engine::Engine engine;
    for (int i = 0; i < 1000; ++i) {
        auto& go = engine::GameObject::Create("object");
        go.AddComponent<Spinner>();
        go.AddComponent<Mover>();
    }
    // One untimed frame first, so that work done only once for new components stays out of the
    // measurement.
    engine.Step(1.0f / 60.0f);
    for (auto _ : state) engine.Step(1.0f / 60.0f);
}
BENCHMARK(BM_FrameWith1000ObjectsOf3Components);

void BM_HandleLookup(benchmark::State& state) {
    engine::Engine engine;
    std::vector<engine::Ref<Spinner>> refs;
    for (int i = 0; i < 1000; ++i) refs.emplace_back(engine::GameObject::Create("o").AddComponent<Spinner>());
    for (auto _ : state) {
        float sum = 0;
        for (auto& r : refs) sum += r->angle;
        // Without this use of the sum the compiler could drop the look-ups.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(refs.size()));
}
BENCHMARK(BM_HandleLookup);

void BM_Resume1000Routines(benchmark::State& state) {
    engine::Engine engine;
    auto& go = engine::GameObject::Create("waiters");
    auto& w = go.AddComponent<Waiter>();
    for (int i = 0; i < 1000; ++i) w.StartRoutine(w.Loop());
    for (auto _ : state) engine.Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Resume1000Routines);

}  // namespace
