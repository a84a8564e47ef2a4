// Entering the playground from a cold start: the new player's first pond is played once (two
// amoebas and the starter items) and its data folder kept; each repetition then starts a fresh
// process of this program, which copies that folder, starts the game from a reminder into the
// enclosure (`screen=playground;enclosure=GUID`, as `--launch-notification` does) with every
// frame drawn, and times each frame from the start to 60 frames after the playground is in play:
// wall time, main-thread CPU and process CPU (the software rasteriser's threads included). The
// drawing device, its compiled shaders and every cache are new in each process, as a player's
// start finds them.
//
//   BM_EnterPlaygroundCold: the costliest frame of each entry (worst over the repetitions), and
//   the frames over 16.7 ms of main-thread CPU or 50 ms of wall time. As a reference in the same
//   run, the median frame of the steady playground in the same processes (the 60 frames after the
//   entry).
//
//   BM_EnterPlaygroundFromHomeCold: the same from the way most players come in. The fresh process
//   starts plainly, shows the home screen until it lists the enclosure and 30 frames more (the
//   screen settled), then the player taps the enclosure's row with the input a script's tap gives
//   (down, two frames, up); the frames are timed from that touch to 60 frames after the
//   playground is in play.
//
//   BM_StartToHomeScreenCold: the plain start itself, as every player meets it. The fresh process
//   starts with no reminder (the loading screen, then the home screen) and its frames are timed
//   from frame 0 to 60 frames after the home screen is in front and lists the enclosure.
//
//   Each also reports what the game's start takes before its first frame (`start_wall_ms`,
//   `start_main_ms`, medians over the entries): the window and the drawing device opened, the
//   game made, and whatever it makes at once before anything is drawn.
//
//   --every_frame: every frame of each entry goes to the error output, not only those over a
//   limit, so that a frame can be followed across builds whether or not it passes a limit.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "clock_seconds.h"
#include "engine/core/engine.h"
#include "engine/input/input_module.h"
#include "engine/input/screen.h"
#include "engine/ui/rect_transform_utility.h"
#include "game_run/game_run.h"
#include "startup/input_script.h"
#include "world/amoeba/life/screens/enclosure_amoebas_list.h"
#include "world/playground/amoeba_home_screen.h"

extern char** environ;

namespace {

constexpr const char* kChildFlag = "--enter-playground-from";
constexpr const char* kChildFromHomeFlag = "--enter-playground-from-home";
constexpr const char* kChildStartFlag = "--start-to-home-screen";
constexpr int kFramesAfterInPlay = 60;
bool everyFrame = false;  // --every_frame

using bench_support::Seconds;

struct FrameCost {
    int index = 0;  // frames since the start
    double wall = 0, thread = 0, process = 0;
    bool steady = false;  // one of the frames after the entry
};

// The frames until 60 frames after `arrived()` first holds after a frame, a line each.
// `prepare(frame)` goes before each frame (the tap's input).
int TimeFramesUntil(game_run::GameRun& run, const std::function<bool()>& arrived,
                    const std::function<void(int)>& prepare = {}) {
    int after = -1;
    for (int frame = 0; frame < 1200 && after < kFramesAfterInPlay; ++frame) {
        if (prepare) prepare(frame);
        const double w = Seconds(CLOCK_MONOTONIC), t = Seconds(CLOCK_THREAD_CPUTIME_ID),
                     p = Seconds(CLOCK_PROCESS_CPUTIME_ID);
        run.Frames(1);
        std::printf("frame %d %.6f %.6f %.6f %d\n", frame, Seconds(CLOCK_MONOTONIC) - w,
                    Seconds(CLOCK_THREAD_CPUTIME_ID) - t, Seconds(CLOCK_PROCESS_CPUTIME_ID) - p,
                    after >= 0 ? 1 : 0);
        if (after >= 0 || arrived()) ++after;
    }
    std::fflush(stdout);
    run.Quit();
    return after >= kFramesAfterInPlay ? 0 : 1;
}

// The frames from the first on until 60 frames after the playground is in play.
int TimeFramesToPlay(game_run::GameRun& run, const std::function<void(int)>& prepare = {}) {
    return TimeFramesUntil(
        run, [] { return game_run::InPlay(); }, prepare);
}

void CopyKeptFolder(const game_run::GameRun& run, const std::string& folder) {
    std::filesystem::copy(
        folder, run.dataFolder(),
        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

// The game started, from a reminder's payload when one is given, with a line of what the start
// took before its first frame.
void StartTimed(game_run::GameRun& run, const std::string& payload) {
    const double w0 = Seconds(CLOCK_MONOTONIC), t0 = Seconds(CLOCK_THREAD_CPUTIME_ID),
                 p0 = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    if (payload.empty())
        run.Start();
    else
        run.Start(payload);
    std::printf("start %.6f %.6f %.6f\n", Seconds(CLOCK_MONOTONIC) - w0,
                Seconds(CLOCK_THREAD_CPUTIME_ID) - t0, Seconds(CLOCK_PROCESS_CPUTIME_ID) - p0);
}

// The fresh process: the kept folder copied into the run's own, then the entry, a line per frame.
int EnterInChild(const std::string& folder, const std::string& enclosure) {
    game_run::GameRun::Settings settings;
    settings.drawEveryFrame = true;
    game_run::GameRun run(settings);
    CopyKeptFolder(run, folder);
    StartTimed(run, "screen=playground;enclosure=" + enclosure);
    return TimeFramesToPlay(run);
}

// The fresh process of an entry from the home screen: a plain start, the home screen until it
// lists the enclosure and settles, then the tap on its row and the frames timed from the touch.
int EnterFromHomeInChild(const std::string& folder, const std::string& enclosure) {
    game_run::GameRun::Settings settings;
    settings.drawEveryFrame = true;
    game_run::GameRun run(settings);
    CopyKeptFolder(run, folder);
    run.Start();
    const engine::Guid guid = engine::Guid::Parse(enclosure).value_or(engine::Guid());
    EnclosureAmoebasListEntry* row = nullptr;
    if (!run.FramesUntil([&] { return (row = game_run::ListedRow(guid)) != nullptr; }, 900)) return 1;
    run.Frames(30);
    row = game_run::ListedRow(guid);
    if (!row) return 1;
    // The middle of the row, in the script's view fractions from the top left.
    const engine::Rect box =
        engine::ui::RectTransformUtility::ScreenRect(engine::ui::RectTransform::Of(row->gameObject()));
    char text[96];
    std::snprintf(text, sizeof text, "down 0 %.4f %.4f\nwait 2\nup 0\n",
                  double((box.x + box.width / 2.0f) / float(engine::Screen::width())),
                  double(1.0f - (box.y + box.height / 2.0f) / float(engine::Screen::height())));
    InputScript tap;
    std::string error;
    if (!InputScript::Parse(text, tap, error)) return 1;
    std::printf("start 0 0 0\n");
    engine::ScriptedInput& input = engine::Engine::Instance().RequireModule<engine::InputModule>().scripted();
    return TimeFramesToPlay(run, [&](int frame) {
        if (frame <= tap.LastFrame())
            tap.Apply(frame, input, engine::Screen::width(), engine::Screen::height());
    });
}

// The fresh process of a plain start: no reminder, frame 0 on until 60 frames after the home
// screen is in front and lists the enclosure.
int StartToHomeInChild(const std::string& folder, const std::string& enclosure) {
    game_run::GameRun::Settings settings;
    settings.drawEveryFrame = true;
    game_run::GameRun run(settings);
    CopyKeptFolder(run, folder);
    StartTimed(run, "");
    const engine::Guid guid = engine::Guid::Parse(enclosure).value_or(engine::Guid());
    return TimeFramesUntil(run, [&] { return game_run::ListedRow(guid) != nullptr; });
}

// The first pond, played once in this process; its folder stays while the process runs.
struct KeptPond {
    game_run::GameRun run;
    std::string enclosure;

    KeptPond() {
        run.Start();
        const bool played = run.PlayFirstPond();
        // Quit here either way: the game ends before the engine's statics do.
        run.Quit();
        if (played) enclosure = run.FirstEnclosure();
    }
};

// Runs this program again as the fresh process; its frames, or none when it failed. `start` gets
// what the game's start took before its first frame (index -1).
std::vector<FrameCost> EnterInFreshProcess(const KeptPond& pond, const char* childFlag, FrameCost& start) {
    int out[2];
    if (pipe(out) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string flag = childFlag, folder = pond.run.dataFolder(), enclosure = pond.enclosure;
    char* argv[] = {self.data(), flag.data(), folder.data(), enclosure.data(), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
    close(out[0]);
    int status = 0;
    if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    std::vector<FrameCost> frames;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "start") {
            start.index = -1;
            words >> start.wall >> start.thread >> start.process;
        }
        if (kind != "frame") continue;
        int steady = 0;
        FrameCost f;
        words >> f.index >> f.wall >> f.thread >> f.process >> steady;
        f.steady = steady != 0;
        frames.push_back(f);
    }
    return frames;
}

// The entries of one benchmark, each a fresh process of `childFlag`.
void EnterCold(benchmark::State& state, const char* childFlag) {
    static KeptPond pond;
    if (pond.enclosure.empty()) {
        state.SkipWithError("the first pond did not end in the playground");
        return;
    }
    FrameCost worstWall, worstThread;
    int overMain = 0, overWall = 0, entries = 0;
    std::vector<double> steadyWall, steadyThread, startWall, startThread;
    for (auto _ : state) {
        FrameCost start;
        const std::vector<FrameCost> frames = EnterInFreshProcess(pond, childFlag, start);
        if (frames.empty()) {
            state.SkipWithError("the fresh process did not bring the playground into play");
            return;
        }
        ++entries;
        startWall.push_back(start.wall);
        startThread.push_back(start.thread);
        if (everyFrame)
            std::fprintf(stderr, "entry %d, start: %.1f ms wall, %.1f ms main thread, %.1f ms process\n",
                         entries, start.wall * 1000.0, start.thread * 1000.0, start.process * 1000.0);
        double total = 0;
        for (const FrameCost& f : frames) {
            total += f.wall;
            if (f.wall > worstWall.wall) worstWall = f;
            if (f.thread > worstThread.thread) worstThread = f;
            overMain += f.thread > 1.0 / 60.0;
            overWall += f.wall > 0.050;
            if (everyFrame || f.thread > 1.0 / 60.0 || f.wall > 0.050)
                std::fprintf(stderr,
                             "entry %d, frame %d: %.1f ms wall, %.1f ms main thread, %.1f ms process\n",
                             entries, f.index, f.wall * 1000.0, f.thread * 1000.0, f.process * 1000.0);
            if (f.steady) {
                steadyWall.push_back(f.wall);
                steadyThread.push_back(f.thread);
            }
        }
        state.SetIterationTime(total);
    }
    auto median = [](std::vector<double> v) {
        if (v.empty()) return 0.0;
        std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    const double steadyWallMs = median(steadyWall) * 1000.0;
    state.counters["worst_wall_ms"] = worstWall.wall * 1000.0;
    state.counters["worst_wall_frame_main_ms"] = worstWall.thread * 1000.0;
    state.counters["worst_wall_frame"] = worstWall.index;
    state.counters["worst_main_ms"] = worstThread.thread * 1000.0;
    state.counters["worst_main_frame"] = worstThread.index;
    state.counters["frames_over_16.7ms_main"] = double(overMain) / double(std::max(entries, 1));
    state.counters["frames_over_50ms_wall"] = double(overWall) / double(std::max(entries, 1));
    state.counters["steady_wall_ms"] = steadyWallMs;
    state.counters["steady_main_ms"] = median(steadyThread) * 1000.0;
    // The start before the first frame: the window and device opened, the game made.
    state.counters["start_wall_ms"] = median(startWall) * 1000.0;
    state.counters["start_main_ms"] = median(startThread) * 1000.0;
    state.counters["worst_wall_per_steady"] = steadyWallMs > 0 ? worstWall.wall * 1000.0 / steadyWallMs : 0;
}

void BM_EnterPlaygroundCold(benchmark::State& state) {
    EnterCold(state, kChildFlag);
}
BENCHMARK(BM_EnterPlaygroundCold)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_EnterPlaygroundFromHomeCold(benchmark::State& state) {
    EnterCold(state, kChildFromHomeFlag);
}
BENCHMARK(BM_EnterPlaygroundFromHomeCold)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_StartToHomeScreenCold(benchmark::State& state) {
    EnterCold(state, kChildStartFlag);
}
BENCHMARK(BM_StartToHomeScreenCold)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], kChildFlag) == 0) return EnterInChild(argv[2], argv[3]);
    if (argc == 4 && std::strcmp(argv[1], kChildFromHomeFlag) == 0)
        return EnterFromHomeInChild(argv[2], argv[3]);
    if (argc == 4 && std::strcmp(argv[1], kChildStartFlag) == 0) return StartToHomeInChild(argv[2], argv[3]);
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--every_frame") == 0) {
            everyFrame = true;
            std::copy(argv + i + 1, argv + argc + 1, argv + i);  // argv[argc] is null
            --argc;
            break;
        }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
