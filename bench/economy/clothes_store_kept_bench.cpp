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

void BM_PlainDrawnFrame(benchmark::State& state) {
    bench_support::TimePlainDrawnFrames(state, 1280, 720);
}
BENCHMARK(BM_PlainDrawnFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ClothesStoreFrame(benchmark::State& state) {
    bench_support::KeptScreenGame::Time(state, "clothes_store.txt", "# The top hat's row: its variants.");
}
BENCHMARK(BM_ClothesStoreFrame)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_ClothesStoreWithTryOnFrame(benchmark::State& state) {
    bench_support::KeptScreenGame::Time(state, "clothes_store.txt", "# Buy, then OK on the confirmation.");
}
BENCHMARK(BM_ClothesStoreWithTryOnFrame)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
