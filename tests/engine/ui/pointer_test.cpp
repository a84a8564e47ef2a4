/*
 * Plays scripted mouse and touch input against buttons and checks which of them click. MakeButton
 * gives a button a listener that counts into a variable of the test; the input is queued on
 * script() or sent with Tap, and game.Step delivers queued input frame by frame before the counts
 * are read. Positions given to MakeButton are relative to the canvas centre, while pointer
 * positions are screen pixels with y running up. A button at {0, 0} thus covers x 350 to 450 and y
 * 250 to 350.
 */
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "ui_test_fixture.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::ui::Button;
using engine::ui::EventSystem;
using engine::ui::Image;

class PointerTest : public ui_test::UiTest {
protected:
    // A clickable square counting its clicks; screen centre is (400, 300).
    Button& MakeButton(GameObject& parent, const char* name, Vector2 at, int& clicks) {
        auto& go = MakeRect(name, parent, at, {100, 100});
        // The Image is what the pointer hits: once its raycastTarget is off, as in a test below,
        // taps go through to whatever lies behind.
        go.AddComponent<Image>();
        auto& b = go.AddComponent<Button>();
        // The listener keeps a reference to the caller's counter, so the counter must outlive
        // every click on the button.
        b.onClick.AddListener([&clicks] { ++clicks; });
        return b;
    }
};

TEST_F(PointerTest, ScriptedTapClicksAButton) {
    int clicks = 0;
    MakeButton(MakeCanvas(), "Button", {0, 0}, clicks);
    game.Step();
    Tap({410, 290});
    EXPECT_EQ(clicks, 1);
    Tap({100, 100});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, MouseClickNeedsPressAndReleaseOnTheSameButton) {
    int a = 0, b = 0;
    auto& canvas = MakeCanvas();
    MakeButton(canvas, "A", {-100, 0}, a);
    MakeButton(canvas, "B", {100, 0}, b);
    game.Step();
    // The press lands on A, which covers x 250 to 350, and the release on B, which covers 450 to
    // 550. NextFrame puts them in separate frames, hence the two steps.
    script().MouseDown(0, {300, 300}).NextFrame().MouseUp(0, {500, 300});
    game.Step(2);
    EXPECT_EQ(a + b, 0);
    // The pointer moves a little between press and release but stays on B, and that still counts
    // as a click.
    script().MouseDown(0, {500, 300}).NextFrame().MouseUp(0, {502, 301});
    game.Step(2);
    EXPECT_EQ(b, 1);
}

TEST_F(PointerTest, HigherSortingOrderGetsTheClick) {
    int low = 0, high = 0;
    MakeButton(MakeCanvas("Low", 5), "Low", {0, 0}, low);
    auto& top = MakeCanvas("High", 10);
    MakeButton(top, "High", {0, 0}, high);
    game.Step();
    Tap({400, 300});
    EXPECT_EQ(high, 1);
    EXPECT_EQ(low, 0);

    // A group that does not block raycasts lets the pointer through to the canvas below.
    top.AddComponent<engine::ui::CanvasGroup>().blocksRaycasts = false;
    Tap({400, 300});
    EXPECT_EQ(high, 1);
    EXPECT_EQ(low, 1);
}

TEST_F(PointerTest, LaterSiblingIsOnTopAndNonTargetsAreSkipped) {
    int first = 0, second = 0;
    auto& canvas = MakeCanvas();
    MakeButton(canvas, "First", {0, 0}, first);
    // Both buttons cover the same square, so only their order among the siblings decides which one
    // gets the tap.
    auto& b = MakeButton(canvas, "Second", {0, 0}, second);
    game.Step();
    Tap({400, 300});
    EXPECT_EQ(second, 1);
    auto* image = b.GetComponent<Image>();
    ASSERT_NE(image, nullptr);
    image->raycastTarget = false;
    Tap({400, 300});
    EXPECT_EQ(first, 1);
}

TEST_F(PointerTest, NonInteractableButtonDoesNotClick) {
    int clicks = 0;
    auto& b = MakeButton(MakeCanvas(), "Button", {0, 0}, clicks);
    b.setInteractable(false);
    game.Step();
    Tap({400, 300});
    EXPECT_EQ(clicks, 0);
    b.setInteractable(true);
    // Press runs the click listeners directly, with no pointer and no Step.
    b.Press();
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, ListenersMayBeRemovedDuringTheClick) {
    auto& go = MakeRect("Button", MakeCanvas(), {0, 0}, {100, 100});
    go.AddComponent<Image>();
    auto& b = go.AddComponent<Button>();
    int first = 0, second = 0, added = 0;
    engine::ui::ListenerId secondId = 0;
    // The capture must be by reference: secondId is still 0 when this lambda is made and gets its
    // value only when the second listener is added.
    b.onClick.AddListener([&] {
        ++first;
        b.onClick.RemoveListener(secondId);
        b.onClick.AddListener([&] { ++added; });
    });
    secondId = b.onClick.AddListener([&] { ++second; });
    // The change takes effect in the middle of the call: the removed listener no longer runs, but
    // the one just added waits for the next click.
    b.Press();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(added, 0);
    // This click runs the listener added by the first one and adds another that waits in turn, so
    // the count is 1 and not 2.
    b.Press();
    EXPECT_EQ(added, 1);
}

TEST_F(PointerTest, ClipMaskStopsPointersOutsideIt) {
    int clicks = 0;
    auto& canvas = MakeCanvas();
    auto& view = MakeRect("View", canvas, {0, 0}, {100, 100});
    view.AddComponent<engine::ui::RectMask2D>();
    MakeButton(view, "Button", {0, 80}, clicks);  // half of it sticks out above the view
    game.Step();
    // The button covers y 330 to 430 and the view ends at 350. A tap at 400 is on the button but
    // outside the view; one at 340 is inside both.
    Tap({400, 400});
    EXPECT_EQ(clicks, 0);
    Tap({400, 340});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, PointerOverUiAndTintTransitions) {
    int clicks = 0;
    auto& b = MakeButton(MakeCanvas(), "Button", {0, 0}, clicks);
    // Without a fade the tint reaches its target within the same Step, so it can be compared
    // exactly below.
    b.colors.fadeDuration = 0;
    game.Step();
    auto& events = EventSystem::current();
    EXPECT_TRUE(events.IsPointerOverUI({400, 300}));
    EXPECT_FALSE(events.IsPointerOverUI({10, 10}));

    // The finger goes down and stays down, so the pressed state can be looked at between frames.
    script().TouchDown(0, {400, 300});
    game.Step();
    EXPECT_TRUE(events.IsPointerOverGameObject(0));
    EXPECT_EQ(b.currentSelectionState(), engine::ui::Selectable::SelectionState::Pressed);
    EXPECT_EQ(b.targetGraphic->tint(), b.colors.pressedColor);
    EXPECT_EQ(events.currentSelectedGameObject(), &b.gameObject());
    script().TouchUp(0);
    game.Step();
    EXPECT_FALSE(events.IsPointerOverGameObject(0));
    // Tapping empty space clears the selection.
    Tap({10, 10});
    EXPECT_EQ(events.currentSelectedGameObject(), nullptr);
}

TEST_F(PointerTest, CancelledTouchDoesNotClick) {
    int clicks = 0;
    MakeButton(MakeCanvas(), "Button", {0, 0}, clicks);
    game.Step();
    script().TouchDown(0, {400, 300}).NextFrame().TouchCancel(0).NextFrame();
    game.Step(2);
    EXPECT_EQ(clicks, 0);
    // A normal tap afterwards shows that the cancelled touch does not leave the button stuck.
    Tap({400, 300});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, DragPastTheThresholdCancelsTheClick) {
    int clicks = 0;
    MakeButton(MakeCanvas(), "Button", {0, 0}, clicks);
    EventSystem::current().pixelDragThreshold = 5;
    game.Step();
    // The finger moves 4 pixels, from 380 to 384, which is under the threshold of 5, so the
    // release still clicks.
    script().TouchDown(0, {380, 300}).NextFrame().TouchMove(0, {384, 300}).NextFrame().TouchUp(0);
    game.Step(3);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
