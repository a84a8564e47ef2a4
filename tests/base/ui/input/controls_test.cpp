/*
 * Drives a button and a slider through simulated touches and frames, and checks what the player
 * would get: clicks, long presses, the shown value, its label and its colour. The fixture builds
 * each control with its parts wired, counts the button's events and keeps pointers to the label
 * and fill of the slider made last. Time moves only when a test steps or advances the game, so
 * frame counts and hold times are exact.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "../ui_scene.h"
#include "base/ui/input/animated_slider.h"
#include "base/ui/input/extended_button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace {

namespace ui = engine::ui;

class ControlsTest : public ui_scene::UiScene {
protected:
    engine::Vector2 ScreenSize() const override { return {800, 600}; }

    ExtendedButton& MakeButton() {
        auto& rt = MakeRect("Button", {200, 100});
        auto& image = rt.gameObject().AddComponent<ui::Image>();
        auto& button = rt.gameObject().AddComponent<ExtendedButton>();
        button.targetGraphic = &image;
        button.onClick.AddListener([this] { ++clicks; });
        button.onLongPress.AddListener([this] { ++longPresses; });
        game.Step();
        return button;
    }

    // Holds a finger on the centre of the screen for `seconds`, then lifts it.
    void Press(double seconds) {
        // The first step already uses one frame of the hold, so the advance is shortened by 1/60
        // s. The two frames after the lift let the release be handled before the counters are
        // read.
        script().TouchDown(0, {400, 300});
        game.Step();
        game.Advance(seconds - 1.0 / 60.0);
        script().TouchUp(0);
        game.Step(2);
    }

    AnimatedSlider& MakeSlider(float value) {
        auto& rt = MakeRect("Slider", {300, 40});
        // The object stays inactive while its children and value are set, so the slider first
        // becomes active with its label, fill and starting value in place.
        rt.gameObject().SetActive(false);
        auto& slider = rt.gameObject().AddComponent<AnimatedSlider>();
        auto& labelRT = MakeRect("Label", {100, 40}, &rt.gameObject());
        label = &labelRT.gameObject().AddComponent<ui::Text>();
        auto& fillRT = MakeRect("Fill", {300, 40}, &rt.gameObject());
        fill = &fillRT.gameObject().AddComponent<ui::Image>();
        slider.targetGraphic = fill;
        // Without interaction the slider shows its disabled colour, so the tint read from the fill
        // later depends on that entry of the colour block.
        slider.setInteractable(false);
        slider.setValue(value);
        rt.gameObject().SetActive(true);
        return slider;
    }

    int clicks = 0, longPresses = 0;
    ui::Text* label = nullptr;
    ui::Image* fill = nullptr;
};

TEST_F(ControlsTest, ShortPressClicksAndLongPressDoesNot) {
    MakeButton();
    Press(0.5);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(longPresses, 0);
    Press(1.1);
    EXPECT_EQ(longPresses, 1);
    EXPECT_EQ(clicks, 1);  // the release after a long press gives no click
    Press(0.3);
    EXPECT_EQ(clicks, 2);  // the next short press clicks again
}

TEST_F(ControlsTest, SliderRunsToItsTargetAtSixtyFramesPerSecond) {
    AnimatedSlider& slider = MakeSlider(0.5f);
    slider.setTargetValue(0.8f);
    EXPECT_FLOAT_EQ(slider.value(), 0.5f);
    std::vector<float> shown;
    // The run of 0.3 at 1/66 per frame needs about 20 frames after the wait, so 40 are enough to
    // see it finish.
    for (int i = 0; i < 40; ++i) {
        game.Step(1, 1.0f / 60.0f);
        shown.push_back(slider.value());
    }
    EXPECT_FLOAT_EQ(shown[0], 0.5f);      // the routine waits two frames
    EXPECT_NEAR(shown[1], 0.51f, 1e-6f);  // 0.5 + 1 / 66
    EXPECT_NEAR(shown[2], 0.53f, 1e-6f);  // 0.5 + 2 / 66: the unrounded progress carries on
    EXPECT_NEAR(slider.value(), 0.8f, 1e-6f);
    EXPECT_FALSE(slider.animateCoroutine.IsRunning());
    EXPECT_EQ(label->text(), "80%");
    engine::Color expected(1 - 0.8f, 1, 0, 1);
    EXPECT_NEAR(slider.colors.normalColor.r, expected.r, 1e-5f);
    EXPECT_NEAR(slider.colors.disabledColor.g, 1.0f, 1e-5f);
    // The slider's target graphic shows the colour: 0.8 of the way from yellow to green.
    const engine::Color tint = fill->tint();
    EXPECT_NEAR(tint.r, 0.2f, 1e-5f);
    EXPECT_NEAR(tint.g, 1.0f, 1e-5f);
    EXPECT_NEAR(tint.b, 0.0f, 1e-5f);
}

TEST_F(ControlsTest, SliderShowsTheTargetRoundedDownToHundredths) {
    AnimatedSlider& slider = MakeSlider(0.5f);
    game.Step();
    // The target 0.555 ends at 0.55, not 0.56. The run takes about 0.06 s, well inside the second
    // that follows.
    slider.setTargetValue(0.555f);
    game.Advance(1.0);
    EXPECT_NEAR(slider.value(), 0.55f, 1e-6f);
    EXPECT_FALSE(slider.animateCoroutine.IsRunning());
}

TEST_F(ControlsTest, SliderRisesAtHighFrameRates) {
    // At 240 frames per second one frame adds 1/264, about 0.004, which is less than a hundredth.
    // If the rounded value were carried on instead of the exact progress, the slider would never
    // leave 0.5.
    for (float fps : {144.0f, 240.0f}) {
        AnimatedSlider& slider = MakeSlider(0.5f);
        game.Step();
        slider.setTargetValue(0.8f);
        int frames = 0;
        // The cap turns a slider that never arrives into a failed check instead of an endless
        // loop.
        while (slider.animateCoroutine.IsRunning() && frames < 2000) {
            game.Step(1, 1.0f / fps);
            ++frames;
        }
        EXPECT_NEAR(slider.value(), 0.8f, 1e-6f) << fps;
        // 0.3 at 1 / 1.1 per second takes 0.33 s.
        EXPECT_LT(frames, int(0.4f * fps)) << fps;
    }
}

// With no distance to cover the routine must still end, and rounding down must not turn 0.4 into
// 0.39.
TEST_F(ControlsTest, ATargetAtTheValueEndsAtOnce) {
    AnimatedSlider& slider = MakeSlider(0.4f);
    game.Step();
    slider.setTargetValue(0.4f);
    game.Step(4);
    EXPECT_FALSE(slider.animateCoroutine.IsRunning());
    EXPECT_NEAR(slider.value(), 0.4f, 1e-6f);
}

}  // namespace
