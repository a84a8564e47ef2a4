#pragma once
// Sizes its own rectangle to the minimum or preferred size of its content (text, a layout
// group), along either axis.

#include "engine/core/component.h"
#include "engine/ui/layout_interfaces.h"

namespace engine::ui {

class ContentSizeFitter final : public Component, public ILayoutSelfController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }

private:
    void Fit(int axis);
};

}  // namespace engine::ui
