// A draw that covers the whole view with colour that hides what lies under it makes the draws
// before it unseen: they are left out, and the picture is the same.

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
    uint64_t draws;  // of the frame: behind, cover, front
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
    ::testing::Values(HiddenCase{"an opaque cover over the whole view", 1.0f, 10.0f, 0.0f, false, 2},
                      HiddenCase{"a cover exactly the view's size", 1.0f, 8.0f, 0.0f, false, 2},
                      HiddenCase{"a translucent cover", 0.5f, 10.0f, 0.0f, false, 3},
                      HiddenCase{"a cover that misses the view's left edge", 1.0f, 10.0f, 1.5f, false, 3},
                      HiddenCase{"a cover over a draw that writes depth", 1.0f, 10.0f, 0.0f, true, 3}),
    [](const ::testing::TestParamInfo<HiddenCase>& param) {
        std::string name;
        for (char ch : param.param.name) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

}  // namespace
