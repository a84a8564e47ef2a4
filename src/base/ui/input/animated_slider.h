#pragma once
// A slider that runs smoothly towards a target value in game time, tints itself from a start
// colour to an end colour as it fills and labels itself with the percentage. The running value
// is kept unrounded between frames; only what is shown is rounded down to hundredths, so the
// speed is the same at any frame rate.

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/render/color.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

class AnimatedSlider : public engine::ui::Slider {
public:
    static constexpr float progressSpeed = 0.9090909f;  // of the full range per second

    engine::Color minColor{1, 1, 0, 1};
    engine::Color maxColor{0, 1, 0, 1};
    engine::RoutineHandle animateCoroutine;
    bool obtainedProgressText = false;

    float targetValue() const { return _targetValue; }
    void setTargetValue(float value) {
        _targetValue = value;
        StartAnimateCoroutine();
    }

    engine::ui::Text* progressText();
    void setProgressText(engine::ui::Text* text) {
        progressText_ = text;
        obtainedProgressText = true;
    }

    void StartAnimateCoroutine();
    void StopAnimateCoroutine();
    // Shows a value at once: rounded down to hundredths and kept within 0 to 1.
    void SetProgress(float progress);

    void Start() override;

    float _targetValue = 0.0f;

private:
    engine::Routine Animate();

    engine::Ref<engine::ui::Text> progressText_;
    float progress_ = 0.0f;  // the unrounded running value
};
