#pragma once
// Keeps its rectangle at a width-to-height ratio: one side follows the other, or the rectangle
// fits inside or covers its parent.

#include "engine/core/component.h"
#include "engine/ui/layout_interfaces.h"

namespace engine::ui {

class RatioFitter final : public Component, public ILayoutSelfController, public ILayoutSettings {
public:
    enum class FitMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };
    FitMode fitMode = FitMode::None;
    float ratio = 1.0f;

    void SetLayoutHorizontal() override { UpdateRect(); }
    void SetLayoutVertical() override { UpdateRect(); }
    void UpdateRect();
    bool LayoutSettingsChanged() override {
        if (seen_ && fitMode == seenMode_ && ratio == seenRatio_) return false;
        seen_ = true;
        seenMode_ = fitMode;
        seenRatio_ = ratio;
        return true;
    }

private:
    bool seen_ = false;  // the settings at the last look
    FitMode seenMode_ = FitMode::None;
    float seenRatio_ = 0.0f;
};

}  // namespace engine::ui
