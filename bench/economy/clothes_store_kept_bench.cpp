// The clothes store as a player meets it: the whole game started, the new player's first pond
// played, the game started again and the store opened on its clothes from the first amoeba's
// details screen (tools/input_scripts/clothes_store.txt up to the top hat's row), and again with
// the red band tried on and in the cart (up to its Buy), every frame drawn on the headless
// 1280 x 720 screen of the software rasteriser.
//
// BM_PlainDrawnFrame: a drawn frame of the same size with nothing on it, the run's reference.
// BM_ClothesStoreFrame/1: a whole frame of the game with the clothes store in front, the store
//   keeping its last picture while nothing on it changes; /0 the same frames with the store drawn
//   afresh each frame. BM_ClothesStoreWithTryOnFrame: the same with the try-on in the cart.
//   Wall time, main-thread and process CPU per frame, and the share of frames in which the kept
//   picture stood for the store.

#include <benchmark/benchmark.h>

#include "drawn_frames.h"
#include "kept_screen_game.h"

namespace {

// The plain frame first, as the reference of the screens that follow.
const bool registered = [] {
    bench_support::RegisterPlainDrawnFrame(1280, 720);
    bench_support::KeptScreenGame::Register("BM_ClothesStoreFrame", "clothes_store.txt",
                                            "# The top hat's row: its variants.");
    bench_support::KeptScreenGame::Register("BM_ClothesStoreWithTryOnFrame", "clothes_store.txt",
                                            "# Buy, then OK on the confirmation.");
    return true;
}();

}  // namespace
