/*
 * Fixes the shared axis helper calls to a vertical stack: the horizontal passes hand over axis 0,
 * the vertical passes axis 1, and the second argument is true in all four.
 */
#pragma once
// Children one below the other, top to bottom.

#include "engine/ui/horizontal_or_vertical_layout_group.h"

namespace engine::ui {

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override {
        LayoutGroup::CalculateLayoutInputHorizontal();
        CalcAlongAxis(0, true);
    }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, true); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
};

}  // namespace engine::ui
