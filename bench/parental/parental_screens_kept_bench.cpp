// The parental screens as a player meets them: the whole game started, the new player's first
// pond played, the game started again and the parental controls opened from the home screen's
// settings (tools/input_scripts/parental.txt): their set-up panel, and the settings with their
// switches once set up, every frame drawn on the headless 1280 x 720 screen of the software
// rasteriser.
//
// BM_PlainDrawnFrame: a drawn frame of the same size with nothing on it, the run's reference.
// BM_ParentalSetUpFrame/1 and BM_ParentalSettingsFrame/1: a whole frame of the game with that
//   screen in front, keeping its last picture while nothing on it changes; /0 the same frames with
//   the screen drawn afresh each frame. Wall time, main-thread and process CPU per frame, and the
//   share of frames in which the kept picture stood for the screen.

#include <benchmark/benchmark.h>

#include "drawn_frames.h"
#include "kept_screen_game.h"

namespace {

// The plain frame first, as the reference of the screens that follow.
const bool registered = [] {
    bench_support::RegisterPlainDrawnFrame(1280, 720);
    bench_support::KeptScreenGame::Register("BM_ParentalSetUpFrame", "parental.txt",
                                            "# The set-up panel: Set Up.");
    bench_support::KeptScreenGame::Register("BM_ParentalSettingsFrame", "parental.txt",
                                            "shot parental_settings.png");
    return true;
}();

}  // namespace
