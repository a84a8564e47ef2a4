#pragma once
// Drawn frames timed for the screens' benchmarks: wall time, main-thread CPU and process CPU (the
// software rasteriser's threads included) per frame, and a plain frame of the same size as the
// reference of the same run.

#include <benchmark/benchmark.h>

#include <functional>

namespace bench_support {

struct FrameTimes {
    double wall = 0, mainCpu = 0, processCpu = 0;  // seconds
};

// One call of `frame`, timed.
FrameTimes TimeFrame(const std::function<void()>& frame);

// Each of the benchmark's iterations one call of `frame`; its time is the wall time (for
// UseManualTime), and counters wall_ms, main_cpu_ms and process_cpu_ms are per frame.
void TimeFrames(benchmark::State& state, const std::function<void()>& frame);

// Drawn frames of a headless width x height screen with nothing on it but a camera clearing it
// (the benchmark skipped without a device). No other engine may be alive.
void TimePlainDrawnFrames(benchmark::State& state, int width, int height);

// Registers BM_PlainDrawnFrame: those frames at width x height, as the reference of a screen's run.
void RegisterPlainDrawnFrame(int width, int height);

}  // namespace bench_support
