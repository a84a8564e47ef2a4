#pragma once
// Sizes its own rectangle to the minimum or preferred size of its content (text, a layout
// group), along either axis.

#include "engine/core/component.h"
#include "engine/ui/layout_interfaces.h"

namespace engine::ui {

class ContentSizeFitter final : public Component, public ILayoutSelfController, public ILayoutSettings {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }
    bool LayoutSettingsChanged() override {
        int now = int(horizontalFit) * 4 + int(verticalFit);
        if (now == laidOut_) return false;
        laidOut_ = now;
        return true;
    }

private:
    void Fit(int axis);
    int laidOut_ = -1;  // the fit modes at the last look
};

}  // namespace engine::ui
