/*
 * Checks the components that fit a text to its rectangle or a rectangle to its text: cutting with
 * dots, widening a layout element, copying another text's size, limiting best fit and preparing
 * glyphs. The tests build small objects by hand with fixed font metrics, so widths and sizes can
 * be worked out from the letter count. Some components act when their object is switched on or
 * when a frame runs, others when called, and the order of configuring, activating and stepping
 * matters for that reason.
 */
#include <gtest/gtest.h>

#include "../ui_scene.h"
#include "base/ui/text/best_fit_font_size_limiter.h"
#include "base/ui/text/ellipses_text.h"
#include "base/ui/text/text_fit_width_layout_element.h"
#include "base/ui/text/text_font_size_matcher.h"
#include "base/ui/text/text_glyph_preloader.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/text.h"

namespace {

namespace ui = engine::ui;

class TextFittingTest : public ui_scene::UiScene {
protected:
    // Glyphs are half the size wide: at size 20 a letter is 10 pixels.
    EllipsesText& MakeEllipses(float width) {
        auto& rt = MakeRect("Ellipses", {width, 30});
        // The object stays inactive while it is put together, so the metrics and the font size are
        // in place before the component comes to life.
        rt.gameObject().SetActive(false);
        auto& text = rt.gameObject().AddComponent<EllipsesText>();
        text.setFontMetrics(metrics);
        text.fontSize = 20;
        rt.gameObject().SetActive(true);
        return text;
    }
};

// A text that is too wide gives up 30 pixels to the three dots, and whole letters fill what is
// left. In a width of 75 that leaves 45, enough for the four characters "Big " before the blank is
// trimmed. In a width of 25 the dots stand alone although they are wider than the rectangle.
TEST_F(TextFittingTest, EllipsesCutWholeLettersUntilTheTextFits) {
    struct Case {
        float width;
        const char* full;
        const char* shown;
    };
    const Case cases[] = {
        {100, "Amoeba", "Amoeba"},              // fits unchanged
        {60, "Amoebas pond", "Amo..."},         // 3 letters + "..." = 60
        {75, "Big amoeba", "Big..."},           // "Big " trimmed of its blank
        {25, "Amoeba", "..."},                  // not even one letter
        {60, "Ämöbé Ülé", "Ämö..."},            // two-byte letters are cut whole
        {60, "日本語のテキスト", "日本語..."},  // three-byte letters too
    };
    for (const Case& c : cases) {
        EllipsesText& text = MakeEllipses(c.width);
        text.setText(c.full);
        EXPECT_EQ(text.text(), c.shown) << c.full << " in " << c.width;
        // The uncut text is kept beside the shown one, so nothing is lost by cutting.
        EXPECT_EQ(text.fullText, c.full);
    }
}

TEST_F(TextFittingTest, EmptyEllipsesTextStaysEmpty) {
    EllipsesText& text = MakeEllipses(100);
    text.setText("");
    EXPECT_EQ(text.text(), "");
    // The frames give a later update the chance to add dots to an empty text, which must not
    // happen.
    game.Step(2);
    EXPECT_EQ(text.text(), "");
}

TEST_F(TextFittingTest, FitWidthIgnoresATextWithoutHeight) {
    auto& rt = MakeRect("Fit", {50, 0});
    auto& text = rt.gameObject().AddComponent<ui::Text>();
    text.setFontMetrics(metrics);
    text.setText("Hello");
    auto& le = rt.gameObject().AddComponent<ui::LayoutElement>();
    auto& fit = rt.gameObject().AddComponent<TextFitWidthLayoutElement>();
    fit.text = &text;
    fit.layoutElement = &le;
    fit.DoLayout();
    // -1 is the untouched preferred width: with a rectangle of no height the layout call leaves it
    // alone.
    EXPECT_FLOAT_EQ(le.preferredWidth(), -1);
    text.fontSize = 30;
    rt.setSizeDelta({50, 40});
    fit.DoLayout();
    // The result may exceed the rectangle's own width of 50, because the text is measured as a
    // single line.
    EXPECT_FLOAT_EQ(le.preferredWidth(), 75);  // five letters at 30
}

TEST_F(TextFittingTest, SizeMatcherFollowsTheBestFitSizeScaled) {
    auto& matchRT = MakeRect("Match", {400, 40});
    auto& match = matchRT.gameObject().AddComponent<ui::Text>();
    match.setFontMetrics(metrics);
    match.setText("Hi");
    match.resizeTextForBestFit = true;
    match.resizeTextMinSize = 1;
    match.resizeTextMaxSize = 40;
    auto& ownRT = MakeRect("Own", {100, 30});
    auto& own = ownRT.gameObject().AddComponent<ui::Text>();
    own.setFontMetrics(metrics);
    auto& matcher = ownRT.gameObject().AddComponent<TextFontSizeMatcher>();
    matcher.matchText = &match;
    matcher.fontSizeMultiplier = 0.8f;
    matcher.RecalculateFontSize();
    // Best fit reaches 40 in a rectangle 40 high, and 0.8 x 40 = 32. The matcher's own rectangle,
    // only 30 high, does not limit the result.
    EXPECT_EQ(own.fontSize, 32);

    match.resizeTextForBestFit = false;
    match.fontSize = 40;
    matcher.RecalculateFontSize();
    EXPECT_EQ(own.fontSize, 40);  // without best fit the multiplier is not applied
}

// While the matched text has no area there is no best fit size to copy. The flag then stays set
// and the matcher tries again each frame, so the caller need not ask a second time once the layout
// has given it a size.
TEST_F(TextFittingTest, SizeMatcherRetriesUntilBothAreSized) {
    auto& matchRT = MakeRect("Match", {0, 0});
    auto& match = matchRT.gameObject().AddComponent<ui::Text>();
    match.setFontMetrics(metrics);
    match.setText("Hi");
    match.resizeTextForBestFit = true;
    match.resizeTextMinSize = 1;
    auto& ownRT = MakeRect("Own", {100, 30});
    ownRT.gameObject().AddComponent<ui::Text>().setFontMetrics(metrics);
    auto& matcher = ownRT.gameObject().AddComponent<TextFontSizeMatcher>();
    matcher.matchText = &match;
    matcher.RecalculateFontSize();
    EXPECT_TRUE(matcher.requiresRecalculate);
    game.Step(3);
    EXPECT_TRUE(matcher.requiresRecalculate);
    matchRT.setSizeDelta({400, 40});
    game.Step();
    EXPECT_FALSE(matcher.requiresRecalculate);
    // The multiplier was not set here, and the best fit size of 40 is taken over unscaled.
    EXPECT_EQ(ownRT.gameObject().GetComponent<ui::Text>()->fontSize, 40);
}

// Each fraction left unset keeps the bound that the text already has. A set one replaces it: the
// maximum falls from 300 to 96 here.
TEST_F(TextFittingTest, LimiterWithoutFractionsKeepsTheTemplatesBounds) {
    auto& rt = MakeRect("Limited", {100, 30});
    rt.gameObject().SetActive(false);
    auto& text = rt.gameObject().AddComponent<ui::Text>();
    text.setFontMetrics(metrics);
    text.resizeTextMinSize = 7;
    text.resizeTextMaxSize = 70;
    text.resizeTextForBestFit = true;
    rt.gameObject().AddComponent<BestFitFontSizeLimiter>();
    rt.gameObject().SetActive(true);
    EXPECT_EQ(text.resizeTextMinSize, 7);
    EXPECT_EQ(text.resizeTextMaxSize, 70);

    auto& rt2 = MakeRect("Limited2", {100, 30});
    rt2.gameObject().SetActive(false);
    auto& text2 = rt2.gameObject().AddComponent<ui::Text>();
    text2.setFontMetrics(metrics);
    text2.resizeTextMinSize = 1;
    text2.resizeTextMaxSize = 300;
    text2.resizeTextForBestFit = true;
    auto& limiter = rt2.gameObject().AddComponent<BestFitFontSizeLimiter>();
    // The fraction has to be set before the object is switched on, since the bounds are read right
    // after that without a frame in between.
    limiter.maxFontHeightFrac = 0.05f;  // 96 pixels of 1920: one line of size 96
    rt2.gameObject().SetActive(true);
    EXPECT_EQ(text2.resizeTextMaxSize, 96);
}

TEST_F(TextFittingTest, GlyphPreloaderWaitsWhileDelayedAndOnlyForANewHeight) {
    auto& rt = MakeRect("Glyphs", {400, 30});
    rt.gameObject().SetActive(false);
    auto& text = rt.gameObject().AddComponent<ui::Text>();
    text.setFontMetrics(metrics);
    text.resizeTextForBestFit = true;
    auto& preloader = rt.gameObject().AddComponent<TextGlyphPreloader>();
    preloader._delayPreload = true;
    rt.gameObject().SetActive(true);
    game.Step(2);
    // -1 means that no height has been prepared yet. The delay was set before activation, so even
    // the first frames do nothing.
    EXPECT_FLOAT_EQ(preloader.previousPreloadRectHeight, -1);
    preloader.loadGlyphs = "0123456789";
    preloader.setDelayPreload(false);
    game.Step();
    EXPECT_FLOAT_EQ(preloader.previousPreloadRectHeight, 30);
    // Preparing replaces best fit by the fixed size it found, so the text no longer resizes itself
    // afterwards.
    EXPECT_FALSE(text.resizeTextForBestFit);
    EXPECT_EQ(text.fontSize, 30);  // ten digits of 15 fit 100000 wide; one line of 30 high
    preloader.loadGlyphs = "abc";
    preloader.preloadNextFrame = true;
    // The 5 is a marker: a second preparation would set the size to 30 again. Neither new glyphs
    // nor the request for the next frame is enough while the height stays at 30.
    text.fontSize = 5;
    game.Step();
    EXPECT_EQ(text.fontSize, 5);  // same height: nothing prepared again
}

}  // namespace
