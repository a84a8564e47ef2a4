// A crowd of amoebas as a playground holds them, undrawn: each frame's main-thread CPU time at ten,
// twenty and thirty amoebas. Then the physics layer of twenty amoebas (the physics module's steps,
// rebuilt colliders included) against plain Box2D stepping a copy of the same bodies, shapes and
// joints, one second of play at a time.

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

#include "amoeba_crowd.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace {

using amoeba_crowd::Crowd;

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Times the physics module's steps inside a frame: one module just before it and one just after.
struct PhysicsClock {
    double started = 0;
    double seconds = 0;
    long long steps = 0;
};
class PhysicsClockStart final : public engine::EngineModule {
public:
    explicit PhysicsClockStart(PhysicsClock& clock) : clock_(clock) {}
    int Order() const override { return -1; }
    void FixedStep(float) override { clock_.started = ThreadSeconds(); }

private:
    PhysicsClock& clock_;
};
class PhysicsClockStop final : public engine::EngineModule {
public:
    explicit PhysicsClockStop(PhysicsClock& clock) : clock_(clock) {}
    int Order() const override { return 1; }
    void FixedStep(float) override {
        clock_.seconds += ThreadSeconds() - clock_.started;
        ++clock_.steps;
    }

private:
    PhysicsClock& clock_;
};

// range(0): amoebas.
void BM_CrowdUndrawnFrame(benchmark::State& state) {
    Crowd crowd(int(state.range(0)));
    crowd.Frames(30);
    double cpu = 0;
    long long frames = 0;
    const size_t casts = engine::detail::ComponentCastMisses();
    for (auto _ : state) {
        const double started = ThreadSeconds();
        crowd.Frames(1);
        cpu += ThreadSeconds() - started;
        ++frames;
    }
    state.counters["frame_cpu_ms"] = cpu * 1000 / double(frames);
    // Look-ups of components by type that had to cast: none once the crowd has settled.
    state.counters["casts_per_frame"] =
        double(engine::detail::ComponentCastMisses() - casts) / double(frames);
    if (crowd.amoebas.front()->numberOfSpheres() != 10)
        state.SkipWithError("the amoebas did not grow to ten");
}
BENCHMARK(BM_CrowdUndrawnFrame)->Arg(10)->Arg(20)->Arg(30)->Unit(benchmark::kMillisecond);

// Per second of play: the engine's 50 physics steps of the crowd, then a plain copy of the crowd as
// it then stands stepped 50 times.
void BM_TwentyAmoebasPhysicsAgainstPlainBox2D(benchmark::State& state) {
    Crowd crowd(20);
    crowd.KeepAwake();
    crowd.Frames(30);
    PhysicsClock physics;
    crowd.engine->AddModule(std::make_unique<PhysicsClockStart>(physics));
    crowd.engine->AddModule(std::make_unique<PhysicsClockStop>(physics));
    double plain = 0;
    long long plainSteps = 0;
    int unsupported = 0;
    for (auto _ : state) {
        crowd.Frames(60);
        state.PauseTiming();
        amoeba_crowd::PlainCopy copy(crowd);
        unsupported = copy.unsupportedJoints;
        state.ResumeTiming();
        const double started = ThreadSeconds();
        for (int i = 0; i < 50; ++i) copy.Step(0.02f);
        plain += ThreadSeconds() - started;
        plainSteps += 50;
    }
    const double engineStep = physics.seconds / double(physics.steps);
    const double plainStep = plain / double(plainSteps);
    state.counters["engine_step_us"] = engineStep * 1e6;
    state.counters["plain_step_us"] = plainStep * 1e6;
    state.counters["engine/plain"] = engineStep / plainStep;
    state.counters["unsupported_joints"] = unsupported;
}
BENCHMARK(BM_TwentyAmoebasPhysicsAgainstPlainBox2D)->Unit(benchmark::kMillisecond);

}  // namespace
