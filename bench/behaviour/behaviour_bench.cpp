// Cost of the behaviour engine: twenty seven-sphere amoebas in a walled box with ten box
// obstacles, fixed seed, every amoeba on the same layer pair (uniqueAmoebaLayers false).
//
// BM_BehaviourFrame times one 1/60 s frame with the behaviour managers, the head movements and
// the path finders on (1) and off (0); the difference is the engine's cost. With 2 the box also
// holds three balls and every amoeba chases one of them (a chase that ends is started again
// outside the timing). Heap allocations of a steady frame are counted: "allocs" in the last
// timed frame, "allocsMost" in the timed frame with the most (a frame in which a list grows to a
// new size or a behaviour starts for the first time).
// BM_PhysicsStep/1, the reference, times one physics step of the same scene as it runs: after a
// frame with the engine off, so the step first brings in the outlines and organelles the frame
// reshaped. BM_PhysicsStep/0 steps again a world in which nothing changed since the last step.
// BM_BehaviourFrameBesideAContinuousBody: BM_BehaviourFrame off (0) and on (1) with one body in
// continuous detection resting among the amoebas, as a placed or dragged item asks.
// BM_ChoiceBurst: all twenty end their pause in one frame and choose.
// BM_PathFinderSearch: one search among the boxes.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "allocation_count.h"
#include "amoeba_scene.h"
#include "base/shell/constants/global_layers.h"
#include "engine/core/date_time.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/rigidbody2d.h"
#include "world/amoeba/behaviour/amoeba_sphere_movement.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/behaviour/behavior_type_selectors.h"
#include "world/amoeba/behaviour/path_finder.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_templates.h"
#include "world/amoeba/life/scene/amoeba_master.h"
#include "world/enclosure/enclosure.h"
#include "world/playground/ball_items.h"
#include "world/playground/item_behaviors.h"

namespace {

using amoeba_scene::kFrameTime;
constexpr float kHalf = 60;

GeneticsValues BenchGenes() {
    GeneticsValues genes = amoeba_scene::BaseGenes();
    return genes;
}

struct Scene : amoeba_scene::AmoebaScene {
    engine::GameObject* playground = nullptr;
    std::vector<RollingBallItem*> balls;

    void Box(engine::Vector3 at, engine::Vector2 size) {
        auto& box = engine::GameObject::Create("Box", &playground->transform());
        box.transform().setPosition(at);
        box.AddComponent<engine::BoxCollider2D>().setSize(size);
    }

    explicit Scene(bool withBalls = false) {
        ItemBehaviors::Register();
        playground = &engine::GameObject::Create("Playground");
        playground->AddComponent<AmoebaMaster>().uniqueAmoebaLayers = false;
        if (withBalls) {
            Enclosure& enclosure = playground->AddComponent<Enclosure>();
            BallTemplates::Register();
            for (int i = 0; i < 3; ++i) {
                engine::GameObject* root =
                    engine::Templates::Instantiate(BallTemplates::PlainBall, &playground->transform());
                root->transform().setPosition({-30.0f + 30.0f * float(i), 24, 0});
                balls.push_back(root->GetComponentInChildren<RollingBallItem>());
                enclosure.NotifyChangeListeners(Enclosure::ChangeListenerType::ItemAdded, balls.back());
            }
        }
        Box({0, kHalf, 0}, {2 * kHalf, 2});
        Box({0, -kHalf, 0}, {2 * kHalf, 2});
        Box({kHalf, 0, 0}, {2, 2 * kHalf});
        Box({-kHalf, 0, 0}, {2, 2 * kHalf});
        for (int i = 0; i < 10; ++i)
            Box({-45.0f + 10.0f * float(i), (i % 2 == 0 ? 1.0f : -1.0f) * 6.0f, 0}, {4, 6});
        const GeneticsValues genes = BenchGenes();
        for (int i = 0; i < 20; ++i)
            AddAmoeba(playground->transform(),
                      {-45.0f + 22.5f * float(i % 5), -36.0f + 24.0f * float(i / 5), 0}, genes);
        GrowTo(7, 30);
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

    // Every amoeba not chasing goes after ball i mod 3; true when one had to be started.
    bool ChaseBalls() {
        bool started = false;
        for (size_t i = 0; i < amoebas.size(); ++i) {
            BehaviorManager* m = amoebas[i]->behaviorManager();
            ChaseBallBehavior* chase = m ? m->GetBehavior<ChaseBallBehavior>() : nullptr;
            if (!chase || chase->IsRunning() || balls.empty()) continue;
            m->ReplaceActiveBehaviors<ChaseBallBehavior>(false, &balls[i % balls.size()]->gameObject(), true);
            started = true;
        }
        return started;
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
    const bool chasing = state.range(0) == 2;
    Scene scene(chasing);
    const bool on = state.range(0) != 0;
    scene.Engine(on);
    if (chasing) scene.ChaseBalls();
    scene.Frames(60);
    long allocs = 0, mostAllocs = 0;
    for (auto _ : state) {
        if (chasing) {
            state.PauseTiming();
            if (scene.ChaseBalls()) scene.Frames(1);  // the new sessions start here, untimed
            state.ResumeTiming();
        }
        const long before = bench_support::Allocations();
        if (!chasing) scene.Steer();
        scene.Frames(1);
        allocs = bench_support::Allocations() - before;
        mostAllocs = std::max(mostAllocs, allocs);
    }
    state.counters["allocs"] = double(allocs);
    state.counters["allocsMost"] = double(mostAllocs);
    state.SetLabel(chasing ? "behaviour engine on, every amoeba chasing a ball"
                   : on    ? "behaviour engine on"
                           : "behaviour engine off");
    if (scene.amoebas.front()->numberOfSpheres() != 7)
        state.SkipWithError("the amoebas did not grow to seven");
}
BENCHMARK(BM_BehaviourFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_BehaviourFrameBesideAContinuousBody(benchmark::State& state) {
    Scene scene;
    const bool on = state.range(0) != 0;
    scene.Engine(on);
    auto& item = engine::GameObject::Create("Continuous", &scene.playground->transform());
    item.transform().setPosition({0, 30, 0});
    item.AddComponent<engine::CircleCollider2D>().setRadius(1.0f);
    auto& body = item.AddComponent<engine::Rigidbody2D>();
    body.setCollisionDetectionMode(engine::CollisionDetectionMode2D::Continuous);
    body.setSleepMode(engine::RigidbodySleepMode2D::NeverSleep);
    scene.Frames(60);
    for (auto _ : state) {
        scene.Steer();
        scene.Frames(1);
    }
    state.SetLabel(on ? "behaviour engine on, one continuous body"
                      : "behaviour engine off, one continuous body");
}
BENCHMARK(BM_BehaviourFrameBesideAContinuousBody)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStep(benchmark::State& state) {
    Scene scene;
    auto& physics = scene.engine->RequireModule<engine::PhysicsModule>();
    const bool afterFrame = state.range(0) == 1;
    if (afterFrame) scene.Engine(false);
    for (auto _ : state) {
        if (afterFrame) {
            // The step the running scene takes: the frame before it has moved the soft bodies'
            // outlines and organelles, which the step must bring into the world first.
            state.PauseTiming();
            scene.Frames(1);
            state.ResumeTiming();
        }
        physics.FixedStep(engine::Time::fixedDeltaTime());
    }
    state.SetLabel(afterFrame ? "one physics step after a frame (engine off), the reference"
                              : "one physics step, nothing changed since the last");
}
BENCHMARK(BM_PhysicsStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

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
