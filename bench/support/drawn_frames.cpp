/*
 * Times frames by reading three clocks around a callback, sums the differences over a benchmark's
 * iterations and reports per-frame averages. The plain-frame benchmark feeds engine steps through
 * that same path, so its counters compare directly with a screen's.
 */
#include "drawn_frames.h"

#include "clock_seconds.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input_module.h"
#include "engine/input/screen.h"
#include "engine/render/camera.h"
#include "engine/render/render_device.h"
#include "engine/render/render_module.h"

namespace bench_support {

FrameTimes TimeFrame(const std::function<void()>& frame) {
    const double w = Seconds(CLOCK_MONOTONIC), t = Seconds(CLOCK_THREAD_CPUTIME_ID),
                 p = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    frame();
    // The values follow the field order of FrameTimes; thread CPU counts only the thread that
    // calls this.
    return {Seconds(CLOCK_MONOTONIC) - w, Seconds(CLOCK_THREAD_CPUTIME_ID) - t,
            Seconds(CLOCK_PROCESS_CPUTIME_ID) - p};
}

void TimeFrames(benchmark::State& state, const std::function<void()>& frame) {
    FrameTimes total;
    for (auto _ : state) {
        const FrameTimes f = TimeFrame(frame);
        total.wall += f.wall;
        total.mainCpu += f.mainCpu;
        total.processCpu += f.processCpu;
        // Takes effect only if the benchmark was registered with UseManualTime.
        state.SetIterationTime(f.wall);
    }
    const double n = double(state.iterations());
    // Seconds to milliseconds per frame: 0.018 s over 3 iterations gives 6.
    state.counters["wall_ms"] = total.wall * 1000.0 / n;
    state.counters["main_cpu_ms"] = total.mainCpu * 1000.0 / n;
    state.counters["process_cpu_ms"] = total.processCpu * 1000.0 / n;
}

void TimePlainDrawnFrames(benchmark::State& state, int width, int height) {
    engine::Engine engine;
    if (!engine::RenderDevice::OpenHeadless(width, height)) {
        state.SkipWithError("no headless drawing");
        return;
    }
    engine::Screen::SetResolution(width, height);
    engine.RequireModule<engine::InputModule>();
    engine.RequireModule<engine::RenderModule>();
    auto& camera = engine::GameObject::Create("Camera").AddComponent<engine::Camera>();
    camera.clearFlags = engine::CameraClearFlags::SolidColor;
    // Thirty untimed steps, half a second of game time, keep start-up work out of the averages.
    for (int i = 0; i < 30; ++i) engine.Step(1.0f / 60.0f);
    TimeFrames(state, [&] { engine.Step(1.0f / 60.0f); });
    // The camera goes while the device is still open.
    engine::DestroyImmediate(camera.gameObject());
    engine::RenderDevice::Close();
}

void RegisterPlainDrawnFrame(int width, int height) {
    benchmark::RegisterBenchmark(
        "BM_PlainDrawnFrame",
        [width, height](benchmark::State& state) { TimePlainDrawnFrames(state, width, height); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

}  // namespace bench_support
