#pragma once
// The whole game as a player meets it (tests/support/game_run), every frame drawn, played to a
// screen whose frames a benchmark times: with the screen keeping its last picture, and with the
// same screen drawn afresh each frame.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "game_run/game_run.h"

namespace bench_support {

class KeptScreenGame {
public:
    // The new player's first pond, a new start, and the project's input script `script` (in
    // tools/input_scripts) up to its first line that starts with `marker`: the screen in front
    // then. One game at a time: the one made before goes first. It ends before the engine's own
    // statics do.
    static KeptScreenGame& Reach(const std::string& script, const std::string& marker);

    // Steady drawn frames of the screen in front, its root canvases keeping their last picture
    // (`kept`) or drawn afresh. Counters as TimeFrames gives them, and kept_shown_per_frame: the
    // share of the timed frames in which a kept picture stood for the screen, and
    // drawn_over_per_frame: the share in which parts that changed were drawn over it.
    void TimeScreen(benchmark::State& state, bool kept);

    // The benchmark's frames of that screen (Reach, then TimeScreen), kept for argument 1.
    static void Time(benchmark::State& state, const std::string& script, const std::string& marker) {
        Reach(script, marker).TimeScreen(state, state.range(0) != 0);
    }

    // Registers `name`: 300 of those frames, drawn afresh (argument 0) and kept (argument 1).
    static void Register(const std::string& name, const std::string& script, const std::string& marker);

private:
    KeptScreenGame();

    game_run::GameRun run_;
    std::string name_;
    bool reached_ = false;
};

}  // namespace bench_support
