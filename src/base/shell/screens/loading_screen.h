#pragma once
// The full-screen overlay with a progress bar, shown while the managers load (and by the opening
// scene). The bar is a slider from 0 to 1; ProgressPercent reads and writes it in percent.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine::ui {
class Slider;
}

class LoadingScreen : public engine::Component {
public:
    static constexpr const char* TemplateName = "LoadingScreen";

    engine::Ref<engine::ui::Slider> progressSlider;

    float ProgressPercent() const;
    void SetProgressPercent(float percent);
    void ShowProgressSlider(bool show);

    // Registers the template TemplateName: a dark full-screen panel with the bar across its middle.
    static void RegisterTemplate();
};
