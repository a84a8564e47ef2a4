// How the real playground's frame is drawn: the floor and the border round it are opaque and
// drawn without blending, and the screen's alike quads share draws, so the frame takes fewer
// draws than when each quad was a draw of its own.

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/game_object.h"
#include "engine/render/draw_stats.h"
#include "game_run/game_run.h"

namespace {

using game_run::GameRun;

TEST(PlaygroundDrawing, TheFloorAndItsBorderAreDrawnWithoutBlending) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    run.Frames(30);
    // A shot draws its frame.
    uint64_t draws = engine::DrawStats::draws(), blended = engine::DrawStats::blendedDraws();
    ASSERT_TRUE(run.Play("shot playground.png"));
    draws = engine::DrawStats::draws() - draws;
    blended = engine::DrawStats::blendedDraws() - blended;
    ASSERT_GT(draws, 0u);
    // The floor and the border fill at least; the side bar's opaque panels join them.
    EXPECT_GE(draws - blended, 2u);
    // Before opaque draws and joined quads, a frame of this playground took 92 draws, 77 blended.
    EXPECT_LT(draws, 92u);
    EXPECT_LT(blended, 77u);
}

// Every look-up of a component by type in a steady frame is answered from what earlier frames
// learnt: once the playground has settled, frames drawn and undrawn, the UI's layout passes
// included, make no cast of their own.
TEST(PlaygroundDrawing, ASteadyFrameLooksUpComponentsWithoutCasting) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    run.Frames(120);
    ASSERT_TRUE(run.Play("shot warm.png"));
    size_t before = engine::detail::ComponentCastMisses();
    run.Frames(60);
    ASSERT_TRUE(run.Play("shot steady.png"));
    EXPECT_EQ(engine::detail::ComponentCastMisses(), before);
}

}  // namespace
