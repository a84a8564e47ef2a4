// The rate-app prompt as a returning player meets it: on the third day with a start it stands
// over the home screen, its message and its three buttons drawn whole inside its frame, and "No
// Thanks" ends it for good.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activities/online/account_manager.h"
#include "base/shell/screens/dialog_box.h"
#include "engine/core/date_time.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform_utility.h"
#include "game_run/game_run.h"
#include "game_run/visibility.h"
#include "online_play.h"

namespace {

using namespace online_play;
using engine::DateTime;

constexpr const char* rateAppText =
    "If you enjoy playing Zindelo please take a few seconds to rate it. Thanks for your support!";

// The part of `inner` on the view that lies outside `outer`, in pixels of width plus height.
::testing::AssertionResult Inside(const engine::ui::RectTransform& inner,
                                  const engine::ui::RectTransform& outer) {
    const engine::Rect a = engine::ui::RectTransformUtility::ScreenRect(inner);
    const engine::Rect b = engine::ui::RectTransformUtility::ScreenRect(outer);
    // Each side may overshoot by half a pixel, to absorb rounding: with an outer rectangle from
    // 100 to 300, an inner one from 99.5 to 300.5 still passes. A failure reports both rectangles.
    const bool inside = a.x >= b.x - 0.5f && a.y >= b.y - 0.5f && a.x + a.width <= b.x + b.width + 0.5f &&
                        a.y + a.height <= b.y + b.height + 0.5f;
    if (inside) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << inner.gameObject().name() << " at (" << a.x << ", " << a.y << ") " << a.width << "x" << a.height
           << " is not inside " << outer.gameObject().name() << " at (" << b.x << ", " << b.y << ") "
           << b.width << "x" << b.height;
}

// Starts the game at the same hour on 2, 3 and 4 March over one save. The second day must show no
// prompt, and the third day's run stays open for the prompt to be examined and dismissed.
TEST(RateAppPrompt, OnTheThirdDayItStandsWholeInItsFrameAndNoThanksEndsIt) {
    GameRun run;
    // The clock is set before each Start(), so the start itself already falls on the intended day.
    run.SetClock(DateTime(2026, 3, 2, 10, 0, 0, 0, engine::DateTimeKind::Utc));
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    run.Quit();
    for (int day = 3; day <= 4; ++day) {
        run.SetClock(DateTime(2026, 3, day, 10, 0, 0, 0, engine::DateTimeKind::Utc));
        run.Start();
        ASSERT_TRUE(run.FramesUntil([] { return ScreenInFront() != nullptr; }, 1800)) << Stack();
        // Two more seconds after the first screen appears, so that the second day's check does not
        // pass merely because it looked too early.
        run.Frames(120);
        // Only day 3 is checked and quit here; day 4 leaves the loop with the game still running.
        if (day < 4) {
            EXPECT_EQ(DialogSaying(rateAppText), nullptr) << "not before the third day";
            run.Quit();
        }
    }
    DialogBox* prompt = nullptr;
    ASSERT_TRUE(run.FramesUntil([&] { return (prompt = DialogSaying(rateAppText)) != nullptr; }, 600))
        << Stack();
    run.Frames(5);

    ASSERT_NE(prompt->frame.get(), nullptr);
    EXPECT_TRUE(game_run::Seen(prompt->frame->gameObject()));
    EXPECT_TRUE(game_run::Legible(*prompt->messageText));
    EXPECT_TRUE(Inside(engine::ui::RectTransform::Of(prompt->messageText->gameObject()), *prompt->frame));
    // The order matters, as the captions are compared as a list below: the yes button, the cancel
    // button, then the container's children. A child without a Button adds a null, which the
    // loop's first assertion catches.
    std::vector<engine::ui::Button*> buttons = {prompt->buttonYes.get(), prompt->buttonCancel.get()};
    for (int i = 0; i < prompt->buttonContainer->transform().childCount(); ++i)
        buttons.push_back(prompt->buttonContainer->transform()
                              .GetChild(i)
                              ->gameObject()
                              .GetComponent<engine::ui::Button>());
    std::vector<std::string> captions;
    engine::ui::Button* noThanks = nullptr;
    for (engine::ui::Button* button : buttons) {
        ASSERT_NE(button, nullptr);
        const std::string caption = DialogBox::LabelOf(button);
        captions.push_back(caption);
        SCOPED_TRACE(caption);
        if (caption == "No Thanks") noThanks = button;
        EXPECT_TRUE(game_run::Seen(button->gameObject()));
        EXPECT_TRUE(game_run::Legible(*button->gameObject().GetComponentInChildren<engine::ui::Text>()));
        EXPECT_TRUE(Inside(engine::ui::RectTransform::Of(button->gameObject()), *prompt->frame));
    }
    // Comparing the whole list also fails on an extra button or a changed order, not just on a
    // missing caption.
    EXPECT_EQ(captions, (std::vector<std::string>{"Rate Now", "Later", "No Thanks"}));
    ASSERT_NE(noThanks, nullptr);

    // The wait is appended to the tap's own script, so the dialog has time to close before it is
    // looked for.
    ASSERT_TRUE(run.Play(TapOn(engine::ui::RectTransform::Of(noThanks->gameObject())) + "wait 3\n"));
    EXPECT_EQ(DialogSaying(rateAppText), nullptr) << Stack();
    // A missing dialog alone would not tell a lasting refusal from a prompt merely closed, so the
    // account's flag is checked as well.
    EXPECT_TRUE(AccountManager::Manager()->DoNotAskRateApp);
}

}  // namespace
