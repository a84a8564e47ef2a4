// The amoeba details screen as a player meets it: the whole game started, the new player's first
// pond played, the game started again and the first amoeba's details opened from the playground's
// side panel (tools/input_scripts/clothes_store.txt up to its Clothes button), every frame drawn
// on the headless 1280 x 720 screen of the software rasteriser.
//
// BM_PlainDrawnFrame: a drawn frame of the same size with nothing on it, the run's reference.
// BM_DetailsScreenFrame/1: a whole frame of the game with the details screen in front, the screen
//   keeping its last picture while nothing on it changes; /0 the same frames with the screen drawn
//   afresh each frame. Wall time, main-thread and process CPU per frame, and the share of frames
//   in which the kept picture stood for the screen.

#include <benchmark/benchmark.h>

#include "drawn_frames.h"
#include "kept_screen_game.h"

namespace {

// The plain frame first, as the reference of the screens that follow.
const bool registered = [] {
    bench_support::RegisterPlainDrawnFrame(1280, 720);
    bench_support::KeptScreenGame::Register("BM_DetailsScreenFrame", "clothes_store.txt",
                                            "# The details screen's Clothes button");
    return true;
}();

}  // namespace
