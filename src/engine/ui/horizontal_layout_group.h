/*
 * Lays children out in a row by passing isVertical as false to the shared row-or-column code,
 * which then adds sizes up along axis 0 and takes the largest along axis 1.
 */
#pragma once
// Children side by side, left to right.

#include "engine/ui/horizontal_or_vertical_layout_group.h"

namespace engine::ui {

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override {
        LayoutGroup::CalculateLayoutInputHorizontal();
        CalcAlongAxis(0, false);
    }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, false); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
};

}  // namespace engine::ui
