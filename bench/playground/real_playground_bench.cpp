// The playground as a player meets it: the whole game started as the program starts, the new
// player's first pond played (two amoebas and the starter items), then the game started again
// from a reminder into that enclosure. Per frame, process CPU (the software rasteriser's threads
// included), main-thread CPU, wall time (mean and the slowest 5 %), draw calls, blended draw
// calls, UI layout passes and dynamic_casts; and the frames of entering the playground, of which
// the costliest is reported.
//
//   BM_RealPlaygroundFrame/0: undrawn frames (the program's --draw final), /1: every frame drawn
//   BM_EnterPlayground/0 and /1: from the start to 60 frames after the playground is in play

#include <benchmark/benchmark.h>
#include <cxxabi.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "clock_seconds.h"
#include "engine/render/draw_stats.h"
#include "engine/ui/layout_rebuilder.h"
#include "game_run/game_run.h"

// Every dynamic_cast the program makes passes through the C++ runtime's __dynamic_cast: this
// program's own definition comes first, counts the casts and hands each on to the runtime's.
namespace {
std::atomic<uint64_t> dynamicCasts{0};
}  // namespace

extern "C" void* __dynamic_cast(const void* object, const abi::__class_type_info* from,
                                const abi::__class_type_info* to, std::ptrdiff_t hint) {
    using Cast =
        void* (*)(const void*, const abi::__class_type_info*, const abi::__class_type_info*, std::ptrdiff_t);
    static const Cast runtime = reinterpret_cast<Cast>(dlsym(RTLD_NEXT, "__dynamic_cast"));
    dynamicCasts.fetch_add(1, std::memory_order_relaxed);
    return runtime(object, from, to, hint);
}

namespace {

using bench_support::Seconds;

struct FrameCost {
    double process = 0, thread = 0, wall = 0;
};

// One frame of the run, timed.
FrameCost TimedFrame(game_run::GameRun& run) {
    double p0 = Seconds(CLOCK_PROCESS_CPUTIME_ID), t0 = Seconds(CLOCK_THREAD_CPUTIME_ID);
    double w0 = Seconds(CLOCK_MONOTONIC);
    run.Frames(1);
    return {Seconds(CLOCK_PROCESS_CPUTIME_ID) - p0, Seconds(CLOCK_THREAD_CPUTIME_ID) - t0,
            Seconds(CLOCK_MONOTONIC) - w0};
}

// Where the slowest `share` of the times begin: the fastest of them.
double SlowestShare(std::vector<double> times, double share) {
    if (times.empty()) return 0.0;
    const auto k = size_t(double(times.size()) * (1.0 - share));
    const auto at = times.begin() + std::ptrdiff_t(std::min(k, times.size() - 1));
    std::nth_element(times.begin(), at, times.end());
    return *at;
}

game_run::GameRun::Settings DrawSettings(bool draw) {
    game_run::GameRun::Settings settings;
    settings.drawEveryFrame = draw;
    return settings;
}

class RealPlayground {
public:
    explicit RealPlayground(bool draw) : run_(DrawSettings(draw)) {
        run_.Start();
        if (!run_.PlayFirstPond()) return;
        run_.Quit();
        guid_ = run_.FirstEnclosure();
        ready_ = !guid_.empty();
    }

    bool ready() const { return ready_; }
    game_run::GameRun& run() { return run_; }

    // Started from a reminder into the enclosure: the costliest frame from the start to 60
    // frames after the playground is in play.
    FrameCost Enter() {
        if (run_.running()) run_.Quit();
        FrameCost worst;
        run_.Start("screen=playground;enclosure=" + guid_);
        int after = -1;
        for (int frame = 0; frame < 1200 && after < 60; ++frame) {
            FrameCost f = TimedFrame(run_);
            if (f.wall > worst.wall) worst = f;
            if (after >= 0 || game_run::InPlay()) ++after;
        }
        ready_ = after >= 60;
        return worst;
    }

private:
    game_run::GameRun run_;
    std::string guid_;
    bool ready_ = false;
};

std::map<bool, std::unique_ptr<RealPlayground>>& Games() {
    static std::map<bool, std::unique_ptr<RealPlayground>> games;
    return games;
}

RealPlayground& Playground(bool draw) {
    // One game at a time: the engine and its clocks are the process's.
    Games().erase(!draw);
    auto& game = Games()[draw];
    if (!game) game = std::make_unique<RealPlayground>(draw);
    return *game;
}

void BM_RealPlaygroundFrame(benchmark::State& state) {
    RealPlayground& game = Playground(state.range(0) != 0);
    if (!game.ready() || (!game.run().running() && (game.Enter(), !game.ready()))) {
        state.SkipWithError("the playground did not come into play");
        return;
    }
    game.run().Frames(120);
    FrameCost total;
    std::vector<double> walls, processes;
    uint64_t draws = engine::DrawStats::draws(), blended = engine::DrawStats::blendedDraws();
    uint64_t layouts = engine::ui::LayoutRebuilder::passCount();
    const uint64_t casts = dynamicCasts.load();
    for (auto _ : state) {
        FrameCost f = TimedFrame(game.run());
        total.process += f.process;
        total.thread += f.thread;
        total.wall += f.wall;
        walls.push_back(f.wall);
        processes.push_back(f.process);
    }
    double n = double(state.iterations());
    state.counters["wall_ms"] = total.wall * 1000.0 / n;
    state.counters["wall_p95_ms"] = SlowestShare(walls, 0.05) * 1000.0;
    state.counters["process_cpu_p95_ms"] = SlowestShare(processes, 0.05) * 1000.0;
    state.counters["process_cpu_ms"] = total.process * 1000.0 / n;
    state.counters["main_cpu_ms"] = total.thread * 1000.0 / n;
    state.counters["draws"] = double(engine::DrawStats::draws() - draws) / n;
    state.counters["blended_draws"] = double(engine::DrawStats::blendedDraws() - blended) / n;
    state.counters["layout_passes"] = double(engine::ui::LayoutRebuilder::passCount() - layouts) / n;
    state.counters["dynamic_casts"] = double(dynamicCasts.load() - casts) / n;
}
BENCHMARK(BM_RealPlaygroundFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_EnterPlayground(benchmark::State& state) {
    RealPlayground& game = Playground(state.range(0) != 0);
    if (!game.ready()) {
        state.SkipWithError("the first pond did not end in the playground");
        return;
    }
    FrameCost worst;
    for (auto _ : state) {
        FrameCost f = game.Enter();
        worst.process = std::max(worst.process, f.process);
        worst.thread = std::max(worst.thread, f.thread);
        worst.wall = std::max(worst.wall, f.wall);
        state.SetIterationTime(f.wall);
    }
    state.counters["worst_frame_process_cpu_ms"] = worst.process * 1000.0;
    state.counters["worst_frame_main_cpu_ms"] = worst.thread * 1000.0;
    state.counters["worst_frame_wall_ms"] = worst.wall * 1000.0;
}
BENCHMARK(BM_EnterPlayground)->Arg(0)->Arg(1)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

// The game ends before the program does: the engine's look-up tables of each thread go as the main
// thread exits, before the handlers run at exit, and the engine still looks things up as it ends.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Games().clear();
    return 0;
}
