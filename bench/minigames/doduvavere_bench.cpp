// Cost of a Doduvavere frame 180 s into a round of level 0 against the physics step of the same
// bodies alone, measured in the same run: the game's own scene, loaded alone, its level 0 round
// started and played untouched for 180 s of game time (the level's lives raised so that the round
// lasts), fixed seed.
//
// BM_PhysicsStep, the reference: one physics step of the board's bodies as they stand.
// BM_DoduvavereFrame: one frame of the running round (schedules, items, balls, explosions, labels
// and the physics steps of that frame). Its counters: "allocs", the heap allocations of the last
// frame; "made", the items, balls and explosions made during the timed frames (0 once the pools
// are warm: every new item comes back from its collection's hidden ones).

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "activities/minigames/doduvavere/doduvavere_controller.h"
#include "activities/minigames/doduvavere/doduvavere_game_manager.h"
#include "activities/minigames/doduvavere/doduvavere_scene.h"
#include "amoeba_scene.h"
#include "base/shell/input/camera_manager.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/screen.h"
#include "engine/physics/physics_module.h"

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

using DoduvavereGame::DoduvavereController;

struct Scene : amoeba_scene::AmoebaScene {
    DoduvavereController* controller = nullptr;

    Scene() : AmoebaScene(11) {
        engine::Screen::SetResolution(720, 1280);
        engine::GameObject::Create("Cameras").AddComponent<CameraManager>();
        DoduvavereGame::RegisterScene();
        engine::SceneManager::LoadScene("Doduvavere", engine::LoadSceneMode::Additive);
        Frames(2);
        for (DoduvavereController* found : engine::GameObject::FindObjectsOfType<DoduvavereController>())
            controller = found;
        if (!controller) return;
        if (auto* manager = controller->Manager())
            if (DoduvavereGame::DoduvavereLevelInfo* level = manager->GetDoduvavereLevelInfo(0))
                level->numStartingLives = 1000000;
        controller->setLevelNumber(0);
        controller->StartState(DoduvavereController::GameState::CountingDown);
        controller->CountdownFinished(nullptr);
        Frames(60 * 180);
    }

    // Everything the round has made so far: items of every collection, balls and explosions.
    long Made() const {
        long made = long(controller->balls.size() + controller->inactiveBalls.size() +
                         controller->explosions.size() + controller->inactiveExplosions.size());
        for (const auto& [type, collection] : controller->gameItems)
            made += long(collection.activeItems.size() + collection.dyingItems.size() +
                         collection.inactiveItems.size());
        return made;
    }
};

void BM_DoduvavereFrame(benchmark::State& state) {
    Scene scene;
    if (!scene.controller || !scene.controller->IsPlaying()) {
        state.SkipWithError("the round did not start or did not last");
        return;
    }
    const long madeBefore = scene.Made();
    long allocs = 0;
    for (auto _ : state) {
        const long before = allocations.load();
        scene.Frames(1);
        allocs = allocations.load() - before;
    }
    state.counters["allocs"] = double(allocs);
    state.counters["made"] = double(scene.Made() - madeBefore);
    state.SetLabel("one frame of level 0, 180 s into the round");
}
BENCHMARK(BM_DoduvavereFrame)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStep(benchmark::State& state) {
    Scene scene;
    auto& physics = scene.engine->RequireModule<engine::PhysicsModule>();
    for (auto _ : state) physics.FixedStep(engine::Time::fixedDeltaTime());
    state.SetLabel("one physics step of the same bodies, the reference");
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace
