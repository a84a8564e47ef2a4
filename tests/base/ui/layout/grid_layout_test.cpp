/*
 * Checks the arithmetic that divides a rectangle into grid cells and centres rows or grids inside
 * a scroll view. Each test builds its own hierarchy, calls the layout directly and reads the
 * resulting cell sizes, spacing and padding. Expected numbers follow from the view's size, the
 * item count and the spacing, so changing one of them in a test means working out the rest again.
 */
#include <gtest/gtest.h>

#include "../ui_scene.h"
#include "base/ui/layout/grid_layout_sizer.h"
#include "base/ui/layout/scroll_rect_center_layout.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/scroll_rect.h"

namespace {

namespace ui = engine::ui;

class GridLayoutTest : public ui_scene::UiScene {
protected:
    engine::Vector2 ScreenSize() const override { return {800, 1000}; }

    // A scroll view of `size` whose content holds `items` children.
    ScrollRectCenterLayout& MakeView(engine::Vector2 size, bool grid, int items, float itemWidth) {
        auto& view = MakeRect("View", size);
        auto& scroll = view.gameObject().AddComponent<ui::ScrollRect>();
        auto& content = MakeRect("Content", size, &view.gameObject());
        // The kind of layout group on the content decides which of the two arrangements, grid or
        // row, the centring layout applies.
        if (grid)
            content.gameObject().AddComponent<ui::GridLayoutGroup>();
        else
            content.gameObject().AddComponent<ui::HorizontalLayoutGroup>().spacing = 10;
        for (int i = 0; i < items; ++i) {
            auto& item = MakeRect("Item", {50, 50}, &content.gameObject());
            // A width of 0 leaves the items without a layout element; the grid tests use this, as
            // their cells do not depend on item widths.
            if (itemWidth > 0)
                item.gameObject().AddComponent<ui::LayoutElement>().setPreferredWidth(itemWidth);
        }
        scroll.content = &content;
        // Added last, when the scroll rect already has its content and children.
        return view.gameObject().AddComponent<ScrollRectCenterLayout>();
    }
};

TEST_F(GridLayoutTest, SizerDividesIntoEqualCells) {
    auto& rt = MakeRect("Grid", {320, 210});
    auto& grid = rt.gameObject().AddComponent<ui::GridLayoutGroup>();
    auto& sizer = rt.gameObject().AddComponent<GridLayoutSizer>();
    sizer.columns = 3;
    sizer.rows = 2;
    // Across, (320 − 2 × 10) / 3 = 100; down, (210 − 10) / 2 = 100. There is one spacing fewer
    // than there are cells.
    sizer.DoLayout();
    EXPECT_FLOAT_EQ(grid.spacing.x, 10);
    EXPECT_FLOAT_EQ(grid.spacing.y, 10);
    EXPECT_FLOAT_EQ(grid.cellSize.x, 100);
    EXPECT_FLOAT_EQ(grid.cellSize.y, 100);
}

TEST_F(GridLayoutTest, SizerWithoutColumnsLogsOnceAndChangesNothing) {
    auto& rt = MakeRect("Grid", {320, 210});
    auto& grid = rt.gameObject().AddComponent<ui::GridLayoutGroup>();
    auto& sizer = rt.gameObject().AddComponent<GridLayoutSizer>();
    sizer.columns = 0;
    // Messages from building the scene are dropped, so the count below covers the two layouts
    // alone.
    errors.clear();
    sizer.DoLayout();
    sizer.DoLayout();
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(grid.cellSize, engine::Vector2(100, 100));
}

TEST_F(GridLayoutTest, RowIsCentredWhenNarrowerThanTheView) {
    struct Case {
        float width;
        int padding;
    };
    // Three items of 100 and two spacings of 10 take 320. In 500 that leaves 180, or 90 a side; in
    // 300 the rest would be −20, and the padding stops at 0.
    for (const Case& c : {Case{500, 90}, Case{300, 0}}) {
        auto& layout = MakeView({c.width, 200}, false, 3, 100);
        layout.DoLayout();
        auto* row = layout.scrollRect()->content->gameObject().GetComponent<ui::HorizontalLayoutGroup>();
        EXPECT_EQ(row->padding.left, c.padding);
        EXPECT_EQ(row->padding.right, c.padding);
        auto* first = layout.scrollRect()
                          ->content->transform()
                          .GetChild(0)
                          ->gameObject()
                          .GetComponent<ui::LayoutElement>();
        // Items are also stretched to the full height of the view.
        EXPECT_FLOAT_EQ(first->preferredHeight(), 200);
    }
}

TEST_F(GridLayoutTest, RowItemWithoutLayoutElementCountsOnlyForTheSpacing) {
    // The third child has no preferred width to add, but it does add a gap: (500 − 220) / 2 = 140.
    auto& layout = MakeView({500, 200}, false, 2, 100);
    MakeRect("Bare", {50, 50}, &layout.scrollRect()->content->gameObject());
    layout.DoLayout();
    // 200 wide + 2 spacings of 10.
    EXPECT_EQ(
        layout.scrollRect()->content->gameObject().GetComponent<ui::HorizontalLayoutGroup>()->padding.left,
        140);
}

TEST_F(GridLayoutTest, GridBecomesTwoColumnsCentredVertically) {
    auto& layout = MakeView({1000, 2000}, true, 5, 0);
    layout.DoLayout();
    auto* grid = layout.scrollRect()->content->gameObject().GetComponent<ui::GridLayoutGroup>();
    // Spacing is a twentieth of the width. Two columns with three gaps give (1000 − 150) / 2 =
    // 425, and the cell height is 1.2 times that, 510. Five items need three rows: 3 × 510 + 2 ×
    // 50 = 1630, leaving 370, or 185 above and below.
    EXPECT_FLOAT_EQ(grid->spacing.x, 50);
    EXPECT_FLOAT_EQ(grid->cellSize.x, 425);
    EXPECT_FLOAT_EQ(grid->cellSize.y, 510);
    EXPECT_EQ(grid->padding.top, 185);
    EXPECT_EQ(grid->padding.bottom, 185);
    EXPECT_EQ(grid->padding.left, 50);
    EXPECT_EQ(grid->padding.right, 50);
}

TEST_F(GridLayoutTest, EmptyGridIsPaddedByHalfOfHeightPlusSpacing) {
    auto& layout = MakeView({1000, 2000}, true, 0, 0);
    // No rows means −1 gaps in the formula, so the content height is −50 and the padding (2000 +
    // 50) / 2 = 1025.
    layout.DoLayout();
    EXPECT_EQ(layout.scrollRect()->content->gameObject().GetComponent<ui::GridLayoutGroup>()->padding.top,
              1025);
}

}  // namespace
