#pragma once
// Children in a grid of equal cells, filled from a chosen corner along rows or columns, with a
// fixed number of columns or rows or as many as fit.

#include "engine/ui/layout_group.h"

namespace engine::ui {

class GridLayoutGroup final : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Vector2 cellSize{100.0f, 100.0f};
    Vector2 spacing{0.0f};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
    void SetLayoutVertical() override { SetCellsAlongAxis(1); }

protected:
    void AppendSettings(std::vector<float>& out) const override {
        out.insert(out.end(), {float(int(startCorner)), float(int(startAxis)), cellSize.x, cellSize.y,
                               spacing.x, spacing.y, float(int(constraint)), float(constraintCount)});
    }

private:
    void SetCellsAlongAxis(int axis);
};

}  // namespace engine::ui
