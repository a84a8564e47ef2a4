/*
 * Registers and runs benchmarks that time the frames of one game screen, once with its root
 * canvases keeping their picture and once redrawn. A registered benchmark asks for a game played
 * to its script and marker, then times frames on it. One game at a time sits in a function-local
 * static, so both arguments of a benchmark share a single playthrough, and main must empty that
 * static before it returns.
 */
#include "kept_screen_game.h"

#include <vector>

#include "base/shell/screens/screen_base.h"
#include "drawn_frames.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"

namespace bench_support {
namespace {

game_run::GameRun::Settings Drawn() {
    game_run::GameRun::Settings settings;
    settings.drawEveryFrame = true;
    return settings;
}

std::unique_ptr<KeptScreenGame>& Current() {
    static std::unique_ptr<KeptScreenGame> game;
    return game;
}

// The screen-overlay root canvases of the screen in front.
std::vector<engine::ui::Canvas*> RootCanvases() {
    std::vector<engine::ui::Canvas*> roots;
    ScreenBase* screen = game_run::ScreenInFront();
    if (!screen) return roots;
    for (engine::ui::Canvas* canvas : screen->gameObject().GetComponentsInChildren<engine::ui::Canvas>(true))
        if (canvas->isRootCanvas() && canvas->renderMode() == engine::ui::RenderMode::ScreenSpaceOverlay)
            roots.push_back(canvas);
    return roots;
}

}  // namespace

KeptScreenGame::KeptScreenGame() : run_(Drawn()) {}

KeptScreenGame& KeptScreenGame::Reach(const std::string& script, const std::string& marker) {
    std::unique_ptr<KeptScreenGame>& game = Current();
    // The line break keeps the two parts apart: "ab" with "c" and "a" with "bc" give different
    // keys.
    const std::string name = script + "\n" + marker;
    if (!game || game->name_ != name) {
        // Emptied first, because reset(new ...) alone would construct the second game while the
        // first still lived.
        game.reset();
        game.reset(new KeptScreenGame());
        // Named before playing, so a game that fails to arrive is kept with reached_ false, and
        // asking for the same pair again does not replay it.
        game->name_ = name;
        game_run::GameRun& run = game->run_;
        if (run.StartAfterFirstPond()) {
            game->reached_ = run.Play(game_run::InputScriptUpTo(script, marker)) &&
                             run.FramesUntil([] { return game_run::ScreenInFront() != nullptr; }, 600);
        }
    }
    return *game;
}

void KeptScreenGame::TimeScreen(benchmark::State& state, bool kept) {
    const std::vector<engine::ui::Canvas*> canvases =
        reached_ ? RootCanvases() : std::vector<engine::ui::Canvas*>{};
    if (canvases.empty()) {
        state.SkipWithError("the screen was not reached");
        return;
    }
    std::vector<bool> before;
    int64_t reused = 0, over = 0;
    for (engine::ui::Canvas* canvas : canvases) {
        before.push_back(canvas->keepUnchangedPicture);
        canvas->keepUnchangedPicture = kept;
    }
    // These untimed frames let the changed setting take effect before the starting counts are
    // read.
    run_.Frames(30);
    for (engine::ui::Canvas* canvas : canvases) {
        // The starting totals are subtracted here and the final ones added after timing, leaving
        // the difference: 1000 before and 1290 after give 290, or about 0.97 per frame over 300
        // frames.
        reused -= canvas->keptPicture().reused;
        over -= canvas->keptPicture().drawnOver;
    }
    TimeFrames(state, [&] { run_.Frames(1); });
    for (size_t i = 0; i < canvases.size(); ++i) {
        reused += canvases[i]->keptPicture().reused;
        over += canvases[i]->keptPicture().drawnOver;
        // The game outlives this run, so each canvas gets its own earlier setting back, matched by
        // index.
        canvases[i]->keepUnchangedPicture = before[i];
    }
    state.counters["kept_shown_per_frame"] = double(reused) / double(state.iterations());
    state.counters["drawn_over_per_frame"] = double(over) / double(state.iterations());
}

void KeptScreenGame::Register(const std::string& name, const std::string& script, const std::string& marker) {
    // The strings are captured by copy, since the lambda runs long after Register has returned.
    benchmark::RegisterBenchmark(name.c_str(),
                                 [script, marker](benchmark::State& state) { Time(state, script, marker); })
        ->Arg(0)
        ->Arg(1)
        ->Iterations(300)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

}  // namespace bench_support

// The screens' benchmarks end their game after the last benchmark and before the program's
// statics go: a game left to the static destructors would outlive the engine's own statics,
// made during its start, and free what they already freed.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench_support::Current().reset();
    return 0;
}
