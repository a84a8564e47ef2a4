#pragma once
// Keeps its rectangle at a width-to-height ratio: one side follows the other, or the rectangle
// fits inside or covers its parent.

#include "engine/core/component.h"
#include "engine/ui/layout_interfaces.h"

namespace engine::ui {

class RatioFitter final : public Component, public ILayoutSelfController {
public:
    enum class FitMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };
    FitMode fitMode = FitMode::None;
    float ratio = 1.0f;

    void SetLayoutHorizontal() override { UpdateRect(); }
    void SetLayoutVertical() override { UpdateRect(); }
    void UpdateRect();
};

}  // namespace engine::ui
