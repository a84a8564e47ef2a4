#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <string>
#include <utility>

#include "engine/render/draw_stats.h"
#include "engine/render/render_texture.h"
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

// A layer over the whole 64 x 64 target: an opaque grey cover, a half-transparent red square
// that stands still, a half-transparent green one that moves `step` pixels a frame, then a
// half-transparent blue one over the green one's way, and a white one apart from both.
void SubmitMovingLayer(int frame, int step) {
    ScreenDraw::Quad({0, 0, 64, 64}, nullptr, {0, 0, 1, 1}, engine::Color(0.5f, 0.5f, 0.5f, 1));
    ScreenDraw::Quad({2, 2, 12, 12}, nullptr, {0, 0, 1, 1}, engine::Color(1, 0, 0, 0.5f));
    const float x = float(4 + frame * step);
    ScreenDraw::Quad({x, 20, 10, 10}, nullptr, {0, 0, 1, 1}, engine::Color(0, 1, 0, 0.5f));
    ScreenDraw::Quad({0, 24, 64, 4}, nullptr, {0, 0, 1, 1}, engine::Color(0, 0, 1, 0.5f));
    ScreenDraw::Quad({40, 44, 12, 12}, nullptr, {0, 0, 1, 1}, engine::Color(1, 1, 1, 0.5f));
}

int DifferentPixels(const engine::Texture2D& a, const engine::Texture2D& b) {
    const auto pa = a.GetPixels32(), pb = b.GetPixels32();
    int differ = 0;
    for (size_t i = 0; i < pa.size(); ++i) differ += pa[i] != pb[i];
    return differ;
}

class ScreenDrawKeptTest : public render_test::RenderTest, public ::testing::WithParamInterface<int> {};

// A kept layer shows, frame after frame, what the same submissions drawn afresh show: still, it
// is its picture alone; with one square moving, that square and what lies over it are drawn over
// the picture of the rest.
TEST_P(ScreenDrawKeptTest, AKeptLayerIsItsFreshDrawWhileAPartOfItMoves) {
    const int step = GetParam();
    MakeCamera(4, engine::Color::black());
    engine::KeptScreenPicture picture;
    for (int frame = 0; frame < 8; ++frame) {
        SCOPED_TRACE(frame);
        SubmitMovingLayer(frame, step);
        ScreenDraw::KeepPicture(0, picture);
        const auto kept = Frame();
        SubmitMovingLayer(frame, step);
        const auto fresh = Frame();
        ASSERT_TRUE(kept && fresh);
        EXPECT_EQ(DifferentPixels(*kept, *fresh), 0);
    }
    // The first frames draw as they come, until the layer has stood alike two frames in a row.
    EXPECT_EQ(picture.drawn, 1);
    EXPECT_EQ(picture.reused, 5);
    EXPECT_EQ(picture.drawnOver, step == 0 ? 0 : 6);
}

INSTANTIATE_TEST_SUITE_P(Steps, ScreenDrawKeptTest, ::testing::Values(0, 3));

// A picture that goes after its layer was handed over, and before the frame is drawn, is not kept
// in that frame; also once other pictures have been drawn. Another picture made in its place,
// and not asked for, is left as it is.
TEST_F(ScreenDrawTest, APictureThatGoesBeforeItsFrameIsNotKeptInIt) {
    MakeCamera(4, engine::Color::black());
    engine::KeptScreenPicture first;
    for (int frame = 0; frame < 3; ++frame) {
        SubmitMovingLayer(frame, 0);
        ScreenDraw::KeepPicture(0, first);
        ASSERT_TRUE(Frame());
    }
    ASSERT_EQ(first.drawn, 1);
    alignas(engine::KeptScreenPicture) unsigned char room[sizeof(engine::KeptScreenPicture)];
    auto* gone = new (room) engine::KeptScreenPicture;
    SubmitMovingLayer(3, 0);
    ScreenDraw::KeepPicture(0, *gone);
    gone->~KeptScreenPicture();
    auto* other = new (room) engine::KeptScreenPicture;
    EXPECT_TRUE(Frame());
    EXPECT_TRUE(other->lastKeys.empty());
    EXPECT_EQ(other->lastPictureKey, 0u);
    other->~KeptScreenPicture();
}

// A camera clears its texture to transparent black and draws a red square that moves across it and
// shrinks, then goes out of its view; the texture is shown, scaled, over a grey cover on the screen.
// Each frame the texture holds what the same camera draws into a new texture, and the screen shows
// what the same quad shows of a copy of the texture, drawn whole.
TEST_F(ScreenDrawTest, ACameraPictureShownOnTheScreenIsThePictureDrawnWhole) {
    engine::Camera& camera = MakeCamera(5.0f, engine::Color(0, 0, 0, 0));
    camera.targetTexture = engine::RenderTexture::Create(64, 64, 24);
    engine::Camera& fresh = MakeCamera(5.0f, engine::Color(0, 0, 0, 0));
    engine::SpriteRenderer& square = MakeSprite(render_test::kRed, {-3.0f, -2.0f, 0.0f}, 3.0f);
    const engine::Rect shownAt{4, 6, 50, 40};
    auto submit = [&](const std::shared_ptr<engine::Texture>& picture) {
        ScreenDraw::Quad({0, 0, 64, 64}, nullptr, {0, 0, 1, 1}, engine::Color(0.5f, 0.5f, 0.5f, 1));
        ScreenDraw::Quad(shownAt, picture, {0, 0, 1, 1}, engine::Color::white());
    };
    const engine::Vector3 places[] = {{-3.0f, -2.0f, 0}, {-1.0f, -1.0f, 0}, {1.5f, 0.5f, 0},
                                      {3.0f, 2.5f, 0},   {3.5f, 3.5f, 0},   {20.0f, 20.0f, 0}};
    int frame = 0;
    for (const engine::Vector3& place : places) {
        SCOPED_TRACE(frame);
        square.transform().setPosition(place);
        square.transform().setLocalScale(engine::Vector3(1.0f - 0.15f * float(frame++)));
        fresh.targetTexture = engine::RenderTexture::Create(64, 64, 24);
        submit(camera.targetTexture);
        const auto shown = Frame();
        const auto picture = camera.targetTexture->ReadToTexture();
        const auto drawnAnew = fresh.targetTexture->ReadToTexture();
        ASSERT_TRUE(shown && picture && drawnAnew);
        EXPECT_EQ(DifferentPixels(*picture, *drawnAnew), 0);
        submit(picture);
        const auto whole = Frame();
        ASSERT_TRUE(whole);
        EXPECT_EQ(DifferentPixels(*shown, *whole), 0);
    }
}

}  // namespace
