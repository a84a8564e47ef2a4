#pragma once
// The whole game as a player meets it (tests/support/game_run), every frame drawn, played to a
// screen whose frames a benchmark times: with the screen keeping its last picture, and with the
// same screen drawn afresh each frame.

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>

#include "game_run/game_run.h"

namespace bench_support {

class KeptScreenGame {
public:
    // Plays the game to the screen (`reach` false: not reached). One game at a time: the one
    // made before goes first. It ends before the engine's own statics do.
    static KeptScreenGame& Reach(const std::string& name,
                                 const std::function<bool(game_run::GameRun&)>& reach);

    // Steady drawn frames of the screen in front, its root canvases keeping their last picture
    // (`kept`) or drawn afresh. Counters as TimeFrames gives them, and kept_shown_per_frame: the
    // share of the timed frames in which a kept picture stood for the screen, and
    // drawn_over_per_frame: the share in which parts that changed were drawn over it.
    void TimeScreen(benchmark::State& state, bool kept);

private:
    KeptScreenGame();

    game_run::GameRun run_;
    std::string name_;
    bool reached_ = false;
};

}  // namespace bench_support
