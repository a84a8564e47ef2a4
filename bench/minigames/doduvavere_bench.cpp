// Cost of a Doduvavere frame 180 s into a round of level 0 against the physics step of the same
// bodies alone, measured in the same run: the game's own scene, loaded alone, its level 0 round
// started and played untouched for 180 s of game time (the level's lives raised so that the round
// lasts, its row of life markers left as the level's own lives made it), fixed seed. The scene is made once
// and both benchmarks measure it, the frames first.
//
// BM_DoduvavereFrame: one frame of the running round (schedules, items, balls, explosions, labels
// and the physics steps of that frame: 50 steps a second at 60 frames a second, so five frames in
// six hold one). Its counters: "allocs", the heap allocations of the last frame; "made", the
// items, balls and explosions made during the timed frames (0 once the pools are warm: every new
// item comes back from its collection's hidden ones); "objects", the change in the number of
// live engine objects over the timed frames; "items", the items on the board at the end.
// BM_PhysicsStep, the reference: one physics step of the board's bodies as they stand.
//
// Both run a fixed number of iterations, so that the round stays near its 180 s.

#include <benchmark/benchmark.h>

#include "activities/minigames/doduvavere/doduvavere_controller.h"
#include "activities/minigames/doduvavere/doduvavere_game_manager.h"
#include "activities/minigames/doduvavere/doduvavere_scene.h"
#include "allocation_count.h"
#include "amoeba_scene.h"
#include "base/shell/input/camera_manager.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/screen.h"
#include "engine/physics/physics_module.h"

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
        DoduvavereGame::DoduvavereLevelInfo* level =
            controller->Manager() ? controller->Manager()->GetDoduvavereLevelInfo(0) : nullptr;
        if (!level) return;
        controller->setLevelNumber(0);
        controller->StartState(DoduvavereController::GameState::CountingDown);
        controller->CountdownFinished(nullptr);
        // The row of life markers shows the level's own lives; then it stays as it is while the
        // lives are raised (one marker a life would fill the board's bar with a million images).
        Frames(2);
        controller->lifeMarkerContainer = nullptr;
        level->numStartingLives = 1000000;
        Frames(60 * 180 - 2);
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
    // The items on the board now.
    long OnBoard() const {
        long items = 0;
        for (const auto& [type, collection] : controller->gameItems)
            items += long(collection.activeItems.size() + collection.dyingItems.size());
        return items;
    }
};

// The one scene both benchmarks measure, made at the first use.
Scene& TheScene() {
    static Scene scene;
    return scene;
}

constexpr int kFrames = 600;  // ten seconds of the round at 60 frames a second
constexpr int kSteps = 500;   // the physics steps of those ten seconds

void BM_DoduvavereFrame(benchmark::State& state) {
    Scene& scene = TheScene();
    if (!scene.controller || !scene.controller->IsPlaying()) {
        state.SkipWithError("the round did not start or did not last");
        return;
    }
    const long madeBefore = scene.Made();
    const size_t objectsBefore = engine::ObjectRegistry::LiveCount();
    long allocs = 0;
    for (auto _ : state) {
        const long before = bench_support::Allocations();
        scene.Frames(1);
        allocs = bench_support::Allocations() - before;
    }
    state.counters["allocs"] = double(allocs);
    state.counters["made"] = double(scene.Made() - madeBefore);
    state.counters["objects"] = double(engine::ObjectRegistry::LiveCount()) - double(objectsBefore);
    state.counters["items"] = double(scene.OnBoard());
    if (!scene.controller->IsPlaying()) state.SkipWithError("the round ended");
    state.SetLabel("one frame of level 0, 180 s into the round");
}
BENCHMARK(BM_DoduvavereFrame)->Unit(benchmark::kMicrosecond)->Iterations(kFrames);

void BM_PhysicsStep(benchmark::State& state) {
    Scene& scene = TheScene();
    if (!scene.controller) {
        state.SkipWithError("the round did not start");
        return;
    }
    auto& physics = scene.engine->RequireModule<engine::PhysicsModule>();
    for (auto _ : state) physics.FixedStep(engine::Time::fixedDeltaTime());
    state.counters["items"] = double(scene.OnBoard());
    state.SetLabel("one physics step of the same bodies, the reference");
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond)->Iterations(kSteps);

}  // namespace
