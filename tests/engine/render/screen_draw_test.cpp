#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "engine/render/draw_stats.h"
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

namespace {

// Buttons as the UI draws them: a panel, then a label on it, then the next button.
struct JoinCase {
    const char* name;
    float secondButtonX;  // where the second button's panel starts
    uint64_t draws;
};

class ScreenDrawJoinTest : public render_test::RenderTest, public ::testing::WithParamInterface<JoinCase> {};

TEST_P(ScreenDrawJoinTest, AlikeDrawsJoinAcrossDrawsThatTouchNoneOfTheirPixels) {
    const JoinCase& c = GetParam();
    auto label = SolidTexture({250, 250, 40, 255});
    auto frameOf = [&](bool oneAtATime) {
        // With `oneAtATime`, an invisible veil over the whole screen after each button keeps every
        // quad in its place: the picture as drawn in the order submitted.
        for (int button = 0; button < 2; ++button) {
            float x = button == 0 ? 4.0f : c.secondButtonX;
            ScreenDraw::Quad({x, 10, 20, 12}, nullptr, {0, 0, 1, 1}, engine::Color(0.2f, 0.3f, 0.9f));
            ScreenDraw::Quad({x + 4, 12, 12, 8}, label, {0, 0, 1, 1}, engine::Color::white());
            if (oneAtATime)
                ScreenDraw::Quad({0, 0, 64, 64}, nullptr, {0, 0, 1, 1}, engine::Color(0, 0, 0, 0));
        }
        uint64_t before = engine::DrawStats::draws();
        auto frame = Frame();
        return std::make_pair(frame, engine::DrawStats::draws() - before);
    };
    auto [joined, draws] = frameOf(false);
    EXPECT_EQ(draws, c.draws);
    auto [apart, apartDraws] = frameOf(true);
    EXPECT_EQ(apartDraws, 6u);
    EXPECT_TRUE(std::equal(joined->GetRawTextureData().begin(), joined->GetRawTextureData().end(),
                           apart->GetRawTextureData().begin()));
}

INSTANTIATE_TEST_SUITE_P(Cases, ScreenDrawJoinTest,
                         ::testing::Values(
                             // Side by side: both panels in one draw, both labels in another.
                             JoinCase{"apart", 34, 2},
                             // The second panel covers the first label: drawn in the order given.
                             JoinCase{"overlapping", 12, 4}),
                         [](const ::testing::TestParamInfo<JoinCase>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
