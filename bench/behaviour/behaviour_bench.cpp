// Cost of the behaviour engine: twenty seven-sphere amoebas in a walled box with ten box
// obstacles, fixed seed, every amoeba on the same layer pair (uniqueAmoebaLayers false).
//
// BM_BehaviourFrame times one 1/60 s frame with the behaviour managers, the head movements and
// the path finders on (1) and off (0); the difference is the engine's cost. BM_PhysicsStep times
// one physics step of the same scene as the reference. Heap allocations of a steady frame are
// counted (counter "allocs").
// BM_ChoiceBurst: all twenty end their pause in one frame and choose.
// BM_PathFinderSearch: one search among the boxes.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "amoeba/behaviour/amoeba_sphere_movement.h"
#include "amoeba/behaviour/behavior_manager.h"
#include "amoeba/behaviour/behavior_type_selectors.h"
#include "amoeba/behaviour/path_finder.h"
#include "amoeba/body/amoeba_controller.h"
#include "amoeba/body/amoeba_maker.h"
#include "amoeba/body/amoeba_templates.h"
#include "amoeba/life/scene/amoeba_master.h"
#include "engine/core/date_time.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/rigidbody2d.h"
#include "shell/constants/global_layers.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;
constexpr float kHalf = 60;

GeneticsValues BenchGenes() {
    GeneticsValues genes;
    genes.bodyAspectRatio = 1.8f;
    genes.anchorSpacing = 0.5f;
    genes.speedMultiplier = 0.5f;
    genes.relativeSphereScale = 1.0f;
    genes.eyeScale = 0.3f;
    genes.eyePupilRadius = 0.5f;
    genes.relativeEyeSeparation = 0.5f;
    genes.numberOfEyes = 2;
    genes.bodyStiffness = 0.6f;
    return genes;
}

struct Scene {
    std::shared_ptr<engine::ManualDeviceClock> clock;
    std::unique_ptr<engine::Engine> engine;
    std::vector<AmoebaMaker*> amoebas;
    engine::GameObject* playground = nullptr;

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            clock->Advance(engine::TimeSpan::FromSeconds(kFrameTime));
            engine->Step(kFrameTime);
        }
    }
    void Box(engine::Vector3 at, engine::Vector2 size) {
        auto& box = engine::GameObject::Create("Box", &playground->transform());
        box.transform().setPosition(at);
        box.AddComponent<engine::BoxCollider2D>().setSize(size);
    }

    Scene() {
        clock = std::make_shared<engine::ManualDeviceClock>(
            engine::DateTime(2026, 3, 2, 10, 0, 0, 0, engine::DateTimeKind::Utc));
        engine::DateTime::SetDeviceClock(clock);
        engine::Random::InitState(7);
        engine = std::make_unique<engine::Engine>();
        GlobalLayers::SetUpProjectLayers();
        AmoebaTemplates::Register();
        playground = &engine::GameObject::Create("Playground");
        playground->AddComponent<AmoebaMaster>().uniqueAmoebaLayers = false;
        Box({0, kHalf, 0}, {2 * kHalf, 2});
        Box({0, -kHalf, 0}, {2 * kHalf, 2});
        Box({kHalf, 0, 0}, {2, 2 * kHalf});
        Box({-kHalf, 0, 0}, {2, 2 * kHalf});
        for (int i = 0; i < 10; ++i)
            Box({-45.0f + 10.0f * float(i), (i % 2 == 0 ? 1.0f : -1.0f) * 6.0f, 0}, {4, 6});
        const GeneticsValues genes = BenchGenes();
        for (int i = 0; i < 20; ++i) {
            engine::GameObject* root =
                engine::Templates::Instantiate(AmoebaTemplates::Root, &playground->transform());
            root->transform().setPosition({-45.0f + 22.5f * float(i % 5), -36.0f + 24.0f * float(i / 5), 0});
            AmoebaMaker& maker = *root->GetComponent<AmoebaMaker>();
            maker.Inherit(&genes, nullptr);
            maker.doNotSerialize = true;
            root->SetActive(true);
            amoebas.push_back(&maker);
        }
        Frames(2);
        for (int guard = 0; guard < 20 && amoebas.front()->numberOfSpheres() < 7; ++guard) {
            AmoebaMaker& first = *amoebas.front();
            const engine::DateTime due = first.GetCreationDate(
                first.numberOfSpheres(), first.numberOfSpheres() + 1, first.lastCreationDate);
            clock->Advance(due - engine::DateTime::Now() + engine::TimeSpan::FromSeconds(1));
            Frames(30);
        }
        Frames(60);
        // Every body stays awake, so that a resting body costs the physics reference its share.
        for (auto* body : playground->GetComponentsInChildren<engine::Rigidbody2D>(true))
            body->setSleepMode(engine::RigidbodySleepMode2D::NeverSleep);
        // Each amoeba crawls to the far side through its path finder.
        for (AmoebaMaker* maker : amoebas)
            if (AmoebaSphere* head = maker->amoebaController()->head.get()) {
                const engine::Vector3 p = head->transform().position();
                if (PathFinder* finder = maker->pathFinder()) finder->setTarget({-p.x, -p.y, 0});
            }
    }
    ~Scene() {
        engine.reset();
        engine::DateTime::ResetDeviceClock();
    }

    void Engine(bool on) {
        for (AmoebaMaker* maker : amoebas) {
            if (BehaviorManager* m = maker->behaviorManager()) m->setEnabled(on);
            if (PathFinder* f = maker->pathFinder()) f->setEnabled(on);
            for (auto* m : maker->gameObject().GetComponentsInChildren<AmoebaSphereMovement>(true))
                if (!on) m->setEnabled(false);
        }
    }
    // What a steering behaviour asks each frame: the way-point, then the head heads there.
    void Steer() {
        for (AmoebaMaker* maker : amoebas) {
            PathFinder* finder = maker->pathFinder();
            AmoebaSphere* head = maker->amoebaController()->head.get();
            if (finder && head && finder->enabled())
                head->MoveToTargetPosition(finder->CalculatedPathPoint(),
                                           AmoebaSphere::LocomotionStyle::InchWorm);
        }
    }
};

void BM_BehaviourFrame(benchmark::State& state) {
    Scene scene;
    const bool on = state.range(0) != 0;
    scene.Engine(on);
    scene.Frames(60);
    long allocs = 0;
    for (auto _ : state) {
        const long before = allocations.load();
        scene.Steer();
        scene.Frames(1);
        allocs = allocations.load() - before;
    }
    state.counters["allocs"] = double(allocs);
    state.SetLabel(on ? "behaviour engine on" : "behaviour engine off");
    if (scene.amoebas.front()->numberOfSpheres() != 7)
        state.SkipWithError("the amoebas did not grow to seven");
}
BENCHMARK(BM_BehaviourFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStep(benchmark::State& state) {
    Scene scene;
    auto& physics = scene.engine->RequireModule<engine::PhysicsModule>();
    for (auto _ : state) physics.FixedStep(engine::Time::fixedDeltaTime());
    state.SetLabel("one physics step, the reference");
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

void BM_ChoiceBurst(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        state.PauseTiming();
        for (AmoebaMaker* maker : scene.amoebas) {
            BehaviorManager& m = *maker->behaviorManager();
            m.EndActiveBehaviors();
            m.StartBlankBehavior(false, 0);
        }
        state.ResumeTiming();
        scene.Frames(1);  // every pause ends at its first update and each amoeba chooses
    }
}
BENCHMARK(BM_ChoiceBurst)->Unit(benchmark::kMicrosecond);

void BM_PathFinderSearch(benchmark::State& state) {
    Scene scene;
    auto& mover = engine::GameObject::Create("Mover");
    mover.transform().setPosition({-50, 6, 0});
    PathFinder& finder = mover.AddComponent<PathFinder>();
    finder.padding = 2;
    finder.setOriginObject(&mover);
    finder.setTarget({50, 6, 0});
    scene.Frames(1);
    for (auto _ : state) benchmark::DoNotOptimize(finder.RecalculatePath());
    state.counters["candidates"] = double(finder.pathTargets().size());
}
BENCHMARK(BM_PathFinderSearch)->Unit(benchmark::kMicrosecond);

}  // namespace
