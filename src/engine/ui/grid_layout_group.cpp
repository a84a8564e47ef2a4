/*
 * Reports how much room a grid of equal cells needs and then places the children in it. The column
 * count for the width comes from the child count and the constraint alone, while the row count for
 * the height may depend on the width the group has by then, so the horizontal steps must come
 * before the vertical ones. Cells are sized in the horizontal pass and positioned on both axes in
 * the vertical one.
 */
#include "engine/ui/grid_layout_group.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine::ui {

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    int count = int(rectChildren().size());
    int n = std::max(constraintCount, 1);
    int minColumns = 0, preferredColumns = 0;
    if (constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = n;
    } else if (constraint == Constraint::FixedRowCount) {
        // The small subtraction keeps rounding from lifting an exact quotient to the next integer.
        // Seven children in 3 rows give 2.33, so 3 columns; six give 2.
        minColumns = preferredColumns = int(std::ceil(float(count) / float(n) - 0.001f));
    } else {
        minColumns = 1;
        // Flexible grids prefer a nearly square shape: 10 children have a root of 3.16, so 4
        // columns.
        preferredColumns = int(std::ceil(std::sqrt(float(count))));
    }
    float pad = float(padding.horizontal());
    // Every column brings one spacing and the surplus one is taken off: 3 columns of 100 with
    // spacing 10 need 330 - 10 = 320, plus padding.
    SetLayoutInputForAxis(pad + (cellSize.x + spacing.x) * float(minColumns) - spacing.x,
                          pad + (cellSize.x + spacing.x) * float(preferredColumns) - spacing.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    int count = int(rectChildren().size());
    int n = std::max(constraintCount, 1);
    int minRows = 0;
    if (constraint == Constraint::FixedColumnCount) {
        minRows = int(std::ceil(float(count) / float(n) - 0.001f));
    } else if (constraint == Constraint::FixedRowCount) {
        minRows = n;
    } else {
        float width = rectTransform().rect().width;
        // One spacing is added to the width because the last column has none after it: 320 wide
        // with cells of 100 and spacing 10 gives 330 / 110 = 3 columns, where 320 / 110 would give
        // 2.
        int cellCountX =
            cellSize.x + spacing.x <= 0
                ? std::max(count, 1)
                : std::max(1, int(std::floor((width - float(padding.horizontal()) + spacing.x + 0.001f) /
                                             (cellSize.x + spacing.x))));
        minRows = int(std::ceil(float(count) / float(cellCountX)));
    }
    float space = float(padding.vertical()) + (cellSize.y + spacing.y) * float(minRows) - spacing.y;
    SetLayoutInputForAxis(space, space, -1, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const auto children = rectChildren();
    int count = int(children.size());
    if (axis == 0) {
        // Cells are placed from the top-left of the group.
        for (RectTransform* c : children) {
            c->setAnchors(Vector2(0, 1), Vector2(0, 1));
            c->setSizeDelta(cellSize);
        }
        // Positions wait for the vertical pass, since a flexible grid needs the final width and
        // height to know its columns and rows.
        return;
    }
    if (count == 0) return;
    Vector2 size = rectTransform().rect().size();
    int n = std::max(constraintCount, 1);
    int cellCountX = 1, cellCountY = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cellCountX = n;
        if (count > cellCountX) cellCountY = count / cellCountX + (count % cellCountX > 0 ? 1 : 0);
    } else if (constraint == Constraint::FixedRowCount) {
        cellCountY = n;
        if (count > cellCountY) cellCountX = count / cellCountY + (count % cellCountY > 0 ? 1 : 0);
    } else {
        cellCountX =
            cellSize.x + spacing.x <= 0
                ? INT_MAX
                : std::max(1, int(std::floor((size.x - float(padding.horizontal()) + spacing.x + 0.001f) /
                                             (cellSize.x + spacing.x))));
        cellCountY =
            cellSize.y + spacing.y <= 0
                ? INT_MAX
                : std::max(1, int(std::floor((size.y - float(padding.vertical()) + spacing.y + 0.001f) /
                                             (cellSize.y + spacing.y))));
    }
    // The order of the Corner values matters: the remainder selects right and the quotient selects
    // lower, so LowerLeft (2) gives 0 and 1.
    int cornerX = int(startCorner) % 2;
    int cornerY = int(startCorner) / 2;
    int cellsPerMainAxis, actualX, actualY;
    if (startAxis == Axis::Horizontal) {
        cellsPerMainAxis = cellCountX;
        // Only cells in use count towards the aligned block: 2 children in a grid 5 columns wide
        // are aligned as 2 columns. This also brings an INT_MAX cell count down to the number of
        // children.
        actualX = std::clamp(cellCountX, 1, count);
        actualY = std::clamp(cellCountY, 1, int(std::ceil(float(count) / float(cellsPerMainAxis))));
    } else {
        cellsPerMainAxis = cellCountY;
        actualY = std::clamp(cellCountY, 1, count);
        actualX = std::clamp(cellCountX, 1, int(std::ceil(float(count) / float(cellsPerMainAxis))));
    }
    Vector2 required(float(actualX) * cellSize.x + float(actualX - 1) * spacing.x,
                     float(actualY) * cellSize.y + float(actualY - 1) * spacing.y);
    Vector2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
    for (int i = 0; i < count; ++i) {
        int x, y;
        if (startAxis == Axis::Horizontal) {
            x = i % cellsPerMainAxis;
            y = i / cellsPerMainAxis;
        } else {
            x = i / cellsPerMainAxis;
            y = i % cellsPerMainAxis;
        }
        // Starting from the right or the bottom mirrors the index inside the used block: with 3
        // columns, index 0 lands in column 2.
        if (cornerX == 1) x = actualX - 1 - x;
        if (cornerY == 1) y = actualY - 1 - y;
        SetChildAlongAxis(*children[size_t(i)], 0, start.x + (cellSize.x + spacing.x) * float(x), cellSize.x);
        SetChildAlongAxis(*children[size_t(i)], 1, start.y + (cellSize.y + spacing.y) * float(y), cellSize.y);
    }
}

}  // namespace engine::ui
