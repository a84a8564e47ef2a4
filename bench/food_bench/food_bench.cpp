// Cost of eating food: one bite (the slicer's four tangent cuts and the removal of the pieces
// inside the bite) out of a fresh apple, against the reference of one cut of the apple's whole
// sprite along its middle, measured in the same run. A fresh food is made (and its first frame
// run) outside the timing for every bite.

#include <benchmark/benchmark.h>

#include <memory>

#include "base/shell/constants/global_layers.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/cutting/sprite_cutter.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "world/care/food_item.h"
#include "world/care/food_templates.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct World {
    std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>();
    World() {
        GlobalLayers::SetUpProjectLayers();
        FoodTemplates::Register();
    }
    FoodItem& FreshFood() {
        engine::GameObject* root = engine::Templates::Instantiate(FoodTemplates::AppleTemplate);
        engine->Step(kFrame);
        return *root->GetComponentInChildren<FoodItem>(true);
    }
    void Drop(FoodItem& food) {
        engine::Destroy(food.container.get()->gameObject());
        engine->Step(kFrame);
    }
};

void BM_FoodBite(benchmark::State& state) {
    World world;
    for (auto _ : state) {
        state.PauseTiming();
        FoodItem& food = world.FreshFood();
        engine::Vector3 at;
        food.slicer.get()->GetRandomBitePosition(at);
        state.ResumeTiming();
        benchmark::DoNotOptimize(food.BiteAt(at, 2.25f, food.GetEatDirection()));
        state.PauseTiming();
        world.Drop(food);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FoodBite)->Unit(benchmark::kMicrosecond);

// The reference: the apple's whole sprite, outline and all, cut once through its middle.
void BM_CutWholeSprite(benchmark::State& state) {
    World world;
    std::vector<engine::SlicedSprite> records;
    for (auto _ : state) {
        state.PauseTiming();
        FoodItem& food = world.FreshFood();
        engine::GameObject* whole = food.placementModeObjectTemplate.get();
        whole->SetActive(true);
        records.clear();
        state.ResumeTiming();
        engine::SpriteCutter::CutObject(*whole, engine::Vector2(-8, 0.3f), engine::Vector2(8, 0.3f), records);
        state.PauseTiming();
        for (auto& record : records)
            for (auto& piece : record.childObjects)
                if (piece.get()) engine::Destroy(*piece.get());
        world.Drop(food);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CutWholeSprite)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
