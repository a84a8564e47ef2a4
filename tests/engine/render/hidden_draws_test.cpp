// A draw that covers the whole view with colour that hides what lies under it makes the draws
// before it unseen: they are left out, and the picture is the same. When that cover leaves one
// colour everywhere, it is a clear of the view instead of a draw, again with the same pixels.

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>

#include "engine/render/draw_stats.h"
#include "engine/render/material.h"
#include "render_test.h"

namespace {

using engine::Color32;

const Color32 kRed{255, 0, 0, 255};
const Color32 kCover{40, 160, 90, 255};
const Color32 kBlue{0, 0, 255, 255};

struct HiddenCase {
    std::string name;
    float coverAlpha;  // the cover's sprite colour
    float coverUnits;  // its size; the 64 x 64 view is 8 x 8 units
    float coverX;      // its centre
    bool behindWritesDepth;
    uint64_t draws;  // of the frame: behind, cover (a clear when it is opaque: it has one colour), front
};

class HiddenDrawTest : public render_test::RenderTest, public ::testing::WithParamInterface<HiddenCase> {};

TEST_P(HiddenDrawTest, DrawsUnderAWholeViewCoverAreLeftOutWithTheSamePicture) {
    const HiddenCase& c = GetParam();
    MakeCamera(4, engine::Color(0.1f, 0.3f, 0.5f, 1.0f));
    // Behind: red, two units at the centre; the cover over it; in front: blue, one unit at (2, 2).
    auto& behind = MakeSprite(kRed, {0, 0, 0}, 2.0f);
    if (c.behindWritesDepth) {
        behind.material()->depthWrite = true;
        behind.material()->depthTest = engine::CompareFunction::LessEqual;
    }
    auto& cover = MakeSprite(kCover, {c.coverX, 0, 0}, c.coverUnits);
    cover.sortingOrder = 1;
    cover.color = engine::Color(1, 1, 1, c.coverAlpha);
    auto& front = MakeSprite(kBlue, {2, 2, 0}, 1.0f);
    front.sortingOrder = 2;

    Frame();
    uint64_t before = engine::DrawStats::draws();
    auto frame = Frame();
    EXPECT_EQ(engine::DrawStats::draws() - before, c.draws);

    // The centre: the cover over red, blended or not; the front sprite where it stands.
    Color32 expected = kCover;
    if (c.coverAlpha < 1.0f) {
        auto mix = [&c](int over, int under) {
            return int(std::lround(float(over) * c.coverAlpha + float(under) * (1.0f - c.coverAlpha)));
        };
        expected = Color32(uint8_t(mix(kCover.r, kRed.r)), uint8_t(mix(kCover.g, kRed.g)),
                           uint8_t(mix(kCover.b, kRed.b)), 255);
    }
    EXPECT_TRUE(render_test::Near(At(*frame, 32, 32), expected));
    EXPECT_EQ(At(*frame, 48, 48), kBlue);
    if (c.coverAlpha >= 1.0f && c.coverUnits >= 8.0f && c.coverX == 0.0f) {
        EXPECT_EQ(At(*frame, 0, 0), kCover);
        EXPECT_EQ(At(*frame, 63, 63), kCover);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Covers, HiddenDrawTest,
    ::testing::Values(HiddenCase{"an opaque cover over the whole view", 1.0f, 10.0f, 0.0f, false, 1},
                      HiddenCase{"a cover exactly the view's size", 1.0f, 8.0f, 0.0f, false, 1},
                      HiddenCase{"a translucent cover", 0.5f, 10.0f, 0.0f, false, 3},
                      HiddenCase{"a cover that misses the view's left edge", 1.0f, 10.0f, 1.5f, false, 3},
                      HiddenCase{"a cover over a draw that writes depth", 1.0f, 10.0f, 0.0f, true, 2}),
    [](const ::testing::TestParamInfo<HiddenCase>& param) {
        std::string name;
        for (char ch : param.param.name) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

// A cover whose texture has one colour in every pixel, and whose corners share one colour.
struct FlatCase {
    std::string name;
    Color32 texture;
    Color32 vertex;      // the sprite's colour
    engine::Color tint;  // the material's "_Color"
    bool twoColours;     // one texel of the texture differs
    bool coverWritesDepth;
    bool cleared;  // drawn as a clear: the frame draws only the front sprite
};

class FlatCoverTest : public render_test::RenderTest, public ::testing::WithParamInterface<FlatCase> {
protected:
    // What the second of two frames draws, and its pixels at the centre, a corner and the front sprite.
    struct Seen {
        uint64_t draws;
        Color32 centre, corner, front;
    };
    Seen TwoFrames() {
        Frame();
        uint64_t before = engine::DrawStats::draws();
        auto frame = Frame();
        return {engine::DrawStats::draws() - before, At(*frame, 32, 32), At(*frame, 0, 0),
                At(*frame, 48, 48)};
    }
};

TEST_P(FlatCoverTest, AOneColourCoverIsAClearWithTheDrawnCoversPixels) {
    const FlatCase& c = GetParam();
    // The cover over a red sprite and under a blue one; first 7 units wide, missing the edges of
    // the 8-unit view (a draw whatever its colours), then 10.
    MakeCamera(4, engine::Color(0.1f, 0.3f, 0.5f, 1.0f));
    MakeSprite(kRed, {0, 0, 0}, 2.0f);
    auto& cover = MakeSprite(c.texture, {0, 0, 0}, 7.0f);
    cover.sortingOrder = 1;
    if (c.twoColours) {
        auto* pixels = dynamic_cast<engine::Texture2D*>(cover.sprite->texture().get());
        ASSERT_NE(pixels, nullptr);
        pixels->SetPixel(3, 3, engine::Color(0, 0, 0, 1));
        pixels->Apply();
    }
    cover.color =
        engine::Color(c.vertex.r / 255.0f, c.vertex.g / 255.0f, c.vertex.b / 255.0f, c.vertex.a / 255.0f);
    cover.material()->setColor(c.tint);
    cover.material()->depthWrite = c.coverWritesDepth;
    auto& front = MakeSprite(kBlue, {2, 2, 0}, 1.0f);
    front.sortingOrder = 2;
    Seen drawn = TwoFrames();
    cover.transform().setLocalScale({10.0f / 7.0f, 10.0f / 7.0f, 1.0f});
    Seen whole = TwoFrames();

    EXPECT_EQ(drawn.draws, 3u);
    EXPECT_EQ(whole.draws, c.cleared ? 1u : 2u);
    EXPECT_EQ(whole.centre, drawn.centre);
    if (!c.twoColours) {
        EXPECT_EQ(whole.corner, drawn.centre);
    }
    EXPECT_EQ(whole.front, kBlue);
}

INSTANTIATE_TEST_SUITE_P(
    Covers, FlatCoverTest,
    ::testing::Values(
        FlatCase{"a white texture in the sprite's colour",
                 {255, 255, 255, 255},
                 {200, 180, 150, 255},
                 {1, 1, 1, 1},
                 false,
                 false,
                 true},
        FlatCase{
            "a coloured texture", {40, 160, 90, 255}, {255, 255, 255, 255}, {1, 1, 1, 1}, false, false, true},
        FlatCase{"texture, sprite and material colours multiplied",
                 {200, 100, 50, 255},
                 {128, 255, 64, 255},
                 {0.8f, 0.6f, 1.0f, 1.0f},
                 false,
                 false,
                 true},
        FlatCase{"an opaque material colour on an opaque draw",
                 {255, 255, 255, 255},
                 {255, 255, 255, 255},
                 {0.25f, 0.75f, 0.2f, 1.0f},
                 false,
                 false,
                 true},
        FlatCase{"a colour half-way between two steps",
                 {255, 255, 255, 255},
                 {255, 255, 255, 255},
                 {0.5f, 0.5f, 0.5f, 1.0f},
                 false,
                 false,
                 false},
        FlatCase{"a texture of two colours",
                 {40, 160, 90, 255},
                 {255, 255, 255, 255},
                 {1, 1, 1, 1},
                 true,
                 false,
                 false},
        FlatCase{"a cover that writes depth",
                 {40, 160, 90, 255},
                 {255, 255, 255, 255},
                 {1, 1, 1, 1},
                 false,
                 true,
                 false}),
    [](const ::testing::TestParamInfo<FlatCase>& param) {
        std::string name;
        for (char ch : param.param.name) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

}  // namespace
