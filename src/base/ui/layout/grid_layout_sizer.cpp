/*
 * Computes the cell size and spacing of a grid from its element's size, the column and row counts
 * and the screen height. DoLayout runs after each size change, and the grid and rectangle are
 * looked up on first use unless a setter has supplied them.
 */
#include "base/ui/layout/grid_layout_sizer.h"

#include <cmath>
#include <string>

#include "base/shell/input/camera_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace ui = engine::ui;

ui::GridLayoutGroup* GridLayoutSizer::gridLayout() {
    if (!gridLayout_) gridLayout_ = gameObject().GetComponent<ui::GridLayoutGroup>();
    return gridLayout_.get();
}

ui::RectTransform* GridLayoutSizer::rectTransform() {
    if (!rectTransform_) rectTransform_ = &ui::RectTransform::Of(gameObject());
    return rectTransform_.get();
}

void GridLayoutSizer::DoLayout() {
    // Fewer than one column or row would divide by zero and hand the grid an infinite cell.
    if (columns < 1 || rows < 1) {
        if (!loggedBadCount_) {
            // Size changes can come often, so the bad count is reported once.
            loggedBadCount_ = true;
            engine::Log::Error("GridLayoutSizer on " + name() + " needs at least one column and row, has " +
                               std::to_string(columns) + " x " + std::to_string(rows));
        }
        return;
    }
    ui::GridLayoutGroup* grid = gridLayout();
    ui::RectTransform* rt = rectTransform();
    if (!grid || !rt) return;
    float screenHeight = float(CameraManager::screenHeight());
    float spacingX = screenHeight * xSpacingFrac, spacingY = screenHeight * ySpacingFrac;
    float W = rt->rect().width, H = rt->rect().height;
    // Three columns in width 320 with spacing 10 give (320 - 20) / 3 = 100. Rounding down keeps
    // the cells and their gaps within the element.
    float cellWidth = std::floor((W - spacingX * float(columns - 1)) / float(columns));
    float cellHeight = std::floor((H - spacingY * float(rows - 1)) / float(rows));
    grid->cellSize = {cellWidth, cellHeight};
    grid->spacing = {spacingX, spacingY};
}
