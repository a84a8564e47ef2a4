// How the real playground's frame is drawn: the floor and the border round it are opaque and
// drawn without blending, and the screen's alike quads share draws, so the frame takes fewer
// draws than when each quad was a draw of its own.

#include <cxxabi.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>

#include "engine/core/game_object.h"
#include "engine/render/draw_stats.h"
#include "engine/ui/text.h"
#include "game_run/game_run.h"
#include "game_run/visibility.h"

namespace {
// Casts to the UI's own types and to textures with pixels, over the whole program.
std::atomic<uint64_t> uiCasts{0};
}  // namespace

// Every dynamic_cast passes through the C++ runtime's __dynamic_cast; this program's own comes
// first, counts the casts to the UI's types and to Texture2D, and hands each on to the runtime's.
extern "C" void* __dynamic_cast(const void* object, const abi::__class_type_info* from,
                                const abi::__class_type_info* to, std::ptrdiff_t hint) {
    using Cast =
        void* (*)(const void*, const abi::__class_type_info*, const abi::__class_type_info*, std::ptrdiff_t);
    static const Cast runtime = reinterpret_cast<Cast>(dlsym(RTLD_NEXT, "__dynamic_cast"));
    // Reading the type's name is checked by the sanitizer, whose check casts again.
    static thread_local bool naming = false;
    if (!naming) {
        naming = true;
        const char* name = to->name();
        if (std::strncmp(name, "N6engine2ui", 11) == 0 || std::strcmp(name, "N6engine9Texture2DE") == 0)
            uiCasts.fetch_add(1, std::memory_order_relaxed);
        naming = false;
    }
    return runtime(object, from, to, hint);
}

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

// Drawing the UI asks of each graphic whether it is a text and of each draw's texture whether it
// has pixels of its own; once a frame has been drawn, the frames after it answer all of that
// without a dynamic_cast (a frame of this playground used to make about 140).
TEST(PlaygroundDrawing, ASteadyDrawnFrameAsksTheUiAndItsTexturesNoCast) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    run.Frames(60);
    ASSERT_TRUE(run.Play("shot warm.png"));
    const uint64_t before = uiCasts.load();
    ASSERT_TRUE(run.Play("shot one.png\nshot two.png\nshot three.png"));
    EXPECT_EQ(uiCasts.load() - before, 0u);
    // The frames counted drew the playground's texts.
    int legible = 0;
    for (engine::ui::Text* text : engine::GameObject::FindObjectsOfType<engine::ui::Text>())
        if (!text->text().empty() && game_run::Legible(*text)) ++legible;
    EXPECT_GT(legible, 0);
}

}  // namespace
