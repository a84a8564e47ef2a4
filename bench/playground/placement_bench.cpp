// Cost of the edit mode's automatic placement and of the pools of temporary items: 30 new items
// placed into an enclosure that already holds 20, and 1,000 coins taken from and given back to
// their pool against making and destroying the coin template as often, in the same run.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "base/shell/constants/global_layers.h"
#include "base/storage/amoeba_file.h"
#include "bench_saves.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/templates.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics_module.h"
#include "stand_in_inventory/stand_in_inventory.h"
#include "world/enclosure/enclosure.h"
#include "world/enclosure/enclosure_links.h"
#include "world/enclosure/enclosure_maker.h"
#include "world/enclosure/enclosure_manager.h"
#include "world/playground/playground_item.h"
#include "world/playground/playground_item_container.h"
#include "world/playground/playground_placement.h"
#include "world/playground/transient_playground_items.h"

namespace {

class NoUploads final : public UploadSink {
public:
    void AddEntry(const UploadRequest&) override {}
};

// One engine for the program, with a data folder of its own, the enclosure models, an inventory and
// a playground: root > enclosure (walls, placement controller) and the pools on the root.
struct PlacementWorld {
    PlacementWorld() {
        engine::Log::SetEnabled(false);
        AmoebaFile::SetUploadSink(&uploads);
        engine.RequireModule<engine::PhysicsModule>();
        GlobalLayers::SetUpProjectLayers();
        engine::Physics2D::setGravity({0, 0});
        const int wallLayer = engine::Layers::NameToLayer(GlobalLayers::Wall);
        engine::Templates::Register("BenchWall",
                                    [wallLayer](engine::GameObject& wall) { wall.setLayer(wallLayer); });
        EnclosureManager::RegisterModelTemplates();
        EnclosureLinks::SetInventory(&inventory);
        engine::GameObject::Create("EnclosureManager").AddComponent<EnclosureManager>();

        root = &engine::GameObject::Create("Playground");
        auto& enclosureObject = engine::GameObject::Create("Enclosure", &root->transform());
        auto& wallsObject = engine::GameObject::Create("Walls", &enclosureObject.transform());
        auto& walls = wallsObject.AddComponent<EnclosureMaker>();
        walls.wallPrefab = "BenchWall";
        walls.wallPhysicsMaterial = engine::PhysicsMaterial2D{};
        auto& placementObject = engine::GameObject::Create("Placement", &enclosureObject.transform());
        placement = &placementObject.AddComponent<PlaygroundPlacement>();
        enclosure = &enclosureObject.AddComponent<Enclosure>();
        enclosure->randomPositionLayerMask = (1u << GlobalLayers::PlaygroundItemLayer()) | (1u << wallLayer);
        pools = &root->AddComponent<TransientPlaygroundItems>();
        engine::Random::InitState(7);
        enclosure->CreateInitialEnclosure("enclosure_basic", engine::Guid());
        placement->placeAvoidLayerMask = (1u << GlobalLayers::PlaygroundItemLayer()) | (1u << wallLayer) |
                                         (1u << engine::Layers::NameToLayer(GlobalLayers::PlacementItem));
        // The model's three items and 17 more: 20 in all.
        AddBalls(17);
        std::optional<engine::Vector3> last;
        placement->PlaceItemsRequiringPlacement(last, false);
    }

    // Bought balls added at the centre, waiting to be placed.
    std::vector<PlaygroundItemContainer*> AddBalls(int n) {
        std::vector<PlaygroundItemContainer*> added;
        for (int i = 0; i < n; ++i) {
            EnclosureInventory::Instance ball;
            inventory.AddItem("item_ball", engine::Guid(), ball);
            EnclosureItem* entry = enclosure->AddPlaygroundItem(ball, engine::Vector3(0.0f), false);
            if (!entry) continue;
            entry->requiresPlacement = true;
            added.push_back(Enclosure::ItemContainer(*entry));
        }
        return added;
    }
    // Takes the balls out of the enclosure and the inventory and lets the engine drop them.
    void RemoveBalls(const std::vector<PlaygroundItemContainer*>& balls) {
        for (PlaygroundItemContainer* ball : balls)
            if (ball) enclosure->RemovePlaygroundItem(*ball, true, true, false);
        engine.Step(1.0f / 60.0f);
    }

    engine::Engine engine;
    NoUploads uploads;
    StandInInventory inventory;
    engine::GameObject* root = nullptr;
    Enclosure* enclosure = nullptr;
    PlaygroundPlacement* placement = nullptr;
    TransientPlaygroundItems* pools = nullptr;
    // Last, so that the folder is made after the other members and goes before them.
    bench_support::BenchSaves saves{"zindelo_placement_bench_"};
};

PlacementWorld& TheWorld() {
    static PlacementWorld world;
    return world;
}

void BM_AutoPlacement(benchmark::State& state) {
    PlacementWorld& world = TheWorld();
    int failed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<PlaygroundItemContainer*> balls = world.AddBalls(30);
        state.ResumeTiming();
        std::optional<engine::Vector3> last;
        if (!world.placement->PlaceItemsRequiringPlacement(last, false)) ++failed;
        benchmark::DoNotOptimize(last);
        state.PauseTiming();
        world.RemoveBalls(balls);
        state.ResumeTiming();
    }
    if (failed > 0) state.SkipWithError("some of the 30 items found no place");
    state.counters["items"] = double(world.enclosure->GetAllItemsInEnclosure().size());
}
BENCHMARK(BM_AutoPlacement)->Unit(benchmark::kMillisecond);

constexpr int coinPairs = 1000;

// One untimed frame between repetitions: the physics step empties the broad phase's list of moved
// shapes, which otherwise grows with every shape made or dropped and slows both sides alike.
void Settle(benchmark::State& state, PlacementWorld& world) {
    state.PauseTiming();
    world.engine.Step(1.0f / 60.0f);
    state.ResumeTiming();
}

// 1,000 coins taken from their pool and parked again. With the argument 1 each coin joins the
// enclosure record, which the enclosure saves at once (coins are saved kinds); with 0 the pool's own
// work only: the caller would add the coin later.
void BM_PoolReuse(benchmark::State& state) {
    PlacementWorld& world = TheWorld();
    const bool addToEnclosure = state.range(0) != 0;
    for (auto _ : state) {
        for (int i = 0; i < coinPairs; ++i) {
            PlaygroundItemContainer* coin =
                world.pools->NewItem<CoinItem>(engine::Vector3(10.0f, 10.0f, 0.0f), false, addToEnclosure);
            if (!coin) {
                state.SkipWithError("no coin from the pool");
                return;
            }
            world.pools->InactivateItem(*coin->playgroundItem.get(), false);
        }
        Settle(state, world);
    }
}
BENCHMARK(BM_PoolReuse)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The reference: the coin template made and destroyed as often.
void BM_CoinCreateDestroy(benchmark::State& state) {
    PlacementWorld& world = TheWorld();
    for (auto _ : state) {
        for (int i = 0; i < coinPairs; ++i) {
            engine::GameObject* coin = engine::Templates::Instantiate("item_coin");
            if (!coin) {
                state.SkipWithError("no coin template");
                return;
            }
            engine::DestroyImmediate(*coin);
        }
        Settle(state, world);
    }
}
BENCHMARK(BM_CoinCreateDestroy)->Unit(benchmark::kMillisecond);

}  // namespace
