// The frame loop: a headless run steps a fixed frame time for its frame count and leaves its
// last frame as a picture; a run without a count ends when the engine is asked to quit.

#include "engine/runner/frame_loop.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/input/screen.h"
#include "engine_test/headless_engine.h"

namespace {

using engine::FrameLoop;

// Gives the tests an engine to drive and a path in the game's data folder for pictures.
class FrameLoopTest : public engine_test::EngineTest {
protected:
    std::string PicturePath(const char* name) const { return game.dataFolder() / name; }
};

TEST_F(FrameLoopTest, HeadlessRunStepsItsFramesByTheFixedFrameTime) {
    FrameLoop loop({.surface = FrameLoop::Surface::Headless,
                    .width = 64,
                    .height = 48,
                    .frames = 30,
                    .frameTime = 0.05f});
    ASSERT_TRUE(loop.Open());
    // The counters belong to the engine and need not start at zero, so the test compares
    // differences.
    const int64_t before = engine::Time::frameCount();
    const double startTime = engine::Time::unscaledTime();
    std::vector<int> heard;

    EXPECT_TRUE(loop.Run(game.engine(), [&heard](int frame) { heard.push_back(frame); }));

    EXPECT_EQ(engine::Time::frameCount() - before, 30);
    EXPECT_EQ(loop.framesRun(), 30);
    // 30 frames of 0.05 s make 1.5 s, whatever real time the run took.
    EXPECT_NEAR(engine::Time::unscaledTime() - startTime, 1.5, 1e-4);
    ASSERT_EQ(heard.size(), 30u);
    // The callback's frame number starts at 0, so the last of 30 is 29.
    EXPECT_EQ(heard.front(), 0);
    EXPECT_EQ(heard.back(), 29);
}

TEST_F(FrameLoopTest, OpeningGivesTheScreenTheSurfaceSizeBeforeTheFirstFrame) {
    // Clears any size left by earlier code, so the values read after Open must come from it. The
    // reset at the end keeps them from leaking into other tests.
    engine::Screen::Reset();
    FrameLoop loop({.surface = FrameLoop::Surface::Headless, .width = 1280, .height = 720});
    ASSERT_TRUE(loop.Open());
    EXPECT_EQ(engine::Screen::width(), 1280);
    EXPECT_EQ(engine::Screen::height(), 720);
    engine::Screen::Reset();
}

TEST_F(FrameLoopTest, WritesTheLastFrameAsAPicture) {
    const std::string path = PicturePath("last.png");
    FrameLoop loop({.surface = FrameLoop::Surface::Headless,
                    .width = 64,
                    .height = 48,
                    .frames = 2,
                    .screenshot = path});
    ASSERT_TRUE(loop.Open());

    ASSERT_TRUE(loop.Run(game.engine()));

    std::ifstream file(path, std::ios::binary);
    char signature[4] = {};
    file.read(signature, 4);
    // A PNG begins with a non-text byte followed by the letters PNG, so the comparison skips one
    // byte. The zeroed buffer makes a file that can't be read fail here.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
}

TEST_F(FrameLoopTest, FramesRunOnFromOneRunToTheNext) {
    FrameLoop loop({.surface = FrameLoop::Surface::None, .frames = 5});
    ASSERT_TRUE(loop.Open());
    loop.RunFrames(game.engine(), 3);
    int first = -1;
    loop.RunFrames(game.engine(), 2, [&first](int frame) {
        // Keeps just the first number heard. The three frames before were 0 to 2, so the second
        // call starts at 3.
        if (first < 0) first = frame;
    });
    EXPECT_EQ(first, 3);
    EXPECT_EQ(loop.framesRun(), 5);
}

TEST_F(FrameLoopTest, RunWithoutACountEndsWhenTheEngineIsAskedToQuit) {
    // A negative count sets no limit, so the run depends on Quit to end.
    FrameLoop loop({.surface = FrameLoop::Surface::None, .frames = -1});
    ASSERT_TRUE(loop.Open());
    engine::Engine& engine = game.engine();

    loop.Run(engine, [&engine](int frame) {
        if (frame == 3) engine.Quit();
    });

    // The frame that asked still runs to its end.
    EXPECT_EQ(loop.framesRun(), 4);
}

TEST_F(FrameLoopTest, ATerminateSignalEndsTheRunAfterItsFrameAndStillWritesThePicture) {
    const std::string path = PicturePath("stopped.png");
    FrameLoop loop({.surface = FrameLoop::Surface::Headless,
                    .width = 64,
                    .height = 48,
                    .frames = -1,
                    .screenshot = path});
    ASSERT_TRUE(loop.Open());

    EXPECT_TRUE(loop.Run(game.engine(), [](int frame) {
        // raise returns only after the handler has run, so the signal arrives during frame 2.
        // Without a handler installed by then, SIGTERM would end the test process.
        if (frame == 2) std::raise(SIGTERM);
    }));

    EXPECT_TRUE(loop.stoppedBySignal());
    // Frame 2 is the third frame and is completed before the loop leaves.
    EXPECT_EQ(loop.framesRun(), 3);
    EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(FrameLoopTest, NoPictureWithoutASurface) {
    FrameLoop loop({.surface = FrameLoop::Surface::None, .frames = 1, .screenshot = PicturePath("none.png")});
    ASSERT_TRUE(loop.Open());
    // With no surface there is nothing to take a picture from. Run reports that as false, and no
    // file is left behind.
    EXPECT_FALSE(loop.Run(game.engine()));
    EXPECT_FALSE(std::filesystem::exists(PicturePath("none.png")));
}

}  // namespace
