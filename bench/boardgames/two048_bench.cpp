// Cost of the 2048 board against the physics of the playground it stands in: three seven-sphere
// amoebas in a walled box with one 2048 board, fixed seed.
//
// BM_PhysicsStep, the reference: one physics step of that scene after a frame.
// BM_CalculateBestMove: the move search on seeded 6x6 positions (a new position, untimed, before
// each search); "allocs" counts the heap allocations of the timed searches after a warm-up.
// BM_MovingTiles: the per-frame step of 36 tiles that are all gliding to new cells.

#include <benchmark/benchmark.h>

#include <vector>

#include "activities/toys/boardgames/two048_item.h"
#include "activities/toys/boardgames/two048_templates.h"
#include "activities/toys/boardgames/two048_tile.h"
#include "allocation_count.h"
#include "amoeba_scene.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/rigidbody2d.h"
#include "world/amoeba/life/scene/amoeba_master.h"
#include "world/enclosure/enclosure.h"

namespace {

constexpr float kHalf = 70;

struct Scene : amoeba_scene::AmoebaScene {
    engine::GameObject* playground = nullptr;
    Two048Item* board = nullptr;

    void Box(engine::Vector3 at, engine::Vector2 size) {
        auto& box = engine::GameObject::Create("Box", &playground->transform());
        box.transform().setPosition(at);
        box.AddComponent<engine::BoxCollider2D>().setSize(size);
    }

    Scene() {
        Two048Templates::Register();
        playground = &engine::GameObject::Create("Playground");
        playground->AddComponent<AmoebaMaster>();
        playground->AddComponent<Enclosure>();
        Box({0, kHalf, 0}, {2 * kHalf, 2});
        Box({0, -kHalf, 0}, {2 * kHalf, 2});
        Box({kHalf, 0, 0}, {2, 2 * kHalf});
        Box({-kHalf, 0, 0}, {2, 2 * kHalf});
        const GeneticsValues genes = amoeba_scene::BaseGenes();
        for (int i = 0; i < 3; ++i)
            AddAmoeba(playground->transform(), {-40.0f + 40.0f * float(i), -50, 0}, genes);
        GrowTo(7, 30);
        engine::GameObject* root =
            engine::Templates::Instantiate(Two048Templates::ItemTemplate, &playground->transform());
        root->transform().setPosition({0, 20, 0});
        board = root->GetComponentInChildren<Two048Item>(true);
        Frames(2);
        board->SelectDifficulty(3);  // 6x6
        board->RestartGame();
        Frames(30);
        for (auto* body : playground->GetComponentsInChildren<engine::Rigidbody2D>(true))
            body->setSleepMode(engine::RigidbodySleepMode2D::NeverSleep);
    }

    // A seeded position of the 6x6 board: each cell empty one time in four, else 2 to 256.
    void SeedPosition(engine::RandomStream& random) {
        for (Two048Item::TileEntry*& slot : board->gameTileEntries)
            if (auto* tile = dynamic_cast<Two048Tile*>(slot)) {
                tile->gameObject().SetActive(false);
                board->inactiveGameTiles.push_back(tile);
                slot = nullptr;
            }
        for (int j = 0; j < 6; ++j)
            for (int i = 0; i < 6; ++i)
                if (random.Range(0, 4) != 0) board->AddGameTile(i, j, 2 << random.Range(0, 8));
        board->bestMove = Two048Item::SlideDirection::None;
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    Scene scene;
    auto& physics = scene.engine->RequireModule<engine::PhysicsModule>();
    for (auto _ : state) {
        state.PauseTiming();
        scene.Frames(1);
        state.ResumeTiming();
        physics.FixedStep(engine::Time::fixedDeltaTime());
    }
    state.SetLabel("one physics step of three amoebas and the board, the reference");
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

void BM_CalculateBestMove(benchmark::State& state) {
    Scene scene;
    engine::RandomStream random(2048);
    // Warm-up: the scratch board and its pool grow to their size.
    for (int k = 0; k < 500; ++k) {
        scene.SeedPosition(random);
        scene.board->CalculateBestMove();
    }
    // Allocations of 200 searches after the warm-up, counted outside the timing machinery.
    long allocs = 0;
    for (int k = 0; k < 200; ++k) {
        scene.SeedPosition(random);
        const long before = bench_support::Allocations();
        benchmark::DoNotOptimize(scene.board->CalculateBestMove());
        allocs += bench_support::Allocations() - before;
    }
    // Each position is searched 256 times (the cached move cleared before each), so that the
    // library's pause around the set-up (about 5 us) is spread over many searches.
    constexpr int searchesPerPosition = 256;
    for (auto _ : state) {
        state.PauseTiming();
        scene.SeedPosition(random);
        state.ResumeTiming();
        for (int n = 0; n < searchesPerPosition; ++n) {
            scene.board->bestMove = Two048Item::SlideDirection::None;
            benchmark::DoNotOptimize(scene.board->CalculateBestMove());
        }
    }
    state.counters["perSearch"] =
        benchmark::Counter(double(state.iterations()) * searchesPerPosition,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs"] = double(allocs);
    state.SetLabel("one-slide search on seeded 6x6 positions");
}
// A fixed count: setting up each position costs far more than the search, and the library's own
// count would grow to match only the timed part.
BENCHMARK(BM_CalculateBestMove)->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_MovingTiles(benchmark::State& state) {
    Scene scene;
    Two048Item& board = *scene.board;
    std::vector<Two048Tile*> tiles;
    for (int j = 0; j < 6; ++j)
        for (int i = 0; i < 6; ++i) {
            if (!board.EntryAtIndex(i, j)) board.AddGameTile(i, j, 2);
            tiles.push_back(dynamic_cast<Two048Tile*>(board.EntryAtIndex(i, j)));
        }
    scene.Frames(30);
    bool across = false;
    for (auto _ : state) {
        // Every tile glides half across the board and back, never reaching its cell.
        across = !across;
        for (Two048Tile* tile : tiles) {
            const engine::Vector3 cell = board.TileLocalPosition(tile->i(), tile->j(), true);
            tile->AnimateTo(across ? cell + engine::Vector3(10, 0, 0) : cell);
            tile->Update();
        }
    }
    state.SetLabel("the frame step of 36 moving tiles");
}
BENCHMARK(BM_MovingTiles)->Unit(benchmark::kMicrosecond);

}  // namespace
