// Cost of the enclosure walls and of the playground items' own steps: a new wall shape at the
// first and the largest enclosure size, a saved shape read and rebuilt, and the per-frame and
// per-physics-step work of 30 items (10 dragged, 10 scaling, 10 with amoebas to watch until they
// leave) against one physics step of the same scene, measured in the same run.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/shell/constants/global_layers.h"
#include "base/storage/amoeba_file.h"
#include "bench_saves.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/rigidbody2d.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/enclosure/enclosure_maker.h"
#include "world/playground/playground_item.h"

namespace {

// One engine for the whole program, with a data folder of its own.
struct World {
    World() {
        engine::Log::SetEnabled(false);
        engine.RequireModule<engine::PhysicsModule>();
        GlobalLayers::SetUpProjectLayers();
        engine::Physics2D::setGravity({0, 0});
    }
    engine::Engine engine;
    // Last, so that the folder is made after the other members and goes before them.
    bench_support::BenchSaves saves{"zindelo_bench_"};
};

World& TheWorld() {
    static World world;
    return world;
}

void BM_CreateNewEnclosure(benchmark::State& state) {
    TheWorld();
    engine::Random::InitState(1);
    for (auto _ : state) {
        auto& object = engine::GameObject::Create("Enclosure");
        auto& maker = object.AddComponent<EnclosureMaker>();
        maker.initialInnerWidth = float(state.range(0));
        maker.initialInnerHeight = float(state.range(1));
        maker.CreateNewEnclosure(engine::Guid(), false);
        engine::Physics2D::SyncTransforms();  // the wall colliders' shapes are built here
        benchmark::DoNotOptimize(maker.ShapeInfo().triangles.data());
        state.PauseTiming();
        engine::DestroyImmediate(object);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateNewEnclosure)->Args({240, 180})->Args({500, 400})->Unit(benchmark::kMillisecond);

void BM_LoadShape(benchmark::State& state) {
    TheWorld();
    engine::Random::InitState(2);
    const engine::Guid guid = engine::Guid::NewGuid();
    {
        auto& object = engine::GameObject::Create("Saved");
        object.AddComponent<EnclosureMaker>().CreateNewEnclosure(guid, false);
        AmoebaFile::FlushPendingSaves();
        engine::DestroyImmediate(object);
    }
    for (auto _ : state) {
        auto& object = engine::GameObject::Create("Enclosure");
        auto& maker = object.AddComponent<EnclosureMaker>();
        maker.LoadEnclosureFromDisk(guid);
        engine::Physics2D::SyncTransforms();
        if (maker.NewEnclosureCreated()) state.SkipWithError("the saved shape did not load");
        state.PauseTiming();
        engine::DestroyImmediate(object);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadShape)->Unit(benchmark::kMillisecond);

// The same shape as the load's, drawn again each time: the reference for the load.
void BM_CreateSameShape(benchmark::State& state) {
    TheWorld();
    for (auto _ : state) {
        engine::Random::InitState(2);
        auto& object = engine::GameObject::Create("Enclosure");
        auto& maker = object.AddComponent<EnclosureMaker>();
        maker.CreateNewEnclosure(engine::Guid(), false);
        engine::Physics2D::SyncTransforms();
        state.PauseTiming();
        engine::DestroyImmediate(object);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateSameShape)->Unit(benchmark::kMillisecond);

class BenchItem : public PlaygroundItem {
public:
    void MakeDraggable() { SetDraggable(true, true, false, true); }
};

// 30 items in their containers, 10 dragged, 10 scaling and 10 watching an amoeba until it leaves.
struct ItemScene {
    std::vector<BenchItem*> items;
    std::vector<AmoebaMaker*> amoebas;
    std::vector<engine::GameObject*> roots;

    ItemScene() {
        for (int a = 0; a < 3; ++a) {
            auto& object = engine::GameObject::Create("Amoeba");
            object.AddComponent<AmoebaController>().amoebaLayerNumber = a;
            amoebas.push_back(&object.AddComponent<AmoebaMaker>());
            roots.push_back(&object);
        }
        for (int i = 0; i < 30; ++i) {
            auto& root = engine::GameObject::Create("item_bench");
            root.SetActive(false);
            auto& object = engine::GameObject::Create("Item", &root.transform());
            object.transform().setPosition({float(i % 6) * 30 - 75, float(i / 6) * 30 - 60, 0});
            object.AddComponent<engine::Rigidbody2D>();
            auto& collider = object.AddComponent<engine::CircleCollider2D>();
            collider.setRadius(4);
            auto& item = object.AddComponent<BenchItem>();
            item.collidersForIgnoringAmoebas.emplace_back(&collider);
            root.AddComponent<PlaygroundItemContainer>();
            root.SetActive(true);
            items.push_back(&item);
            roots.push_back(&root);
        }
        TheWorld().engine.Step(1.0f / 60);
        for (int i = 0; i < 10; ++i) {
            BenchItem& item = *items[size_t(i)];
            item.MakeDraggable();
            TouchHandler::TouchInfo touch(i + 1, {0, 0}, engine::TouchPhase::Began, nullptr,
                                          TouchHandler::TouchType::PlaygroundItem, nullptr);
            item.HandleTouchDown(touch);
        }
    }
    ~ItemScene() {
        for (engine::GameObject* root : roots) engine::DestroyImmediate(*root);
    }
    // What changes from frame to frame: the fingers move, the scaling restarts, the amoebas come
    // back to be watched.
    void Refresh(int frame) {
        for (int i = 0; i < 10; ++i) {
            auto& tracker = items[size_t(i)]->touchTrackers[0];
            tracker.prevTouchPosition = tracker.touchPosition;
            tracker.touchPosition += engine::Vector2(frame % 2 == 0 ? 1.0f : -1.0f, 0.5f);
        }
        for (int i = 10; i < 20; ++i)
            if (!items[size_t(i)]->ScalingIn()) items[size_t(i)]->BeginScalingIn(false);
        for (int i = 20; i < 30; ++i)
            for (AmoebaMaker* amoeba : amoebas)
                items[size_t(i)]->AddIgnoreAmoebaCollisionsUntilExited(*amoeba, false);
    }
};

void BM_ItemSteps(benchmark::State& state) {
    TheWorld();
    ItemScene scene;
    int frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.Refresh(frame++);
        state.ResumeTiming();
        for (BenchItem* item : scene.items) {
            item->Update();
            item->FixedUpdate();
        }
    }
}
BENCHMARK(BM_ItemSteps)->Unit(benchmark::kMicrosecond);

// The reference: one physics step of the same scene.
void BM_ItemScenePhysicsStep(benchmark::State& state) {
    TheWorld();
    ItemScene scene;
    auto* physics = TheWorld().engine.GetModule<engine::PhysicsModule>();
    int frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.Refresh(frame++);
        for (BenchItem* item : scene.items) item->FixedUpdate();  // the kinematic moves to step
        state.ResumeTiming();
        physics->FixedStep(0.02f);
    }
}
BENCHMARK(BM_ItemScenePhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace
