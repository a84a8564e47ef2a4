/*
 * Checks glyph metrics, text measuring, line layout and drawing against a real font at size 20.
 * The fixture opens a 200 by 60 device and puts the default font into shared settings, which the
 * tests adjust before they measure or lay out. Measured widths are used to choose wrap limits and
 * box sizes, so the expectations hold without fixed pixel widths. The drawing test goes the whole
 * way: a layout is submitted to the screen, one frame is stepped and the captured pixels are
 * counted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/render/font.h"
#include "engine/render/screen_draw.h"
#include "engine/render/text_layout.h"
#include "render_test.h"

namespace {

using engine::Color32;

class TextTest : public render_test::RenderTest {
protected:
    void SetUp() override {
        OpenDevice(200, 60);
        font = engine::Font::Default();
        // A fatal failure here keeps the test body from running, so the tests use the font without
        // checking it again.
        ASSERT_TRUE(font) << "DejaVu Sans is needed (fonts-dejavu-core)";
        settings.font = font;
        settings.fontSize = 20;
    }
    std::shared_ptr<engine::Font> font;
    engine::TextSettings settings;
};

TEST_F(TextTest, GlyphsHaveMetricsAndLandInTheAtlas) {
    ASSERT_TRUE(font->RequestCharacters("Hag", 20));
    engine::CharacterInfo h, g;
    ASSERT_TRUE(font->GetCharacterInfo(U'H', 20, engine::FontStyle::Normal, h));
    ASSERT_TRUE(font->GetCharacterInfo(U'g', 20, engine::FontStyle::Normal, g));
    EXPECT_GT(h.advance, 8);
    EXPECT_EQ(h.minY, 0);  // sits on the baseline
    EXPECT_LT(g.minY, 0);  // descends below it
    EXPECT_GT(h.maxY, 10);
    // The atlas holds the glyph's coverage where its uvs say.
    auto& atlas = *font->atlas();
    // The uvs are fractions of the atlas, so their midpoint times its size gives a pixel: uvs 0.1
    // and 0.2 in an atlas 256 wide give 0.15 * 256 = 38.4, cut to 38.
    int cx = int((h.uvBottomLeft.x + h.uvTopRight.x) * 0.5f * float(atlas.width()));
    int cy = int((h.uvBottomLeft.y + h.uvTopRight.y) * 0.5f * float(atlas.height()));
    EXPECT_GT(atlas.GetPixel(cx, cy).a, 0.5f);  // the middle bar of the H
    engine::CharacterInfo bold;
    font->GetCharacterInfo(U'H', 20, engine::FontStyle::Bold, bold);
    EXPECT_GE(bold.maxX - bold.minX, h.maxX - h.minX);
    // A single character the font lacks is enough to make the request return false. The four bytes
    // are one UTF-8 character.
    EXPECT_FALSE(font->RequestCharacters("\xF0\x9F\x90\xB8", 20));  // not in the font
}

TEST_F(TextTest, MeasuredAdvancesAreTheRenderedOnesWithoutRenderingAnything) {
    // A font of its own, so that its atlas holds nothing yet.
    auto fresh = engine::Font::Load(engine::Font::SystemFontPath("DejaVuSans.ttf"));
    ASSERT_TRUE(fresh);
    struct Case {
        char32_t c;
        int size;
        engine::FontStyle style;
    };
    const Case cases[] = {
        {U'W', 7, engine::FontStyle::Normal},      {U'i', 13, engine::FontStyle::Bold},
        {U'g', 40, engine::FontStyle::Italic},     {U'M', 99, engine::FontStyle::BoldAndItalic},
        {U' ', 24, engine::FontStyle::Normal},     {U'\u00e9', 300, engine::FontStyle::Bold},
        {U'\u4e16', 18, engine::FontStyle::Normal}};
    std::vector<int> measured;
    // All advances are taken before the first GetCharacterInfo call, and the atlas is inspected in
    // between. Swapping these steps would no longer show that Advance alone leaves the atlas
    // untouched.
    for (const Case& k : cases) measured.push_back(fresh->Advance(k.c, k.size, k.style));
    const auto pixels = fresh->atlas()->GetRawTextureData();
    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(fresh->atlasVersion(), 0);
    for (size_t i = 0; i < std::size(cases); ++i) {
        engine::CharacterInfo info;
        fresh->GetCharacterInfo(cases[i].c, cases[i].size, cases[i].style, info);
        EXPECT_EQ(measured[i], info.advance) << "case " << i;
        // Asked again after the glyph lookup, so an answer that depends on what the font has
        // already loaded must still agree with the first one.
        EXPECT_EQ(fresh->Advance(cases[i].c, cases[i].size, cases[i].style), info.advance) << "case " << i;
    }
    // Compares M at size 99 with i at size 13, since equal but constant advances would pass the
    // loop above.
    EXPECT_GT(measured[3], measured[1]);
}

TEST_F(TextTest, MissingOrDamagedFontFileGivesNothingAndALog) {
    const std::string garbage = game.dataFolder().path() + "/not_a_font.ttf";
    ASSERT_TRUE(engine::Files::WriteAllText(garbage, "this is not a font"));
    // Two separate ways to fail: a path with no file, and a file that reads well but does not
    // parse as a font. Each has its own message.
    const struct {
        std::string path;
        const char* logged;
    } cases[] = {{game.dataFolder().path() + "/missing.ttf", "could not be read"}, {garbage, "not a font"}};
    for (const auto& c : cases) {
        // Made anew for each case, so the message of the first cannot satisfy the second.
        engine::LogCapture log;
        EXPECT_EQ(engine::Font::Load(c.path), nullptr) << c.path;
        EXPECT_TRUE(log.Contains(c.logged)) << c.path;
    }
}

TEST_F(TextTest, MeasuresAdvanceLineHeightAndWrapping) {
    engine::Vector2 one = engine::MeasureText("hello", settings);
    engine::Vector2 two = engine::MeasureText("hello hello", settings);
    EXPECT_GT(one.x, 20);
    // Two words and the space between them, hence more than twice the width of one.
    EXPECT_GT(two.x, one.x * 2);
    EXPECT_FLOAT_EQ(one.y, float(font->lineHeight(20)));
    // The limit holds one word with 5 to spare but not two, so the text breaks at the space into
    // two lines.
    engine::Vector2 wrapped = engine::MeasureText("hello hello", settings, one.x + 5);
    EXPECT_FLOAT_EQ(wrapped.y, 2.0f * float(font->lineHeight(20)));
    EXPECT_FLOAT_EQ(engine::MeasureText("a\nb\nc", settings).y, 3.0f * float(font->lineHeight(20)));
    // C3 A9 is the two-byte form of U+00E9. FF can't occur in UTF-8 and becomes the replacement
    // character U+FFFD instead of being dropped.
    EXPECT_EQ(engine::DecodeUtf8("a\xC3\xA9\xFF"), (std::u32string{U'a', U'\u00e9', 0xfffd}));
}

TEST_F(TextTest, LayoutBreaksLinesAndAligns) {
    settings.wrap = true;
    settings.boxSize = {engine::MeasureText("hello", settings).x + 5, 100};
    settings.alignment = engine::TextAlignment::UpperRight;
    auto layout = engine::LayoutText("hello hi", settings);
    ASSERT_EQ(layout.lines.size(), 2u);
    // Indices count from the start of the whole text: hello takes 0 to 4, the space 5, so the
    // second line starts at 6.
    EXPECT_EQ(layout.lines[1].firstCharacter, 6);
    // Right aligned: every line ends at the box's right edge (within a glyph's bearing).
    float rightmostSecond = 0;
    for (const auto& q : layout.glyphs)
        if (q.line == 1) rightmostSecond = std::max(rightmostSecond, q.rect.xMax());
    EXPECT_NEAR(rightmostSecond, settings.boxSize.x, 3.0f);
    // Upper: the first line's tops are near the box top.
    float top = 0;
    // Layout y grows upwards, so in a box 100 high the top edge is y = 100 and the highest glyph
    // must lie within one line height below it.
    for (const auto& q : layout.glyphs) top = std::max(top, q.rect.yMax());
    EXPECT_LE(top, 100.0f);
    EXPECT_GT(top, 100.0f - float(font->lineHeight(20)));
}

TEST_F(TextTest, DrawnTextLightsPixelsInsideItsBoxOnly) {
    settings.boxSize = {200, 60};
    settings.alignment = engine::TextAlignment::MiddleCenter;
    auto layout = engine::LayoutText("WWW", settings);
    engine::ScreenDraw::Text(layout, {0, 0}, engine::Color::white());
    game.Step(1);
    auto frame = module->CaptureFrame();
    ASSERT_TRUE(frame);
    int lit = 0, litOutside = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x)
            if (frame->GetPixel(x, y).r > 0.5f) {
                ++lit;
                // The text is centred on x = 100. A width of 57 halves to 28, and with 2 pixels of
                // slack a lit pixel left of 70 or right of 130 counts as outside.
                if (x < 100 - int(layout.width) / 2 - 2 || x > 100 + int(layout.width) / 2 + 2) ++litOutside;
            }
    // An empty frame would pass the check for stray pixels, so some lit ones are required too.
    EXPECT_GT(lit, 50);
    EXPECT_EQ(litOutside, 0);
}

}  // namespace
