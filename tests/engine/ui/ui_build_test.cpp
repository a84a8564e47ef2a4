// The building shorthands, each in a small layout on an 800 x 600 canvas with its exact rectangle.

#include "engine/ui/ui_build.h"

#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform_utility.h"
#include "ui_test_fixture.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Rect;
using engine::ui::RectTransform;
namespace ui = engine::ui;

// Expected rectangles read as x, y, width, height in screen pixels, with y growing upwards from
// the bottom edge of the 800 x 600 screen.
class UiBuildTest : public ui_test::UiTest {
protected:
    static Rect OnScreen(GameObject& object) {
        return ui::RectTransformUtility::ScreenRect(RectTransform::Of(object));
    }
    GameObject& Canvas() {
        // One frame is stepped before the test adds children, so they are placed under a canvas
        // that has already been through the frame loop.
        auto& canvas = MakeCanvas();
        game.Step();
        return canvas;
    }
    // A child of preferred size `width` x `height`.
    static GameObject& Sized(GameObject& parent, float width, float height) {
        // Equal anchors and no offsets leave the child with an empty rectangle, so the size seen
        // later can only come from the stack reading the LayoutElement.
        auto& child = ui::Child(parent, "Item", {0, 0}, {0, 0});
        auto& e = child.AddComponent<ui::LayoutElement>();
        e.setPreferredWidth(width);
        e.setPreferredHeight(height);
        return child;
    }
};

TEST_F(UiBuildTest, ChildIsPlacedByAnchorsAndOffsets) {
    auto& canvas = Canvas();
    // Anchors span 200..600 x 300..600; the offsets take 10 and 20 from the lower-left corner,
    // 30 and 40 from the upper-right one.
    auto& box = ui::Child(canvas, "Box", {0.25f, 0.5f}, {0.75f, 1.0f}, {10, 20}, {-30, -40});

    EXPECT_EQ(box.name(), "Box");
    EXPECT_EQ(box.transform().parent(), &canvas.transform());
    // Left 200 + 10 = 210 and right 600 - 30 = 570 give the width 360; bottom 300 + 20 = 320 and
    // top 600 - 40 = 560 give the height 240.
    EXPECT_EQ(OnScreen(box), Rect(210, 320, 360, 240));
}

TEST_F(UiBuildTest, ChildWithoutOffsetsCoversItsAnchors) {
    auto& canvas = Canvas();
    auto& box = ui::Child(canvas, "Box", {0.1f, 0.25f}, {0.6f, 0.5f});
    // Anchors alone: x from 0.1 * 800 = 80 to 0.6 * 800 = 480, y from 0.25 * 600 = 150 to 300.
    EXPECT_EQ(OnScreen(box), Rect(80, 150, 400, 150));
}

TEST_F(UiBuildTest, PlaceMovesAnExistingObject) {
    auto& canvas = Canvas();
    auto& box = MakeRect("Box", canvas, {40, 40}, {10, 10});
    // Place overrides the centre anchors, position and size that MakeRect set. The new anchors
    // span 0..400 x 0..300, and the 5 pixel offset trims the left and bottom edges only.
    ui::Place(box, {0, 0}, {0.5f, 0.5f}, {5, 5}, {0, 0});
    EXPECT_EQ(OnScreen(box), Rect(5, 5, 395, 295));
}

TEST_F(UiBuildTest, FillChildCoversTheParentInsideItsInset) {
    auto& canvas = Canvas();
    // The box is the right half of the lower half, 400..800 x 0..300, so a child measured against
    // the canvas instead of its parent would show up at once.
    auto& box = ui::Child(canvas, "Box", {0.5f, 0}, {1, 0.5f});
    auto& inner = ui::FillChild(box, "Inner", 12);
    auto& whole = ui::FillChild(box, "Whole");

    // The inset comes off both sides of each axis: 400 - 24 = 376 and 300 - 24 = 276.
    EXPECT_EQ(OnScreen(inner), Rect(412, 12, 376, 276));
    EXPECT_EQ(OnScreen(whole), Rect(400, 0, 400, 300));
}

TEST_F(UiBuildTest, FillStretchesAnExistingObject) {
    auto& canvas = Canvas();
    auto& box = MakeRect("Box", canvas, {100, 0}, {50, 50});
    ui::Fill(box, 1);
    // Nothing of the old 50 x 50 size or the position 100 right of centre remains: one pixel is
    // left free at each edge.
    EXPECT_EQ(OnScreen(box), Rect(1, 1, 798, 598));
}

TEST_F(UiBuildTest, LabelTakesItsTextAndStyle) {
    auto& canvas = Canvas();
    auto& line = ui::Child(canvas, "Line", {0, 0.9f}, {1, 1});
    const Color ink{0.2f, 0.3f, 0.4f, 1};
    auto& label = ui::AddLabel(line, "Hello amoeba",
                               {.size = 30,
                                .color = ink,
                                .alignment = ui::TextAnchor::MiddleLeft,
                                .fontStyle = engine::FontStyle::Bold});

    EXPECT_EQ(label.text(), "Hello amoeba");
    EXPECT_EQ(label.fontSize, 30);
    EXPECT_EQ(label.color(), ink);
    EXPECT_EQ(label.alignment, ui::TextAnchor::MiddleLeft);
    EXPECT_EQ(label.fontStyle, engine::FontStyle::Bold);
    // The label must not catch pointers, or it would take taps meant for what lies behind it.
    EXPECT_FALSE(label.raycastTarget);
    EXPECT_EQ(OnScreen(line), Rect(0, 540, 800, 60));
}

TEST_F(UiBuildTest, LabelDefaultsAreCentredAndPassPointersThrough) {
    auto& canvas = Canvas();
    auto& label = ui::AddLabel(ui::FillChild(canvas, "Line"), "Hi");
    EXPECT_EQ(label.alignment, ui::TextAnchor::MiddleCenter);
    EXPECT_FALSE(label.raycastTarget);
}

TEST_F(UiBuildTest, ButtonCarriesItsCaptionOverItsWholeRectangle) {
    auto& canvas = Canvas();
    auto& object = ui::Child(canvas, "Play", {0.25f, 0}, {0.75f, 0.1f});
    // The image is added before AddButton, so it is already there to be taken as the button's
    // target graphic, which is checked by address below.
    auto& image = object.AddComponent<ui::Image>();
    auto& button = ui::AddButton(object, "Play", {.size = 28, .color = Color::white()});
    int clicks = 0;
    button.onClick.AddListener([&clicks] { ++clicks; });

    // The caption sits on a child found by the name "Label", not on the button's own object.
    engine::Transform* labelObject = object.transform().Find("Label");
    ASSERT_NE(labelObject, nullptr);
    auto* caption = labelObject->gameObject().GetComponent<ui::Text>();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), "Play");
    EXPECT_EQ(caption->fontSize, 28);
    EXPECT_EQ(button.targetGraphic.get(), &image);
    EXPECT_EQ(OnScreen(object), Rect(200, 0, 400, 60));
    EXPECT_EQ(OnScreen(labelObject->gameObject()), Rect(200, 0, 400, 60));

    // A tap on the caption reaches the button behind it.
    Tap({400, 30});
    // The tap at 400, 30 is the centre of the 200..600 x 0..60 rectangle, where caption and button
    // overlap; press and release together count as one click.
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiBuildTest, VerticalStackKeepsPreferredHeightsAndFillsTheWidth) {
    auto& canvas = Canvas();
    auto& column = ui::Child(canvas, "Column", {0, 0}, {0.5f, 0.5f});  // 400 x 300
    ui::AddVerticalStack(column, {.spacing = 10, .padding = {4, 6, 8, 0}});
    auto& first = Sized(column, 50, 40);
    auto& second = Sized(column, 50, 60);
    // The rebuild runs at once, so the rectangles can be read without stepping a frame.
    ui::LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform::Of(column));

    // From the top (y 300) down: 8 padding, 40, 10 spacing, 60; 4 in from the left, 6 from the right.
    EXPECT_EQ(OnScreen(first), Rect(4, 252, 390, 40));
    // The first item ends at 300 - 8 - 40 = 252, the second at 252 - 10 - 60 = 182. The preferred
    // width 50 gives way to 400 - 4 - 6 = 390.
    EXPECT_EQ(OnScreen(second), Rect(4, 182, 390, 60));
}

TEST_F(UiBuildTest, HorizontalStackCanShareTheSpareRoom) {
    auto& canvas = Canvas();
    auto& row = ui::Child(canvas, "Row", {0, 0.9f}, {0.5f, 1});  // 400 x 60 at y 540
    ui::AddHorizontalStack(row, {.spacing = 20, .expandAlong = true});
    auto& left = Sized(row, 100, 30);
    auto& right = Sized(row, 60, 30);
    ui::LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform::Of(row));

    // 400 - 160 - 20 leaves 220, 110 more each; both fill the row's height.
    EXPECT_EQ(OnScreen(left), Rect(0, 540, 210, 60));
    // It starts after the left item and the spacing, 210 + 20 = 230, and its 60 + 110 = 170 end
    // exactly at the row's edge, 400.
    EXPECT_EQ(OnScreen(right), Rect(230, 540, 170, 60));
}

TEST_F(UiBuildTest, HorizontalStackWithoutExpansionKeepsPreferredWidths) {
    auto& canvas = Canvas();
    auto& row = ui::Child(canvas, "Row", {0, 0.9f}, {0.5f, 1});
    // With expandAlong left at its default the spare width is not shared out, and expandAcross =
    // false keeps the items from stretching to the row's height of 60.
    ui::AddHorizontalStack(row, {.spacing = 20, .expandAcross = false});
    auto& left = Sized(row, 100, 30);
    auto& right = Sized(row, 60, 30);
    ui::LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform::Of(row));

    EXPECT_EQ(OnScreen(left), Rect(0, 570, 100, 30));
    // Items pack from the left, 100 + 20 = 120, and hang from the top, 600 - 30 = 570; the room
    // from x 180 to 400 stays empty.
    EXPECT_EQ(OnScreen(right), Rect(120, 570, 60, 30));
}

}  // namespace
