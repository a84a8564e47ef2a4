/*
 * Checks texts that change over time: one typed letter by letter and one that fades and then hides
 * its object. The tests drive the clock themselves with small fixed steps and compare the shown
 * text, the finished flag, the colour and the active state at known moments. Typing waits for the
 * start delay, adds one letter every 0.05 seconds and reports its end one separation after the
 * last letter.
 */
#include <gtest/gtest.h>

#include "../ui_scene.h"
#include "base/ui/text/faded_text.h"
#include "base/ui/text/progressive_text.h"
#include "engine/core/time.h"
#include "engine/ui/text.h"

namespace {

namespace ui = engine::ui;
using TypedTextTest = ui_scene::UiScene;

TEST_F(TypedTextTest, LettersAppearOneSeparationApart) {
    auto& rt = MakeRect("Typed", {300, 40});
    auto& text = rt.gameObject().AddComponent<ui::Text>();
    auto& typed = rt.gameObject().AddComponent<ProgressiveText>();
    // The first frame runs before the start time is taken, so the new components are already
    // running when the typing begins.
    game.Step();
    double start = engine::Time::time();
    typed.StartNewText("abc", 1.0f);
    struct Seen {
        double at;
        std::string text;
        bool finished;
    };
    std::vector<Seen> seen;
    std::string last = text.text();
    bool lastFinished = false;
    for (int i = 0; i < 1300; ++i) {
        game.Step(1, 0.001f);
        // Only changes are recorded, of the text or of the finished flag. Three letters and the
        // final flag make four entries.
        if (text.text() != last || typed.IsFinished() != lastFinished) {
            last = text.text();
            lastFinished = typed.IsFinished();
            seen.push_back({engine::Time::time() - start, last, lastFinished});
        }
    }
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].text, "a");
    // The first letter waits for the whole delay of 1 second. The tolerance covers a few steps of
    // a millisecond each.
    EXPECT_NEAR(seen[0].at, 1.00, 0.006);
    EXPECT_EQ(seen[1].text, "ab");
    EXPECT_NEAR(seen[1].at, 1.05, 0.006);
    EXPECT_EQ(seen[2].text, "abc");
    EXPECT_NEAR(seen[2].at, 1.10, 0.006);
    EXPECT_TRUE(seen[3].finished);
    EXPECT_NEAR(seen[3].at, 1.15, 0.006);
}

TEST_F(TypedTextTest, MultiByteLettersAreTypedWhole) {
    auto& rt = MakeRect("Typed", {300, 40});
    auto& text = rt.gameObject().AddComponent<ui::Text>();
    auto& typed = rt.gameObject().AddComponent<ProgressiveText>();
    game.Step();
    typed.StartNewText("äß日", 0.0f);
    std::vector<std::string> shown;
    for (int i = 0; i < 40; ++i) {
        game.Step(1, 0.01f);
        // The first frame's text is recorded as it is. The expected list has no empty string, so
        // with no delay the first letter must be there after one frame.
        if (shown.empty() || shown.back() != text.text()) shown.push_back(text.text());
    }
    std::vector<std::string> expected = {"ä", "äß", "äß日"};
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(typed.IsFinished());
}

TEST_F(TypedTextTest, ANewTextStopsTheOldAndAnEmptyOneNeverFinishes) {
    auto& rt = MakeRect("Typed", {300, 40});
    auto& text = rt.gameObject().AddComponent<ui::Text>();
    auto& typed = rt.gameObject().AddComponent<ProgressiveText>();
    game.Step();
    typed.StartNewText("first", 0.0f);
    game.Advance(0.12);
    typed.StartNewText("xy", 0.5f);
    // Starting a new text clears the old one at once, without waiting for a frame or for the
    // delay.
    EXPECT_EQ(text.text(), "");
    // 0.52 lies between the first letter at 0.50 and the second at 0.55. Leftovers of the old
    // typing would show up here as well.
    game.Advance(0.52);
    EXPECT_EQ(text.text(), "x");
    typed.StartNewText("", 0.0f);
    game.Advance(1.0);
    EXPECT_EQ(text.text(), "");
    // Code that waits for the end of the typing must not start it with an empty text, or it waits
    // forever.
    EXPECT_FALSE(typed.IsFinished());
}

TEST_F(TypedTextTest, FadedTextHidesOnFrame135) {
    auto& rt = MakeRect("Faded", {300, 40});
    auto& faded = rt.gameObject().AddComponent<FadedText>();
    const engine::Color first = faded.color();
    faded.setColor({1, 0, 0, 1});
    faded.setText("Saved");
    int frames = 0;
    // The limit of 400 frames ends the loop even if the text never hides. The expected 135 frames
    // are 2.25 seconds at 60 per second.
    while (rt.gameObject().activeSelf() && frames < 400) {
        game.Step(1, 1.0f / 60.0f);
        ++frames;
    }
    EXPECT_EQ(frames, 135);
    EXPECT_FLOAT_EQ(faded.color().a, 0.0f);

    faded.setText("Saved");  // the same text: still hidden, colour not restored
    EXPECT_FLOAT_EQ(faded.color().a, 0.0f);
    faded.setText("Saved again");
    EXPECT_TRUE(rt.gameObject().activeSelf());
    // Back to the colour it had before the first change.
    EXPECT_FLOAT_EQ(faded.color().a, first.a);
    EXPECT_FLOAT_EQ(faded.color().r, first.r);
}

}  // namespace
