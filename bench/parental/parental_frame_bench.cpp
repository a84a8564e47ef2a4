// BM_ParentalFrame: the parental controls' per-frame work on a headless 1280 x 720 screen: the
// manager's step (limits on, the next lock hours away), the time-left overlay on the top-most
// canvas, and the play-time labels of the settings (a clock, today's play, the temporary play
// time). Each round times a quiet frame, where the clock stands and nothing shown changes, and a
// frame a minute later, where the time left and the labels are rewritten and laid out again by
// the UI module's end of frame. Counter QuietPerRewrite (the quiet frame's parental work against
// the rewriting frame) is to stay at or under 0.1; FramePerFrame puts the UI module's end of frame
// on both sides.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "activities/parental/parental_controls_countdown.h"
#include "activities/parental/parental_controls_manager.h"
#include "activities/parental/parental_controls_play_time_populators.h"
#include "activities/parental/time_populators.h"
#include "base/shell/screens/overlay_canvas.h"
#include "base/shell/screens/screen_templates.h"
#include "engine/core/date_time.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/input/input_module.h"
#include "engine/input/screen.h"
#include "engine/render/render_device.h"
#include "engine/render/render_module.h"
#include "engine/ui/ui_build.h"
#include "engine/ui/ui_module.h"

namespace {

namespace ui = engine::ui;
using Clock = std::chrono::steady_clock;
using engine::DateTime;
constexpr int kWidth = 1280, kHeight = 720;

template <class T>
T& AddLabelled(engine::GameObject& canvas, const char* name, const char* format,
               engine::Ref<ui::Text> T::*field) {
    engine::GameObject& object = ui::Child(canvas, name, {0.1f, 0.4f}, {0.9f, 0.5f});
    object.SetActive(false);
    auto& component = object.AddComponent<T>();
    component.*field = &ui::AddLabel(object, format, {.size = 24});
    object.SetActive(true);
    return component;
}

void BM_ParentalFrame(benchmark::State& state) {
    engine::Engine engine;
    if (!engine::RenderDevice::OpenHeadless(kWidth, kHeight)) {
        state.SkipWithError("no headless drawing");
        return;
    }
    engine::Screen::SetResolution(kWidth, kHeight);
    engine.RequireModule<engine::InputModule>();
    engine.RequireModule<engine::RenderModule>();
    ui::UiModule& module = ui::UiModule::Get();
    auto clock = std::make_shared<engine::ManualDeviceClock>(DateTime(2026, 6, 3, 10, 0, 0));
    DateTime::SetDeviceClock(clock);
    DateTime::SetLocalOffsetForTests(engine::TimeSpan::Zero());

    ScreenTemplates::Register();
    engine::Templates::Instantiate(ScreenTemplates::overlayCanvas);
    ParentalControlsCountdown* countdown = ParentalControlsCountdown::AddToOverlayCanvas();
    auto& parental = engine::GameObject::Create("Parental").AddComponent<ParentalControlsManager>();
    parental.PauseSaveSettings();
    parental.settings.passcodeVerifier = "set";
    parental.settings.email = "parent@example.com";
    parental.settings.limitPlayTime = true;
    for (auto& day : parental.settings.daySettings) day.maxPlayTime = 10 * 3600;
    parental.hasPerformedInitialLockTest = true;
    parental.hasRetrievedParentalControls = true;
    parental.todaysPlayDuration.date = DateTime::Today();

    engine::GameObject& labels = engine::GameObject::Create("Labels");
    ui::Fill(labels);
    labels.AddComponent<ui::Canvas>();
    auto& time = AddLabelled(labels, "Clock", "{0}", &TimePopulator::timeText);
    auto& played =
        AddLabelled(labels, "Today", "Played today: {0}", &ParentalControlsTodaysPlayTimePopulator::text);
    auto& temporary =
        AddLabelled(labels, "Temporary", "", &ParentalControlsTemporaryPlayTimePopulator::playTimeText);
    for (int i = 0; i < 10; ++i) engine.Step(0.0f);
    TimeCountdownPopulator* counter = countdown ? countdown->countdown.get() : nullptr;
    if (!counter || !counter->gameObject().activeInHierarchy()) {
        state.SkipWithError("the time left does not show");
        engine::RenderDevice::Close();
        return;
    }

    // The parental components' own frame steps, as the engine runs them; then the UI module's end
    // of frame, which lays out what they wrote.
    const auto own = [&] {
        parental.Update();
        countdown->Update();
        counter->Update();
        time.Update();
        played.Update();
        temporary.Update();
    };
    const auto seconds = [](Clock::time_point from, Clock::time_point to) {
        return std::chrono::duration<double>(to - from).count();
    };
    double ownQuiet = 0, uiQuiet = 0, ownRewrite = 0, uiRewrite = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        own();
        const auto t1 = Clock::now();
        module.LateFrame();
        const auto t2 = Clock::now();
        // A minute on: the time left, the clock and today's play are written again.
        clock->Advance(engine::TimeSpan::FromMinutes(1));
        const auto t3 = Clock::now();
        own();
        const auto t4 = Clock::now();
        module.LateFrame();
        const auto t5 = Clock::now();
        ownQuiet += seconds(t0, t1);
        uiQuiet += seconds(t1, t2);
        ownRewrite += seconds(t3, t4);
        uiRewrite += seconds(t4, t5);
        // Keep the next lock hours away.
        if (parental.TotalRegularPlayDurationToday() > 8 * 3600) {
            parental.todaysPlayDuration.totalSeconds = 0;
            parental.RecalculateAllTimes(false);
        }
    }
    const double rounds = double(state.iterations());
    state.counters["OwnQuietNs"] = ownQuiet / rounds * 1e9;
    state.counters["UiQuietNs"] = uiQuiet / rounds * 1e9;
    state.counters["OwnRewriteNs"] = ownRewrite / rounds * 1e9;
    state.counters["UiRewriteNs"] = uiRewrite / rounds * 1e9;
    // The quiet frame's parental work against the whole frame that rewrites the time left.
    state.counters["QuietPerRewrite"] = ownQuiet / (ownRewrite + uiRewrite);
    // The same with the UI module's end of frame on both sides.
    state.counters["FramePerFrame"] = (ownQuiet + uiQuiet) / (ownRewrite + uiRewrite);
    DateTime::ResetDeviceClock();
    DateTime::SetLocalOffsetForTests(std::nullopt);
    engine::RenderDevice::Close();
}

BENCHMARK(BM_ParentalFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
