// Cost of one playground frame: the playground screen from its template in play mode with three
// amoebas of seven spheres, 30 items (10 pooled coins, 10 placed balls, 10 balls dragged by
// fingers), the walls, the event scheduler, the food tracker and the background bubbles; one
// 1/60 s frame of logic and physics with drawing off (BM_PlaygroundFrame), against the same
// scene's raw physics step (BM_PlaygroundPhysics), measured in the same run.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/shell/constants/global_layers.h"
#include "bench_saves.h"
#include "engine/core/date_time.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics_module.h"
#include "stand_in_inventory/stand_in_inventory.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_templates.h"
#include "world/care/care_items.h"
#include "world/enclosure/bubble_maker.h"
#include "world/enclosure/enclosure.h"
#include "world/enclosure/enclosure_links.h"
#include "world/enclosure/enclosure_manager.h"
#include "world/enclosure/food_tracker.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/item_behaviors.h"
#include "world/playground/playground_item.h"
#include "world/playground/playground_item_container.h"
#include "world/playground/playground_item_templates.h"
#include "world/playground/transient_playground_items.h"

namespace {

constexpr float frameTime = 1.0f / 60.0f;

// The playground in play mode, made once for the program.
struct PlaygroundScene {
    PlaygroundScene() {
        engine::Log::SetEnabled(false);
        engine.RequireModule<engine::PhysicsModule>();
        engine::Random::InitState(7);
        GlobalLayers::SetUpProjectLayers();
        engine::Physics2D::setGravity({0, 0});
        SingleOwnedItemInstance::SetSaver([](const SingleOwnedItemInstance&, UploadPriority) {});
        EnclosureLinks::SetInventory(&inventory);
        EnclosureManager::RegisterModelTemplates();
        PlaygroundItemTemplates::Register();
        CareItems::Register();
        ItemBehaviors::Register();
        AmoebaPlayground::RegisterTemplate();
        engine::GameObject::Create("EnclosureManager").AddComponent<EnclosureManager>();
        engine::GameObject* root = engine::Templates::Instantiate(AmoebaPlayground::TemplateName);
        playground = root->GetComponent<AmoebaPlayground>();
        Enclosure* enclosure = playground->GetEnclosure();
        root->AddComponent<FoodTracker>();
        enclosure->gameObject().AddComponent<BubbleMaker>();
        for (int i = 0; i < 10 && !playground->amoebasReady; ++i) engine.Step(frameTime);
        playground->AddNewAmoeba({0, 40, 0}, engine::Quaternion(1, 0, 0, 0), false, true, true);
        // Seven spheres each: born long ago, caught up at once.
        for (AmoebaMaker* amoeba : playground->LiveAmoebas()) {
            amoeba->currentMaxNumberOfSpheres = 7;
            amoeba->SetBirthAndAllCreationDates(engine::DateTime::Now() - engine::TimeSpan::FromDays(60));
        }
        for (int round = 0; round < 20; ++round) {
            for (AmoebaMaker* amoeba : playground->LiveAmoebas()) {
                amoeba->lastCreationDate = engine::DateTime::Now() - engine::TimeSpan::FromDays(60);
                amoeba->CatchUpGrowth();
            }
            for (int i = 0; i < 10; ++i) engine.Step(frameTime);
        }
        for (int i = 0; i < 600 && playground->IsInEditMode(); ++i) engine.Step(frameTime);
        // 10 pooled coins, 10 placed balls and 10 dragged balls.
        auto* pools = root->GetComponent<TransientPlaygroundItems>();
        for (int i = 0; i < 10; ++i) pools->NewCoinItem({float(i) * 18 - 90, -60, 0}, false, true);
        for (int i = 0; i < 20; ++i) {
            PlaygroundItemContainer* ball = playground->AddAndPlaceNewPlaygroundItem(
                "item_ball", {float(i % 10) * 18 - 90, i < 10 ? 20.0f : -20.0f, 0});
            if (ball && i >= 10 && ball->playgroundItem) dragged.push_back(ball->playgroundItem.get());
        }
        for (int i = 0; i < 30; ++i) engine.Step(frameTime);
        int finger = 1;
        for (PlaygroundItem* item : dragged) {
            TouchHandler::TouchInfo touch(finger++, {0, 0}, engine::TouchPhase::Began, nullptr,
                                          TouchHandler::TouchType::PlaygroundItem, nullptr);
            item->HandleTouchDown(touch);
        }
    }
    // The fingers move a little each frame.
    void MoveFingers(int frame) {
        for (PlaygroundItem* item : dragged) {
            if (item->touchTrackers.empty()) continue;
            auto& tracker = item->touchTrackers[0];
            tracker.prevTouchPosition = tracker.touchPosition;
            tracker.touchPosition += engine::Vector2(frame % 2 == 0 ? 1.0f : -1.0f, 0.5f);
        }
    }

    engine::Engine engine;
    StandInInventory inventory;
    AmoebaPlayground* playground = nullptr;
    std::vector<PlaygroundItem*> dragged;
    // Last, so that the folder is made after the other members and goes before them.
    bench_support::BenchSaves saves{"zindelo_frame_bench_"};
};

PlaygroundScene& Scene() {
    static PlaygroundScene scene;
    return scene;
}

void BM_PlaygroundFrame(benchmark::State& state) {
    PlaygroundScene& scene = Scene();
    int frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.MoveFingers(frame++);
        state.ResumeTiming();
        scene.engine.Step(frameTime);
    }
    state.counters["amoebas"] = double(scene.playground->LiveAmoebas().size());
    state.counters["spheres"] = double(scene.playground->LiveAmoebas().front()->numberOfSpheres());
}
BENCHMARK(BM_PlaygroundFrame)->Unit(benchmark::kMillisecond);

// The reference: one raw physics step of the same scene (a 1/60 s frame holds 0.83 of them on
// average at the 0.02 s step).
void BM_PlaygroundPhysics(benchmark::State& state) {
    PlaygroundScene& scene = Scene();
    auto* physics = scene.engine.GetModule<engine::PhysicsModule>();
    int frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.MoveFingers(frame++);
        state.ResumeTiming();
        physics->FixedStep(0.02f);
    }
}
BENCHMARK(BM_PlaygroundPhysics)->Unit(benchmark::kMillisecond);

}  // namespace
