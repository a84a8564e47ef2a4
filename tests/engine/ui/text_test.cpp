#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/text.h"
#include "engine/ui/text_generator.h"
#include "engine/ui/utf8.h"
#include "ui_test_fixture.h"

namespace {

using engine::Vector2;
using engine::ui::TextAnchor;
using engine::ui::TextGenerationSettings;
using engine::ui::TextGenerator;
using engine::ui::Utf8;

class TextTest : public ui_test::UiTest {
protected:
    TextGenerationSettings Settings(Vector2 box, int size = 20) {
        TextGenerationSettings s;
        s.font = metrics.get();
        s.fontSize = size;
        s.generationExtents = box;
        return s;
    }
};

TEST_F(TextTest, LongTextInASmallBoxGetsASmallerBestFitSize) {
    auto& canvas = MakeCanvas();
    auto& box = MakeRect("Box", canvas, {0, 0}, {100, 30});
    auto& text = box.AddComponent<engine::ui::Text>();
    text.setFontMetrics(metrics);
    text.resizeTextForBestFit = true;
    text.resizeTextMinSize = 4;
    text.resizeTextMaxSize = 40;
    text.setText("short");
    // 5 letters at 40 are 100 wide and 40 high: too high for 30, so 30 is the largest fit.
    EXPECT_EQ(text.fontSizeUsedForBestFit(), 30);
    text.setText("a much longer line of text that has to shrink");
    int chosen = text.fontSizeUsedForBestFit();
    EXPECT_LT(chosen, 30);
    EXPECT_GE(chosen, 4);
    // The chosen size fits: the lines at that size stay inside the box.
    EXPECT_LE(text.cachedTextGenerator().height(), 30.0f);
    EXPECT_EQ(text.cachedTextGenerator().glyphs().back().characterIndex, Utf8::Length(text.text()) - 1);
}

TEST_F(TextTest, BestFitNeverGoesBelowTheMinimum) {
    TextGenerator gen;
    auto s = Settings({10, 10});
    s.resizeTextForBestFit = true;
    s.resizeTextMinSize = 8;
    s.resizeTextMaxSize = 30;
    gen.Populate("far too much text for this box", s);
    EXPECT_EQ(gen.fontSizeUsedForBestFit(), 8);
}

// The largest size at which the text fits, for boxes that bound it by height, by width, by the
// lines a wrap makes, and for spacings below zero, where lines overlap and a block of two lines
// is lower than one (the fixture's glyphs: half the size wide, lines one size high).
struct BestFitCase {
    const char* text;
    Vector2 box;
    float lineSpacing;
    engine::ui::HorizontalWrapMode wrap;
    int size;
};

class BestFitTable : public TextTest, public ::testing::WithParamInterface<BestFitCase> {};

TEST_P(BestFitTable, TakesTheLargestSizeThatFits) {
    const BestFitCase& c = GetParam();
    TextGenerator gen;
    auto s = Settings(c.box);
    s.lineSpacing = c.lineSpacing;
    s.horizontalOverflow = c.wrap;
    s.resizeTextForBestFit = true;
    s.resizeTextMinSize = 1;
    s.resizeTextMaxSize = 300;
    gen.Populate(c.text, s);
    EXPECT_EQ(gen.fontSizeUsedForBestFit(), c.size);
}

constexpr auto kWrap = engine::ui::HorizontalWrapMode::Wrap;
constexpr auto kOverflow = engine::ui::HorizontalWrapMode::Overflow;

INSTANTIATE_TEST_SUITE_P(Cases, BestFitTable,
                         ::testing::Values(BestFitCase{"abcd", {1000, 30}, 1.0f, kWrap, 30},
                                           BestFitCase{"abcd", {40, 1000}, 1.0f, kOverflow, 20},
                                           BestFitCase{"ab\ncd", {1000, 30}, 1.0f, kWrap, 15},
                                           BestFitCase{"ab\ncd", {1000, 30}, 0.0f, kWrap, 30},
                                           BestFitCase{"ab\ncd", {1000, 30}, -0.5f, kWrap, 60},
                                           BestFitCase{"ab\ncd", {1000, 30}, -1.0f, kWrap, 300},
                                           BestFitCase{"aa bb", {20, 1000}, 1.0f, kWrap, 40},
                                           BestFitCase{"aa bb", {20, 35}, 1.0f, kWrap, 17}));

// Measuring a size loads each glyph at it; a size whose one line is already taller than the box
// is turned down on the line's height alone.
class MeasuredSizes final : public engine::ui::FontMetrics {
public:
    bool GetGlyph(char32_t, int size, engine::FontStyle, Glyph& g) override {
        largest = std::max(largest, size);
        g.advance = float(size) * 0.5f;
        g.maxX = g.advance;
        g.maxY = float(size) * 0.7f;
        return true;
    }
    float LineHeight(int size) const override { return float(size); }
    float Ascent(int size) const override { return float(size) * 0.8f; }
    int largest = 0;
};

TEST_F(TextTest, BestFitMeasuresNoGlyphAtASizeTallerThanTheBox) {
    MeasuredSizes font;
    TextGenerator gen;
    TextGenerationSettings s;
    s.font = &font;
    s.generationExtents = {1000, 30};
    s.resizeTextForBestFit = true;
    s.resizeTextMinSize = 1;
    s.resizeTextMaxSize = 300;
    gen.Populate("abcd", s);
    EXPECT_EQ(gen.fontSizeUsedForBestFit(), 30);
    EXPECT_EQ(font.largest, 30);
}

TEST_F(TextTest, WrapsAtSpacesAndBreaksLongWords) {
    TextGenerator gen;
    gen.Populate("ab cdef ghijklmnop", Settings({60, 200}));
    // 10 pixels a letter, 6 letters a line.
    ASSERT_EQ(gen.lines().size(), 4u);
    EXPECT_EQ(gen.lines()[0].characterCount, 2);  // "ab", broken before "cdef"
    EXPECT_EQ(gen.lines()[1].characterCount, 4);  // "cdef"
    EXPECT_EQ(gen.lines()[2].characterCount, 6);  // "ghijkl"
    EXPECT_EQ(gen.lines()[3].characterCount, 4);  // "mnop"
}

TEST_F(TextTest, TruncationKeepsOnlyWholeLinesAndOverflowKeepsAll) {
    TextGenerator gen;
    auto s = Settings({60, 45});
    gen.Populate("one\ntwo\nthree", s);
    EXPECT_EQ(gen.lines().size(), 2u);
    s.verticalOverflow = engine::ui::VerticalWrapMode::Overflow;
    gen.Populate("one\ntwo\nthree", s);
    EXPECT_EQ(gen.lines().size(), 3u);
}

struct AlignCase {
    TextAnchor anchor;
    float x, baseline;  // of the first glyph
};

class AlignTable : public TextTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(AlignTable, NineWayAlignmentPlacesTheLine) {
    TextGenerator gen;
    auto s = Settings({100, 100});
    s.alignment = GetParam().anchor;
    gen.Populate("abcd", s);  // 40 wide, 20 high, ascent 16
    ASSERT_FALSE(gen.glyphs().empty());
    EXPECT_FLOAT_EQ(gen.glyphs()[0].rect.x, GetParam().x);
    EXPECT_FLOAT_EQ(gen.lines()[0].baseline, GetParam().baseline);
}

INSTANTIATE_TEST_SUITE_P(Cases, AlignTable,
                         ::testing::Values(AlignCase{TextAnchor::UpperLeft, 0, 84},
                                           AlignCase{TextAnchor::MiddleCenter, 30, 44},
                                           AlignCase{TextAnchor::LowerRight, 60, 4},
                                           AlignCase{TextAnchor::UpperRight, 60, 84}));

TEST_F(TextTest, PreferredSizesForAnExtent) {
    auto& canvas = MakeCanvas();
    auto& box = MakeRect("Box", canvas, {0, 0}, {50, 50});
    auto& text = box.AddComponent<engine::ui::Text>();
    text.setFontMetrics(metrics);
    text.fontSize = 20;
    text.lineSpacing = 1.5f;
    text.setText("abc def ghi");
    EXPECT_EQ(text.GetPreferredWidth({0, 0}), 110);
    // Wrapped at 50: three lines, 20 + 2 x 30.
    EXPECT_EQ(text.GetPreferredHeight({50, 0}), 80);
    EXPECT_EQ(text.GetPreferredHeight({200, 0}), 20);
}

TEST_F(TextTest, CodePointsNotBytes) {
    TextGenerator gen;
    gen.Populate("äöü", Settings({100, 100}));
    EXPECT_EQ(gen.glyphs().size(), 3u);
    EXPECT_FLOAT_EQ(gen.lines()[0].width, 30);
    EXPECT_EQ(Utf8::Substring("Grüße, Ђорђе", 3, 4), "ße, ");
    // One code point each: "ß" has no single upper-case letter and stays.
    EXPECT_EQ(Utf8::ToUpper("grüße ђорђе ωμέγα"), "GRÜßE ЂОРЂЕ ΩΜΈΓΑ");
    EXPECT_EQ(Utf8::Length("a\xFF"
                           "b"),
              3);  // a bad byte counts as one replacement character
}

TEST_F(TextTest, RenderFontMeasuresRealGlyphs) {
    auto& canvas = MakeCanvas();
    auto& box = MakeRect("Box", canvas, {0, 0}, {400, 100});
    auto& text = box.AddComponent<engine::ui::Text>();
    text.fontSize = 24;
    text.setText("Hello");
    if (!text.font()) GTEST_SKIP() << "no system font";
    float w = text.preferredWidth();
    EXPECT_GT(w, 24.0f);
    EXPECT_LT(w, 5 * 24.0f);
    text.setText("Hello Hello");
    EXPECT_GT(text.preferredWidth(), 2 * w);
}

// A font whose atlas doubles in height when it first renders a given character: every glyph's
// v coordinate halves then, as with the engine's growing glyph atlas.
class GrowingAtlasMetrics final : public engine::ui::FontMetrics {
public:
    explicit GrowingAtlasMetrics(char32_t growsAt) : growsAt_(growsAt) {}
    bool GetGlyph(char32_t c, int size, engine::FontStyle, Glyph& g) override {
        if (c == growsAt_ && !grown_) {
            grown_ = true;
            ++version_;
        }
        g.advance = float(size) * 0.5f;
        g.maxX = c == U' ' ? 0 : g.advance;
        g.maxY = float(size) * 0.7f;
        g.uvBottomLeft = Uv(c);
        g.uvTopRight = Uv(c) + Vector2(0.01f, 0.01f);
        return true;
    }
    // Measuring renders nothing, as with the engine's fonts.
    float Advance(char32_t, int size, engine::FontStyle) override { return float(size) * 0.5f; }
    Vector2 Uv(char32_t c) const { return {float(c) / 256.0f, (grown_ ? 0.25f : 0.5f)}; }
    float LineHeight(int size) const override { return float(size); }
    float Ascent(int size) const override { return float(size) * 0.8f; }
    int atlasVersion() const override { return version_; }

private:
    char32_t growsAt_;
    bool grown_ = false;
    int version_ = 0;
};

TEST_F(TextTest, GlyphsTakenBeforeTheAtlasGrewAreReadAgain) {
    // "Display name": the atlas grows at the 'y', after six glyphs were taken.
    GrowingAtlasMetrics font(U'y');
    TextGenerationSettings s;
    s.font = &font;
    s.fontSize = 48;
    s.generationExtents = {800, 100};
    TextGenerator gen;
    gen.Populate("Display name", s);
    ASSERT_EQ(gen.glyphs().size(), 11u);
    std::u32string text = U"Display name";
    for (const auto& g : gen.glyphs()) {
        SCOPED_TRACE(int(g.characterIndex));
        EXPECT_EQ(g.uvBottomLeft, font.Uv(text[size_t(g.characterIndex)]));
    }
}

}  // namespace
