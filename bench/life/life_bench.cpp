// Cost of the life model's frame: 20 amoebas of seven body spheres, loaded from saved bodies into a
// playground stand-in with a registry. BM_PhysicsStep times one physics step of that scene;
// BM_LifeFrame the per-frame state work of all 20 (real-world metrics, coin countdown, bad-state
// flags) and the registry's warning check, in a frame with no award due; BM_LifeAwardFrame the
// frame in which the 1 s regular and poo awards fall due. The two life benchmarks report their
// share of the physics step measured in the same run and the allocations per frame.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "allocation_count.h"
#include "base/shell/constants/global_layers.h"
#include "base/storage/amoeba_file.h"
#include "base/storage/storage_links.h"
#include "engine/core/date_time.h"
#include "engine/core/engine.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/templates.h"
#include "engine/physics/physics_module.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_templates.h"
#include "world/amoeba/life/amoeba_state_dynamics.h"
#include "world/amoeba/life/life_links.h"
#include "world/amoeba/life/scene/amoeba_master.h"
#include "world/amoeba/life/scene/amoeba_monitor.h"
#include "world/amoeba/life/scene/amoeba_playground_link.h"
#include "world/enclosure/enclosure.h"
#include "world/playground/item_behaviors.h"
#include "world/playground/transient_playground_items.h"

namespace {

// Unlike a self-registering link, this one is only a value holder: Scene hands its address to the
// storage layer and takes it back.
class BenchAccount : public AccountLink {
public:
    std::string CurrentUserId() const override { return "bench"; }
    LoginType CurrentLoginType() const override { return LoginType::Facebook; }
};

// A component, so it can sit on the playground object, and at the same time the link that answers
// for it. Both poo counts read the one field, which Scene changes once its warm-up frames are
// over.
class BenchPlayground : public engine::Component, public AmoebaPlaygroundLink {
public:
    int poos = 0;
    int NumPoosNotIgnored() const override { return poos; }
    int NumberOfActivePoos() const override { return poos; }
    bool HasEnclosure() const override { return true; }
};

GeneticsValues Genes() {
    GeneticsValues genes;
    genes.bodyAspectRatio = 2.0f;
    genes.anchorSpacing = 0.5f;
    genes.speedMultiplier = 0.5f;
    genes.relativeSphereScale = 1.0f;
    genes.eyeScale = 0.3f;
    genes.eyeBlinkRate = 0.5f;
    genes.eyePupilRadius = 0.5f;
    genes.eyelidDarknessFactor = 0.5f;
    genes.numberOfEyes = 2;
    genes.relativeEyeToNoseDistance = 1.0f;
    genes.bodyStiffness = 0.5f;
    genes.defaultAppendageDepth = 4;
    genes.defaultAppendageStretch = 0.4f;
    genes.defaultAppendageScaleFactor = 0.55f;
    genes.appendageRigidity = 0.5f;
    genes.bodyColor = Float4(0.4f, 0.5f, 1.0f, 1.0f);
    genes.eyePupilColor = Float4(0, 0, 0, 1);
    return genes;
}

// A saved amoeba of seven body spheres and one anchor.
engine::Guid SaveSevenSphereAmoeba() {
    // The new id is the only thing the caller needs to have a maker load this body again.
    const engine::Guid id = engine::Guid::NewGuid();
    GeneticsValues genes = Genes();
    TraitsValues traits;
    traits.name = "Bench";
    CombinedAmoebaSphereState body;
    for (int k = 0; k < 7; ++k) {
        AmoebaFile::AmoebaSphereState sphere;
        sphere.growthScale = 0.5f;
        sphere.maxGrowthDepth = 2;
        sphere.creationDate = engine::DateTime::Now();
        // The latest date a DateTime can hold, so a comparison with the present never finds it
        // passed.
        sphere.appendageCreationDate = engine::DateTime::MaxValue();
        // Only the first of the seven spheres is the head.
        sphere.isHead = k == 0;
        body.amoebaSphereStates.push_back(sphere);
    }
    AmoebaFile::AmoebaAnchorState anchor;
    anchor.creationDate = engine::DateTime::Now();
    body.amoebaAnchorStates.push_back(anchor);
    // The records point at the locals above and own nothing, so those must stay alive until
    // SaveAmoeba has been called.
    AmoebaFile::AmoebaRecords records;
    records.guid = id;
    records.genetics = &genes;
    records.traits = &traits;
    records.body = &body;
    AmoebaFile::SaveAmoeba(records, true, UploadPriority::Low);
    // The file has to be written before the caller lets a maker load it by the returned id.
    AmoebaFile::FlushPendingSaves();
    return id;
}

// The scene, made once for all benchmarks.
struct Scene {
    std::string folder = (std::filesystem::temp_directory_path() / "zindelo-life-bench").string();
    // Storage holds this object's address from the constructor until the destructor clears it.
    // Being declared before the engine, it is also destroyed after it.
    BenchAccount account;
    // Left empty here and made in the constructor's body, because the data folder, the random seed
    // and the account link are set up first.
    std::unique_ptr<engine::Engine> engine;
    // This pointer and those below refer to objects in the engine's scene without owning them;
    // they must not be used after the engine is reset.
    BenchPlayground* playground = nullptr;
    AmoebaMaster* master = nullptr;
    std::vector<AmoebaMaker*> amoebas;
    // Runs parallel to amoebas: the same index in both lists means the same object, which
    // LifeFrame relies on.
    std::vector<AmoebaMonitor*> monitors;

    Scene() {
        engine::Log::SetEnabled(false);
        // The folder's name is fixed, so saves left by an interrupted run are cleared before new
        // ones are written.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        engine::Files::SetDataFolder(folder);
        // A fixed seed makes the engine's random draws start from the same point in every run.
        engine::Random::InitState(20);
        AmoebaFile::SetAccountLink(&account);
        engine = std::make_unique<engine::Engine>();
        GlobalLayers::SetUpProjectLayers();
        GlobalLayers::ResetCache();
        AmoebaTemplates::Register();
        ItemBehaviors::Register();
        LifeLinks::playgroundCoinsPeriod = [](int n) { return n < 3 ? 40.0f : 60.0f; };
        auto& root = engine::GameObject::Create("Playground");
        playground = &root.AddComponent<BenchPlayground>();
        master = &root.AddComponent<AmoebaMaster>();
        auto& enclosureObject = engine::GameObject::Create("Enclosure", &root.transform());
        enclosureObject.AddComponent<Enclosure>();
        root.AddComponent<TransientPlaygroundItems>();
        engine->Step(1.0f / 60);
        for (int i = 0; i < 20; ++i) {
            const engine::Guid id = SaveSevenSphereAmoeba();
            engine::GameObject* object =
                engine::Templates::Instantiate(AmoebaTemplates::Root, &enclosureObject.transform());
            auto* maker = object->GetComponent<AmoebaMaker>();
            // The id, the monitor and the position are all in place before SetActive below, so the
            // maker finds them when it is switched on.
            maker->loadFromGUID = id;
            monitors.push_back(&object->AddComponent<AmoebaMonitor>());
            // Spaced 2 units apart along x, from -20 for the first to 18 for the twentieth.
            object->transform().setPosition({-20.0f + 2.0f * float(i), 0, 0});
            object->SetActive(true);
            amoebas.push_back(maker);
        }
        // One second of frames lets the bodies load and settle, so that this work stays out of the
        // measurements.
        for (int i = 0; i < 60; ++i) engine->Step(1.0f / 60);
        // Some amoebas sad, some dirty, none bad long enough for a banner; poo lying about.
        for (size_t i = 0; i < amoebas.size(); ++i) {
            AmoebaStateDynamics* states = amoebas[i]->StateDynamics();
            // With 20 amoebas, i = 0, 3, ... 18 gives seven low "moo" values and i = 0, 4, ... 16
            // gives five high "drt" values; amoebas 0 and 12 have both.
            states->SetStateValue("moo", i % 3 == 0 ? 0.2f : 0.9f);
            states->SetStateValue("drt", i % 4 == 0 ? 0.8f : 0.1f);
        }
        playground->poos = 9;
    }
    ~Scene() {
        // The order matters: pending saves are written while the account and folder still exist,
        // the engine goes while the link is still set, and the folder is removed last.
        AmoebaFile::FlushPendingSaves();
        engine.reset();
        AmoebaFile::SetAccountLink(nullptr);
        std::filesystem::remove_all(folder);
    }

    // Averages 200 fixed steps to smooth out noise: 0.1 s in total would give 500 microseconds a
    // step. The steps really advance the shared scene by 4 simulated seconds, so later
    // measurements start from the moved bodies.
    double PhysicsStepSeconds() {
        auto& physics = engine::Engine::Instance().RequireModule<engine::PhysicsModule>();
        const auto start = std::chrono::steady_clock::now();
        const int steps = 200;
        for (int i = 0; i < steps; ++i) physics.FixedStep(0.02f);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / steps;
    }

    // One frame of life work without engine or physics steps. The elapsed time and the warning
    // time are overwritten on each call, so that every timed frame repeats the same case.
    void LifeFrame(bool awardDue) {
        const float dt = 1.0f / 60;
        for (size_t i = 0; i < amoebas.size(); ++i) {
            AmoebaMaker& maker = *amoebas[i];
            maker.StateDynamics()->UpdateRealWorldMetrics(maker, false);
            AmoebaMonitor& monitor = *monitors[i];
            // At 1.0 the 1 s award is due in this very update; at 0.0 a single step of 1/60 s
            // stays far from it. Without this reset the two cases would mix as time added up.
            monitor.currentElapsed = awardDue ? 1.0f : 0.0f;
            monitor.UpdateMonitor(dt, dt);
        }
        // Put back to its full duration before the check, so the countdown does not run on from
        // one timed frame to the next.
        master->stateWarningRemain = AmoebaMaster::stateWarningDuration;
        master->DisplayBadStatesIfRequired();
    }
};

// Built on the first call, shared by all the benchmarks and destroyed at program exit. State
// changed by one benchmark is therefore seen by those after it.
Scene& TheScene() {
    static Scene scene;
    return scene;
}

void RunLife(benchmark::State& state, bool awardDue) {
    Scene& scene = TheScene();
    // Measured on every call of this function, before the timed loop, so the share compares two
    // figures taken close together under the same machine load.
    const double physicsStep = scene.PhysicsStepSeconds();
    // Runs the same kind of frame once before the counting starts, so first-use allocations such
    // as growing buffers are not charged to the steady frames.
    scene.LifeFrame(awardDue);  // warm
    const long long before = bench_support::Allocations();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) scene.LifeFrame(awardDue);
    const double perFrame = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                            double(state.iterations());
    // The right side is evaluated before the counter's entry is created, so storage for that entry
    // is not counted.
    state.counters["allocs_per_frame"] =
        double(bench_support::Allocations() - before) / double(state.iterations());
    state.counters["physics_step_us"] = physicsStep * 1e6;
    // A ratio of two times in seconds: 20 microseconds of life work beside a 500 microsecond step
    // gives 0.04.
    state.counters["share_of_physics_step"] = perFrame / physicsStep;
}

void BM_PhysicsStep(benchmark::State& state) {
    // Called for its effect: it builds the engine that Instance() below needs, when this benchmark
    // is the first or only one to run.
    Scene& scene = TheScene();
    auto& physics = engine::Engine::Instance().RequireModule<engine::PhysicsModule>();
    (void)scene;
    for (auto _ : state) physics.FixedStep(0.02f);
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

void BM_LifeFrame(benchmark::State& state) {
    RunLife(state, false);
}
BENCHMARK(BM_LifeFrame)->Unit(benchmark::kMicrosecond);

// Every timed frame has all 20 monitors due at once, so this is the cost of an award frame itself,
// not an average spread over a second.
void BM_LifeAwardFrame(benchmark::State& state) {
    RunLife(state, true);
}
BENCHMARK(BM_LifeAwardFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
