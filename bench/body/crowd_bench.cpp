// A crowd of amoebas as a playground holds them, undrawn: each frame's main-thread CPU time at ten,
// twenty and thirty amoebas. Then the physics layer of twenty amoebas (the physics module's steps,
// rebuilt colliders included) against plain Box2D stepping a copy of the same bodies, shapes and
// joints, one second of play at a time: a copy that keeps the shapes it was made with, and one that
// makes each step the same changes of shapes, places and joints the game made in the engine's.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "amoeba_crowd.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/polygon_decomposition.h"
#include "world/amoeba/body/amoeba_mesh_wrapper.h"
#include "world/amoeba/body/mitochondrion_script.h"
#include "world/amoeba/body/nucleus_script.h"
#include "world/amoeba/body/organelle_meshes.h"

namespace {

using amoeba_crowd::Crowd;
using amoeba_crowd::ThreadSeconds;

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

// How the body's shapes are made for the run of one benchmark: 0 every shape again every frame
// (the reference), 1 as the game plays (the outline collider kept while no point moves by more
// than 0.0005), 2 with the convex splits and the organelles' bends kept too (splits taken again
// while their pieces stay convex, bends while the anchors turn by no more than 0.0001).
class ShapesKept {
public:
    explicit ShapesKept(int64_t mode) {
        if (mode == 0) {
            engine::detail::reuseConvexSplits = false;
            AmoebaMeshWrapper::colliderPathTolerance = 0;
            organelle::anchorTolerance = 0;
            organelle::drawnMembraneShift = 0;
        } else if (mode == 2) {
            engine::detail::reuseConvexSplits = true;
            organelle::anchorTolerance = 0.0001f;
        }
    }
    ~ShapesKept() {
        engine::detail::reuseConvexSplits = reuse_;
        AmoebaMeshWrapper::colliderPathTolerance = path_;
        organelle::anchorTolerance = anchors_;
        organelle::drawnMembraneShift = drawn_;
    }

private:
    bool reuse_ = engine::detail::reuseConvexSplits;
    float path_ = AmoebaMeshWrapper::colliderPathTolerance;
    float anchors_ = organelle::anchorTolerance;
    float drawn_ = organelle::drawnMembraneShift;
};

// The bends of the organelles' drawn membranes made and kept so far, over the whole crowd.
struct DrawnBends {
    long long made = 0, kept = 0;
    explicit DrawnBends(const Crowd& crowd) {
        auto add = [this](const BackboneMeshDistorter& d) {
            made += d.bendsMade;
            kept += d.bendsKept;
        };
        for (AmoebaMaker* maker : crowd.amoebas) {
            for (auto* m : maker->gameObject().GetComponentsInChildren<MitochondrionScript>(true)) {
                add(m->outerMembraneDistorter);
                add(m->innerMembraneDistorter);
                add(m->cristaMembraneDistorter);
            }
            for (auto* n : maker->gameObject().GetComponentsInChildren<NucleusScript>(true)) {
                add(n->outerMembraneDistorter);
                add(n->innerMembraneDistorter);
            }
        }
    }
};

// range(0): amoebas; range(1): how the shapes are made (see ShapesKept).
void BM_CrowdUndrawnFrame(benchmark::State& state) {
    ShapesKept kept(state.range(1));
    Crowd crowd(int(state.range(0)));
    crowd.Frames(30);
    double cpu = 0;
    long long frames = 0;
    const size_t casts = engine::detail::ComponentCastMisses();
    const DrawnBends before(crowd);
    for (auto _ : state) {
        const double started = ThreadSeconds();
        crowd.Frames(1);
        cpu += ThreadSeconds() - started;
        ++frames;
    }
    const DrawnBends after(crowd);
    const long long bent = after.made - before.made, held = after.kept - before.kept;
    // Of the drawn membranes' bends asked for, the share kept (a quarter of a pixel at the most).
    state.counters["drawn_bends_kept"] = bent + held > 0 ? double(held) / double(bent + held) : 0;
    state.counters["frame_cpu_ms"] = cpu * 1000 / double(frames);
    // Look-ups of components by type that had to cast: none once the crowd has settled.
    state.counters["casts_per_frame"] =
        double(engine::detail::ComponentCastMisses() - casts) / double(frames);
    if (crowd.amoebas.front()->numberOfSpheres() != 10)
        state.SkipWithError("the amoebas did not grow to ten");
}
BENCHMARK(BM_CrowdUndrawnFrame)
    ->Args({10, 1})
    ->Args({20, 1})
    ->Args({30, 0})
    ->Args({30, 1})
    ->Args({30, 2})
    ->Unit(benchmark::kMillisecond);

// Per second of play: the engine's 50 physics steps of the crowd; then a plain copy of the crowd as
// it then stands stepped 50 times; then a plain copy made before those steps, stepped 50 times with
// the changes the game made in each of the engine's. Then one more second in which a plain copy
// makes each step's changes and steps right after the engine's step, inside the game's frame as the
// engine's step is (so that both find the caches as the game's frame leaves them). range(0) as
// range(1) above.
void BM_TwentyAmoebasPhysicsAgainstPlainBox2D(benchmark::State& state) {
    ShapesKept kept(state.range(0));
    Crowd crowd(20);
    crowd.KeepAwake();
    crowd.Frames(30);
    PhysicsClock physics;
    crowd.engine->AddModule(std::make_unique<PhysicsClockStart>(physics));
    crowd.engine->AddModule(std::make_unique<PhysicsClockStop>(physics));
    auto& recorder = crowd.engine->AddModule(std::make_unique<amoeba_crowd::ChangeRecorder>());
    double plain = 0, following = 0, engineAlone = 0, engineBeside = 0;
    long long plainSteps = 0, followingSteps = 0, stepsAlone = 0, stepsBeside = 0;
    int unsupported = 0, unfollowed = 0;
    // One second of play with the recorder noting the changes for `follower`, which steps right
    // after each engine step when `atOnce`; the engine's steps are timed into the two last.
    auto playSecond = [&](amoeba_crowd::PlainCopy& follower, bool atOnce, double& seconds, long long& steps) {
        recorder.copy = &follower;
        recorder.replayAtOnce = atOnce;
        state.ResumeTiming();
        const PhysicsClock before = physics;
        crowd.Frames(60);
        seconds += physics.seconds - before.seconds;
        steps += physics.steps - before.steps;
        state.PauseTiming();
        recorder.copy = nullptr;
        recorder.replayAtOnce = false;
        unfollowed += follower.unfollowed;
    };
    for (auto _ : state) {
        state.PauseTiming();
        amoeba_crowd::PlainCopy follower(crowd);
        playSecond(follower, false, engineAlone, stepsAlone);
        amoeba_crowd::PlainCopy copy(crowd);
        unsupported = copy.unsupportedJoints;
        state.ResumeTiming();
        double started = ThreadSeconds();
        for (int i = 0; i < 50; ++i) copy.Step(0.02f);
        plain += ThreadSeconds() - started;
        plainSteps += 50;
        started = ThreadSeconds();
        while (follower.ReplayStep(0.02f)) ++followingSteps;
        following += ThreadSeconds() - started;

        state.PauseTiming();
        amoeba_crowd::PlainCopy beside(crowd);
        playSecond(beside, true, engineBeside, stepsBeside);
        state.ResumeTiming();
    }
    const double engineStep = engineAlone / double(stepsAlone);
    const double plainStep = plain / double(plainSteps);
    const double followingStep = following / double(followingSteps);
    state.counters["engine_step_us"] = engineStep * 1e6;
    state.counters["plain_step_us"] = plainStep * 1e6;
    state.counters["engine/plain"] = engineStep / plainStep;
    // The same plain Box2D, given each step the shapes, places and joints the game gave the engine.
    state.counters["plain_same_changes_us"] = followingStep * 1e6;
    state.counters["engine/same_changes"] = engineStep / followingStep;
    // The same, each of the copy's steps right after the engine's, in the game's frame.
    const double engineBesideStep = engineBeside / double(stepsBeside);
    const double besideStep = recorder.replaySeconds / double(stepsBeside);
    state.counters["in_frame_engine_us"] = engineBesideStep * 1e6;
    state.counters["in_frame_same_changes_us"] = besideStep * 1e6;
    state.counters["in_frame_engine/same_changes"] = engineBesideStep / besideStep;
    state.counters["unsupported_joints"] = unsupported;
    state.counters["unfollowed"] = unfollowed;
}
BENCHMARK(BM_TwentyAmoebasPhysicsAgainstPlainBox2D)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
