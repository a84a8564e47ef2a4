/*
 * Checks how the UI layout components size and place rectangles. Group builds a parent whose
 * children carry preferred sizes, a test adds the component under test and sets its properties,
 * and ForceRebuildLayoutImmediate on the parent applies the result at once. The properties have to
 * be set before that call, because the expectations are read straight after it. FromTopLeft turns
 * the outcome into coordinates with y running down, while RectTransform has y running up. One test
 * leaves the rebuild to game.Step instead, and two tables run the same body over several modes.
 */
#include <gtest/gtest.h>

#include "engine/ui/content_size_fitter.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/ratio_fitter.h"
#include "engine/ui/text.h"
#include "engine/ui/vertical_layout_group.h"
#include "ui_test_fixture.h"

namespace {

using engine::GameObject;
using engine::Rect;
using engine::Vector2;
using engine::ui::LayoutElement;
using engine::ui::LayoutRebuilder;
using engine::ui::RectTransform;

class LayoutTest : public ui_test::UiTest {
protected:
    // A 300 x 200 group centred on the canvas, with `n` children of preferred size `pref`.
    GameObject& Group(int n, Vector2 pref = {50, 40}) {
        auto& canvas = MakeCanvas();
        auto& group = MakeRect("Group", canvas, {0, 0}, {300, 200});
        for (int i = 0; i < n; ++i) {
            // Children start at 10 x 10, a size no test here expects, so a child that measures 50
            // x 40 got that from the layout and not from its creation.
            auto& child = MakeRect("Child", group, {0, 0}, {10, 10});
            auto& e = child.AddComponent<LayoutElement>();
            e.setPreferredWidth(pref.x);
            e.setPreferredHeight(pref.y);
        }
        return group;
    }
    // A child's rectangle in the group's space, measured from its top-left corner (y down).
    static Rect FromTopLeft(GameObject& group, int index) {
        auto& g = RectTransform::Of(group);
        auto* child = group.transform().GetChild(index);
        auto& c = RectTransform::Of(child->gameObject());
        // localPosition is where the child's pivot sits in the group's space, and rect() is
        // measured from the pivot, so the two must be added to find an edge.
        engine::Vector3 p = child->localPosition();
        Rect r = c.rect();
        Rect gr = g.rect();
        // With centre pivots, a 50 x 40 child at (-115, 75) in a 300 x 200 group gives x = -115 -
        // 25 + 150 = 10 and y = 100 - (75 + 20) = 5. The y term takes the child's top edge away
        // from the group's top edge, which is what flips the axis.
        return {p.x + r.x - gr.x, gr.yMax() - (p.y + r.yMax()), r.width, r.height};
    }
};

TEST_F(LayoutTest, HorizontalGroupPlacesChildrenWithPaddingAndSpacing) {
    auto& group = Group(3);
    auto& h = group.AddComponent<engine::ui::HorizontalLayoutGroup>();
    // Four different values, so that mixed-up sides show: the first is the left inset and the
    // third the top one, and they reappear as the first child's x of 10 and y of 5.
    h.padding = {10, 20, 5, 15};
    h.spacing = 8;
    // With expansion off in both directions the children keep their preferred 50 x 40; the next
    // test shows what happens when it is left on.
    h.childForceExpandWidth = false;
    h.childForceExpandHeight = false;
    LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform::Of(group));
    EXPECT_EQ(FromTopLeft(group, 0), Rect(10, 5, 50, 40));
    // Each child starts one width and one spacing after the last: 10 + 50 + 8 = 68, then 68 + 50 +
    // 8 = 126.
    EXPECT_EQ(FromTopLeft(group, 1), Rect(68, 5, 50, 40));
    EXPECT_EQ(FromTopLeft(group, 2), Rect(126, 5, 50, 40));
}

TEST_F(LayoutTest, ForcedExpansionSharesTheSpareRoom) {
    auto& group = Group(2);
    auto& h = group.AddComponent<engine::ui::HorizontalLayoutGroup>();
    // Neither childForceExpand flag is set here, so this test also depends on both being on by
    // default.
    h.spacing = 10;
    LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform::Of(group));
    // 300 wide: two 50s plus 10 spacing leave 190, 95 each; heights fill the group.
    EXPECT_EQ(FromTopLeft(group, 0), Rect(0, 0, 145, 200));
    // The second child starts at 145 + 10 = 155 and ends at 300, the group's right edge, so no
    // room is lost.
    EXPECT_EQ(FromTopLeft(group, 1), Rect(155, 0, 145, 200));
}

TEST_F(LayoutTest, VerticalGroupAlignsTheColumn) {
    auto& group = Group(2);
    auto& v = group.AddComponent<engine::ui::VerticalLayoutGroup>();
    v.padding = {4, 4, 6, 6};
    v.spacing = 5;
    v.childForceExpandWidth = false;
    v.childForceExpandHeight = false;
    // The alignment moves the column as one block, and only the padding on the right and bottom
    // counts: x = 300 - 4 - 50 = 246.
    v.childAlignment = engine::ui::TextAnchor::LowerRight;
    LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform::Of(group));
    // The column is 85 high: it ends 6 above the bottom, so it starts at 200 - 6 - 85.
    EXPECT_EQ(FromTopLeft(group, 0), Rect(246, 109, 50, 40));
    // 109 + 40 + 5 = 154, and the child ends at 194, which leaves the bottom padding of 6.
    EXPECT_EQ(FromTopLeft(group, 1), Rect(246, 154, 50, 40));
}

// One row of the grid table. The fourth child is the telling one: with a count of 3 it is the
// first to start a new row or column, so its cell depends on the corner, the axis and the
// constraint together.
struct GridCase {
    const char* name;
    engine::ui::GridLayoutGroup::Corner corner;
    engine::ui::GridLayoutGroup::Axis axis;
    engine::ui::GridLayoutGroup::Constraint constraint;
    Rect fourth;  // the fourth child's cell, from the group's top-left
};

class GridTable : public LayoutTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GridTable, CellsFollowCornerAxisAndConstraint) {
    const GridCase& c = GetParam();
    auto& group = Group(5);
    auto& grid = group.AddComponent<engine::ui::GridLayoutGroup>();
    // The cell differs from the children's preferred 50 x 40 in width, so the size check below
    // shows that the grid uses its own cell size and ignores theirs.
    grid.cellSize = {60, 40};
    grid.spacing = {10, 5};
    grid.padding = {5, 5, 5, 5};
    grid.startCorner = c.corner;
    grid.startAxis = c.axis;
    grid.constraint = c.constraint;
    // Set for each case, yet the Flexible one still puts the fourth child in the first row, at x =
    // 5 + 3 x 70 = 215: there the count has no effect.
    grid.constraintCount = 3;
    LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform::Of(group));
    EXPECT_EQ(FromTopLeft(group, 0).size(), Vector2(60, 40));
    EXPECT_EQ(FromTopLeft(group, 3), c.fourth);
}

using G = engine::ui::GridLayoutGroup;
// A step is 70 across and 45 down. Three columns wrap the fourth child to y = 5 + 45 = 50; three
// rows filled downwards wrap it to x = 5 + 70 = 75. From the lower right, the first three children
// fill the bottom row, so the fourth takes the rightmost cell of the row above: x = 5 + 2 x 70 =
// 145, y = 5.
INSTANTIATE_TEST_SUITE_P(Cases, GridTable,
                         ::testing::Values(
                             // Flexible: 4 columns fit in 300 (5 + 4 x 70 - 10 = 275).
                             GridCase{"FlexibleRows",
                                      G::Corner::UpperLeft,
                                      G::Axis::Horizontal,
                                      G::Constraint::Flexible,
                                      {215, 5, 60, 40}},
                             GridCase{"ThreeColumns",
                                      G::Corner::UpperLeft,
                                      G::Axis::Horizontal,
                                      G::Constraint::FixedColumnCount,
                                      {5, 50, 60, 40}},
                             GridCase{"ThreeRowsDownFirst",
                                      G::Corner::UpperLeft,
                                      G::Axis::Vertical,
                                      G::Constraint::FixedRowCount,
                                      {75, 5, 60, 40}},
                             GridCase{"FromLowerRight",
                                      G::Corner::LowerRight,
                                      G::Axis::Horizontal,
                                      G::Constraint::FixedColumnCount,
                                      {145, 5, 60, 40}}),
                         [](const ::testing::TestParamInfo<GridCase>& p) {
                             // The name becomes part of the test's name, so it must be unique in
                             // the table and hold only letters, digits and underscores.
                             return std::string(p.param.name);
                         });

TEST_F(LayoutTest, ContentSizeFitterTakesThePreferredSizeOfItsGroup) {
    auto& group = Group(3);
    auto& v = group.AddComponent<engine::ui::VerticalLayoutGroup>();
    v.padding = {2, 2, 3, 3};
    v.spacing = 4;
    // The fitter sits on the same object as the group, so it reads the preferred size the group
    // works out from its children and then resizes the group itself.
    auto& fitter = group.AddComponent<engine::ui::ContentSizeFitter>();
    fitter.horizontalFit = engine::ui::ContentSizeFitter::FitMode::PreferredSize;
    fitter.verticalFit = engine::ui::ContentSizeFitter::FitMode::PreferredSize;
    LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform::Of(group));
    // The width is the widest child plus the side padding, 50 + 2 + 2 = 54; the height is 134.
    // Both are below the starting 300 x 200, so the fitter shrinks as well as grows.
    EXPECT_EQ(RectTransform::Of(group).rect().size(), Vector2(54, 3 * 40 + 2 * 4 + 6));
}

// The ratio is width divided by height, and size is what the box should measure after the rebuild.
struct AspectCase {
    engine::ui::RatioFitter::FitMode mode;
    float ratio;
    Vector2 size;
};

class AspectTable : public LayoutTest, public ::testing::WithParamInterface<AspectCase> {};

// The group is 300 x 200; the fitted box starts at 100 x 50.
TEST_P(AspectTable, FitterKeepsTheRatio) {
    auto& group = Group(0);
    auto& box = MakeRect("Box", group, {0, 0}, {100, 50});
    auto& fitter = box.AddComponent<engine::ui::RatioFitter>();
    fitter.fitMode = GetParam().mode;
    fitter.ratio = GetParam().ratio;
    // The rebuild starts at the parent, which has no layout component of its own, and still has to
    // reach the fitter on the child.
    LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform::Of(group));
    EXPECT_EQ(RectTransform::Of(box).rect().size(), GetParam().size);
}

using Mode = engine::ui::RatioFitter::FitMode;
// At ratio 1, FitInParent takes the largest square inside 300 x 200, which is 200, while
// EnvelopeParent takes the smallest one that covers it, 300. At ratio 3 the width is the limit:
// 300 / 3 = 100 high. None leaves 100 x 50 alone, although a ratio is set.
INSTANTIATE_TEST_SUITE_P(Cases, AspectTable,
                         ::testing::Values(AspectCase{Mode::WidthControlsHeight, 2.0f, {100, 50}},
                                           AspectCase{Mode::WidthControlsHeight, 0.5f, {100, 200}},
                                           AspectCase{Mode::HeightControlsWidth, 4.0f, {200, 50}},
                                           AspectCase{Mode::FitInParent, 1.0f, {200, 200}},
                                           AspectCase{Mode::FitInParent, 3.0f, {300, 100}},
                                           AspectCase{Mode::EnvelopeParent, 1.0f, {300, 300}},
                                           AspectCase{Mode::None, 1.0f, {100, 50}}));

TEST_F(LayoutTest, MinimumSizesHoldWhenTheGroupIsTooSmall) {
    auto& canvas = MakeCanvas();
    auto& group = MakeRect("Group", canvas, {0, 0}, {100, 50});
    auto& h = group.AddComponent<engine::ui::HorizontalLayoutGroup>();
    h.childForceExpandWidth = false;
    // The minimums add up to 80 + 20 = 100, exactly the group's width, while the preferred widths
    // add up to 200. Nothing is left over to lift either child above its minimum.
    for (float min : {80.0f, 20.0f}) {
        auto& child = MakeRect("Child", group, {0, 0}, {10, 10});
        auto& e = child.AddComponent<LayoutElement>();
        e.setMinWidth(min);
        e.setPreferredWidth(min * 2);
    }
    LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform::Of(group));
    EXPECT_EQ(FromTopLeft(group, 0).width, 80);
    EXPECT_EQ(FromTopLeft(group, 1).width, 20);
    EXPECT_EQ(FromTopLeft(group, 1).x, 80);
}

TEST_F(LayoutTest, IgnoredAndInactiveChildrenAreSkipped) {
    auto& group = Group(3);
    auto& h = group.AddComponent<engine::ui::HorizontalLayoutGroup>();
    h.childForceExpandWidth = false;
    auto* first = group.transform().GetChild(0)->gameObject().GetComponent<LayoutElement>();
    ASSERT_NE(first, nullptr);
    // One child drops out by its own flag and the next by being inactive, so both ways of being
    // skipped are covered.
    first->setIgnoreLayout(true);
    group.transform().GetChild(1)->gameObject().SetActive(false);
    LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform::Of(group));
    // If either skipped child still held its place, the third would start at 50 or further right.
    EXPECT_EQ(FromTopLeft(group, 2).x, 0);
}

TEST_F(LayoutTest, LayoutRunsEveryFrameBeforeDrawing) {
    auto& group = Group(2);
    auto& h = group.AddComponent<engine::ui::HorizontalLayoutGroup>();
    h.childForceExpandWidth = false;
    // No rebuild is requested in this test: Step alone has to apply the layout.
    game.Step();
    EXPECT_EQ(FromTopLeft(group, 1).x, 50);
    auto* first = group.transform().GetChild(0)->gameObject().GetComponent<LayoutElement>();
    ASSERT_NE(first, nullptr);
    // The first frame has already laid the group out, so the second Step must notice a changed
    // preferred width and move the neighbour from 50 to 70.
    first->setPreferredWidth(70);
    game.Step();
    EXPECT_EQ(FromTopLeft(group, 1).x, 70);
}

TEST_F(LayoutTest, TextSizesItsFitterAroundTheWords) {
    auto& canvas = MakeCanvas();
    auto& label = MakeRect("Label", canvas, {0, 0}, {80, 10});
    auto& text = label.AddComponent<engine::ui::Text>();
    text.setFontMetrics(metrics);
    text.fontSize = 20;
    text.setText("abcd efgh");
    auto& fitter = label.AddComponent<engine::ui::ContentSizeFitter>();
    // Only the height is fitted. The width stays at 80, and that is the width the text wraps to.
    fitter.verticalFit = engine::ui::ContentSizeFitter::FitMode::PreferredSize;
    LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform::Of(label));
    // 9 characters of 10 pixels do not fit in 80: two lines of 20.
    EXPECT_EQ(RectTransform::Of(label).rect().height, 40);
    // The preferred width is that of the text on a single line, 9 x 10, and does not depend on the
    // 80 the label really has.
    EXPECT_EQ(text.preferredWidth(), 90);
}

}  // namespace
