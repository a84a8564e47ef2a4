#pragma once
// Keeps its rectangle at a width-to-height ratio: one side follows the other, or the rectangle
// fits inside or covers its parent.

#include "engine/core/component.h"
#include "engine/ui/layout_interfaces.h"

namespace engine::ui {

class AspectRatioFitter final : public Component, public ILayoutSelfController {
public:
    enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };
    AspectMode aspectMode = AspectMode::None;
    float aspectRatio = 1.0f;

    void SetLayoutHorizontal() override { UpdateRect(); }
    void SetLayoutVertical() override { UpdateRect(); }
    void UpdateRect();
};

}  // namespace engine::ui
