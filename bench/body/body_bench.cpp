// Cost of one second of three ten-sphere amoebas: 60 frames holding 50 physics steps. The same
// scene is run with the game's own per-frame and per-step work (spheres, anchors, eyes,
// controllers, makers, behaviour managers) switched off, which leaves the physics engine's steps
// of the same bodies and joints as the reference. A second scene gives every body sphere a full
// side-growth chain and sets the heads crawling back and forth, inch-worm style, while the
// anchors breathe.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "amoeba_scene.h"
#include "base/shell/constants/global_layers.h"
#include "engine/core/date_time.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/templates.h"
#include "engine/physics/rigidbody2d.h"
#include "world/amoeba/behaviour/amoeba_sphere_movement.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_anchor.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_mesh_wrapper.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/body/amoeba_templates.h"
#include "world/amoeba/body/eye_script.h"
#include "world/amoeba/body/mitochondrion_script.h"
#include "world/amoeba/body/nucleus_script.h"
#include "world/amoeba/life/scene/amoeba_master.h"

namespace {

using amoeba_scene::kFrameTime;

// Times the physics engine's steps inside a run: one module just before the physics module's
// step and one just after it (the physics is the only module with a step of its own).
struct PhysicsClock {
    std::chrono::steady_clock::time_point started;
    double seconds = 0;
};
class PhysicsClockStart final : public engine::EngineModule {
public:
    explicit PhysicsClockStart(PhysicsClock& clock) : clock_(clock) {}
    int Order() const override { return -1; }
    void FixedStep(float) override { clock_.started = std::chrono::steady_clock::now(); }

private:
    PhysicsClock& clock_;
};
class PhysicsClockStop final : public engine::EngineModule {
public:
    explicit PhysicsClockStop(PhysicsClock& clock) : clock_(clock) {}
    int Order() const override { return 1; }
    void FixedStep(float) override {
        clock_.seconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - clock_.started).count();
    }

private:
    PhysicsClock& clock_;
};

GeneticsValues BenchGenes() {
    GeneticsValues genes = amoeba_scene::BaseGenes();
    genes.defaultAppendageDepth = 3;
    genes.defaultAppendageStretch = 0.4f;
    genes.defaultAppendageScaleFactor = 0.55f;
    return genes;
}

// Every body sphere grows the deepest chain the genes allow.
GeneticsValues ChainGenes() {
    GeneticsValues genes = amoeba_scene::BaseGenes();
    genes.appendageProbability = 1;
    genes.defaultAppendageDepth = 7;
    genes.defaultAppendageStretch = 0.5f;
    genes.defaultAppendageScaleFactor = 0.7f;
    return genes;
}

struct Scene : amoeba_scene::AmoebaScene {
    // Three amoebas side by side, grown to ten spheres on the device clock and settled.
    explicit Scene(const GeneticsValues& genes = BenchGenes()) {
        auto& playground = engine::GameObject::Create("Playground");
        playground.AddComponent<AmoebaMaster>();
        for (int i = 0; i < 3; ++i)
            AddAmoeba(playground.transform(), {-25.0f + 25.0f * float(i), 0, 0}, genes);
        GrowTo(10, 60);
        Frames(120);
    }

    // Switches the game's own steps on the amoebas' objects on or off; the bodies and joints stay.
    // The drawing (outlines with their colliders, nucleus, mitochondria) is off in both runs: it
    // has its own benchmark (drawing_bench.cpp).
    void GameSteps(bool on) {
        for (AmoebaMaker* maker : amoebas) {
            auto set = [on](engine::Component* c) {
                const bool drawing = dynamic_cast<AmoebaMeshWrapper*>(c) || dynamic_cast<NucleusScript*>(c) ||
                                     dynamic_cast<MitochondrionScript*>(c);
                c->setEnabled(on && !drawing);
            };
            for (auto* c : maker->gameObject().GetComponentsInChildren<AmoebaObject>(true)) set(c);
            // Both runs step every body: a resting body would otherwise fall asleep and cost the
            // reference nothing.
            for (auto* body : maker->gameObject().GetComponentsInChildren<engine::Rigidbody2D>(true))
                body->setSleepMode(engine::RigidbodySleepMode2D::NeverSleep);
        }
    }
};

int GrowthSpheres(const Scene& scene);

void BM_ThreeAmoebasOneSecond(benchmark::State& state) {
    Scene scene;
    const bool gameSteps = state.range(0) != 0;
    scene.GameSteps(gameSteps);
    PhysicsClock physics;
    scene.engine->AddModule(std::make_unique<PhysicsClockStart>(physics));
    scene.engine->AddModule(std::make_unique<PhysicsClockStop>(physics));
    double total = 0;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        scene.Frames(60);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }
    const double runs = double(state.iterations());
    state.counters["physics_ms"] = physics.seconds * 1000 / runs;
    state.counters["game_ms"] = (total - physics.seconds) * 1000 / runs;
    state.SetLabel(gameSteps ? "game and physics" : "physics only");
    state.counters["growth_spheres"] = GrowthSpheres(scene);
    if (scene.amoebas.front()->numberOfSpheres() != 10)
        state.SkipWithError("the amoebas did not grow to ten");
}
BENCHMARK(BM_ThreeAmoebasOneSecond)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int GrowthSpheres(const Scene& scene) {
    int count = 0;
    for (AmoebaMaker* maker : scene.amoebas)
        for (AmoebaSphere* sphere : maker->amoebaController()->LiveSpheres())
            count += sphere->growthDepth > 0;
    return count;
}

// Each head crawls towards a point 15 units to one side, and turns back every second.
void Crawl(Scene& scene, float side) {
    for (AmoebaMaker* maker : scene.amoebas) {
        AmoebaSphere* head = maker->amoebaController()->head.get();
        if (!head) continue;
        const engine::Vector3 target =
            maker->GetAmoebaWorldCenterPosition(true) + engine::Vector3(0, 15 * side, 0);
        head->MoveToTargetPosition(target, true, -1, AmoebaSphere::LocomotionStyle::InchWorm, true);
    }
}

// The crawl moves the bodies, and moving bodies cost the physics more than resting ones; so
// besides the run without the game's steps, the physics engine's own steps are timed inside the
// game's run (`physics_ms`, per second of play), and `game_ms` is the rest.
void BM_ThreeCrawlingAmoebasWithChainsOneSecond(benchmark::State& state) {
    Scene scene(ChainGenes());
    scene.Frames(240);  // the chains grow out sphere by sphere
    const bool gameSteps = state.range(0) != 0;
    scene.GameSteps(gameSteps);
    PhysicsClock physics;
    scene.engine->AddModule(std::make_unique<PhysicsClockStart>(physics));
    scene.engine->AddModule(std::make_unique<PhysicsClockStop>(physics));
    float side = 1;
    double total = 0;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        if (gameSteps) Crawl(scene, side);
        side = -side;
        scene.Frames(60);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }
    const double runs = double(state.iterations());
    state.counters["physics_ms"] = physics.seconds * 1000 / runs;
    state.counters["game_ms"] = (total - physics.seconds) * 1000 / runs;
    state.SetLabel(gameSteps ? "game and physics" : "physics only");
    state.counters["growth_spheres"] = GrowthSpheres(scene);
    if (scene.amoebas.front()->numberOfSpheres() != 10)
        state.SkipWithError("the amoebas did not grow to ten");
}
BENCHMARK(BM_ThreeCrawlingAmoebasWithChainsOneSecond)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
