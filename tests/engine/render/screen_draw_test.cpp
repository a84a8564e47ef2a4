#include <gtest/gtest.h>

#include "engine/render/screen_draw.h"
#include "render_test.h"

namespace {

class ScreenDrawTest : public render_test::RenderTest {};

using engine::Color32;
using engine::ScreenDraw;

TEST_F(ScreenDrawTest, QuadsLandInScreenPixelsOverTheCameras) {
    MakeCamera(4, engine::Color::blue());
    ScreenDraw::Quad({10, 20, 5, 6}, nullptr, {0, 0, 1, 1}, engine::Color::red());
    auto frame = Frame();
    EXPECT_EQ(At(*frame, 10, 20), Color32(255, 0, 0, 255));
    EXPECT_EQ(At(*frame, 14, 25), Color32(255, 0, 0, 255));
    EXPECT_EQ(At(*frame, 15, 20), Color32(0, 0, 255, 255));
    EXPECT_EQ(At(*frame, 10, 26), Color32(0, 0, 255, 255));
    // Submissions last one frame.
    EXPECT_EQ(ScreenDraw::pendingCount(), 0u);
    EXPECT_EQ(At(*Frame(), 12, 22), Color32(0, 0, 255, 255));
}

TEST_F(ScreenDrawTest, ClipRectangleAndSortKeysApply) {
    engine::ScreenDrawState clipped;
    clipped.clip = engine::Rect{0, 0, 32, 64};
    ScreenDraw::Quad({0, 0, 64, 64}, nullptr, {0, 0, 1, 1}, engine::Color::red(), clipped);
    // Submitted later but with a lower key: drawn first, so the red one covers it where they meet.
    engine::ScreenDrawState under;
    under.sortKey = -1;
    ScreenDraw::Quad({0, 0, 64, 10}, nullptr, {0, 0, 1, 1}, engine::Color::green(), under);
    auto frame = Frame();
    EXPECT_EQ(At(*frame, 5, 30), Color32(255, 0, 0, 255));
    EXPECT_EQ(At(*frame, 40, 30), Color32(0, 0, 0, 255));
    EXPECT_EQ(At(*frame, 5, 5), Color32(255, 0, 0, 255));
    EXPECT_EQ(At(*frame, 40, 5), Color32(0, 255, 0, 255));
}

TEST_F(ScreenDrawTest, StencilStateMasksLaterQuads) {
    engine::ScreenDrawState writeMask;
    writeMask.stencil =
        engine::StencilState{true, 1, engine::CompareFunction::Always, engine::StencilOp::Replace};
    writeMask.colorWrite = false;
    ScreenDraw::Quad({0, 0, 16, 16}, nullptr, {0, 0, 1, 1}, engine::Color::white(), writeMask);
    engine::ScreenDrawState masked;
    masked.stencil = engine::StencilState{true, 1, engine::CompareFunction::Equal, engine::StencilOp::Keep};
    ScreenDraw::Quad({0, 0, 64, 64}, nullptr, {0, 0, 1, 1}, engine::Color::red(), masked);
    auto frame = Frame();
    EXPECT_EQ(At(*frame, 8, 8), Color32(255, 0, 0, 255));
    EXPECT_EQ(At(*frame, 30, 30), Color32(0, 0, 0, 255));
}

TEST_F(ScreenDrawTest, StencilWrittenInOneFrameIsClearedForTheNext) {
    engine::ScreenDrawState writeMask;
    writeMask.stencil =
        engine::StencilState{true, 1, engine::CompareFunction::Always, engine::StencilOp::Replace};
    writeMask.colorWrite = false;
    engine::ScreenDrawState whereClear;
    whereClear.stencil =
        engine::StencilState{true, 0, engine::CompareFunction::Equal, engine::StencilOp::Keep};
    ScreenDraw::Quad({0, 0, 16, 16}, nullptr, {0, 0, 1, 1}, engine::Color::white(), writeMask);
    ScreenDraw::Quad({0, 0, 64, 64}, nullptr, {0, 0, 1, 1}, engine::Color::green(), whereClear);
    auto first = Frame();
    EXPECT_EQ(At(*first, 8, 8), Color32(0, 0, 0, 255));
    EXPECT_EQ(At(*first, 30, 30), Color32(0, 255, 0, 255));
    // The next frames start from a cleared stencil, whether or not the frame before wrote it.
    for (int frame = 0; frame < 2; ++frame) {
        ScreenDraw::Quad({0, 0, 64, 64}, nullptr, {0, 0, 1, 1}, engine::Color::red(), whereClear);
        auto next = Frame();
        EXPECT_EQ(At(*next, 8, 8), Color32(255, 0, 0, 255)) << "frame " << frame;
        EXPECT_EQ(At(*next, 30, 30), Color32(255, 0, 0, 255)) << "frame " << frame;
    }
}

TEST_F(ScreenDrawTest, DestroyedTextureQuadDrawsNothing) {
    auto texture = SolidTexture({255, 0, 0, 255});
    texture->Destroy();
    ScreenDraw::Quad({0, 0, 64, 64}, texture, {0, 0, 1, 1}, engine::Color::white());
    EXPECT_EQ(At(*Frame(), 30, 30), Color32(0, 0, 0, 255));
}

}  // namespace
