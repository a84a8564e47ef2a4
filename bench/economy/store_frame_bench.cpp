// BM_StoreFrame: a steady frame of the store open on its items tab with 100 rows (and the
// "Free Coins!" row), on a headless 1280 x 720 screen. The store's own per-frame work (the lists'
// populate polling and rewarded-video text, each row's icon check, the screen's back-key and size
// checks) is timed apart from the same frame's UI update (the UI module's layout and hand-over of
// the canvases to drawing); counter OwnPerUi is their ratio, to stay under 0.05.
//
// BM_StoreDrawnFrame/1: a whole steady frame of the same store drawn on the software rasteriser,
// the store showing its kept picture; /0 the same frame with the store drawn afresh each frame (its
// picture not kept); BM_PlainDrawnFrame: a drawn frame of the same size with nothing on it, the
// reference of the same run. Wall time, main-thread and process CPU (the rasteriser's threads
// included) per frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "activities/ads/advertising_manager.h"
#include "activities/economy/inventory_manager.h"
#include "activities/economy/store/store_screen.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/input/input_module.h"
#include "engine/input/screen.h"
#include "engine/render/render_device.h"
#include "engine/render/render_module.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/ui_module.h"

#include "drawn_frames.h"

namespace {

namespace ui = engine::ui;
using Clock = std::chrono::steady_clock;
constexpr int kWidth = 1280, kHeight = 720;
constexpr int kRows = 100;

// The headless kWidth x kHeight screen with input and drawing; false (the benchmark skipped)
// without a device.
bool OpenScreen(benchmark::State& state, engine::Engine& engine) {
    if (!engine::RenderDevice::OpenHeadless(kWidth, kHeight)) {
        state.SkipWithError("no headless drawing");
        return false;
    }
    engine::Screen::SetResolution(kWidth, kHeight);
    engine.RequireModule<engine::InputModule>();
    engine.RequireModule<engine::RenderModule>();
    return true;
}

// The store screen over a catalogue of kRows toys, with the managers it asks.
engine::GameObject* OpenStore() {
    auto& inventory = engine::GameObject::Create("InventoryManager").AddComponent<InventoryManager>();
    engine::GameObject::Create("AdvertisingManager").AddComponent<AdvertisingManager>().RewardedVideoCoins =
        10;
    for (int i = 0; i < kRows; ++i) {
        auto item = std::make_unique<InventoryItem>();
        item->sku = "item_bench" + std::to_string(i);
        item->title = "Toy number " + std::to_string(i);
        item->description = "A toy to play with.";
        item->coinsCost = 10 * i;
        item->showInStore = true;
        inventory.inStoreItems.push_back(item.get());
        inventory.availableItems.push_back(std::move(item));
    }
    StoreScreen::RegisterTemplate();
    return engine::Templates::Instantiate(StoreScreen::TemplateName);
}

void BM_StoreFrame(benchmark::State& state) {
    engine::Engine engine;
    if (!OpenScreen(state, engine)) return;
    ui::UiModule& module = ui::UiModule::Get();

    engine::GameObject* object = OpenStore();
    StoreScreen* store = object ? object->GetComponent<StoreScreen>() : nullptr;
    StoreItemsList* list = store ? store->digitalStoreItemsList.get() : nullptr;
    for (int i = 0; i < 10; ++i) engine.Step(1.0f / 60.0f);
    if (!list || list->buttons.size() != size_t(kRows + 1)) {
        state.SkipWithError("the store did not fill its rows");
        engine::RenderDevice::Close();
        return;
    }

    double own = 0, uiUpdate = 0;
    const uint64_t passes = ui::LayoutRebuilder::passCount();
    for (auto _ : state) {
        // The store's components' frame steps, as the engine runs them.
        const auto start = Clock::now();
        store->Update();
        for (StoreItemsList* each : {store->digitalStoreItemsList.get(), store->merchStoreItemsList.get()})
            if (each && each->gameObject().activeInHierarchy()) each->Update();
        for (auto& row : list->buttons)
            if (GeneralListButton* button = row.get()) button->Update();
        const auto middle = Clock::now();
        module.LateFrame();
        const auto end = Clock::now();
        own += std::chrono::duration<double>(middle - start).count();
        uiUpdate += std::chrono::duration<double>(end - middle).count();
    }
    state.counters["OwnUs"] = benchmark::Counter(own * 1e6 / double(state.iterations()));
    state.counters["UiUs"] = benchmark::Counter(uiUpdate * 1e6 / double(state.iterations()));
    // A steady frame lays nothing out again: the store changes nothing it shows.
    state.counters["LayoutPasses"] =
        benchmark::Counter(double(ui::LayoutRebuilder::passCount() - passes) / double(state.iterations()));
    state.counters["OwnPerUi"] = benchmark::Counter(uiUpdate > 0 ? own / uiUpdate : 0);
    engine::DestroyImmediate(*object);
    engine::RenderDevice::Close();
}
BENCHMARK(BM_StoreFrame)->Unit(benchmark::kMicrosecond);

void BM_StoreDrawnFrame(benchmark::State& state) {
    engine::Engine engine;
    if (!OpenScreen(state, engine)) return;
    engine::GameObject* object = OpenStore();
    StoreScreen* store = object ? object->GetComponent<StoreScreen>() : nullptr;
    if (!store || !store->canvas.get()) {
        state.SkipWithError("no store");
        engine::RenderDevice::Close();
        return;
    }
    store->canvas->keepUnchangedPicture = state.range(0) != 0;
    for (int i = 0; i < 30; ++i) engine.Step(1.0f / 60.0f);
    bench_support::TimeFrames(state, [&] { engine.Step(1.0f / 60.0f); });
    const engine::KeptScreenPicture& picture = store->canvas->keptPicture();
    state.counters["kept_shown_per_frame"] =
        double(picture.reused) / double(std::max<int64_t>(1, picture.reused + picture.drawn));
    engine::DestroyImmediate(*object);
    engine::RenderDevice::Close();
}
BENCHMARK(BM_StoreDrawnFrame)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PlainDrawnFrame(benchmark::State& state) {
    bench_support::TimePlainDrawnFrames(state, kWidth, kHeight);
}
BENCHMARK(BM_PlainDrawnFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
