/*
 * Drives the slider from a routine that moves progress_ towards _targetValue and shows each step
 * through SetProgress. Start runs the base slider's start first, then begins the routine.
 */
#include "base/ui/input/animated_slider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace ui = engine::ui;

ui::Text* AnimatedSlider::progressText() {
    // The flag is set even when no label is found, so the child search runs at most once.
    if (!obtainedProgressText) {
        obtainedProgressText = true;
        progressText_ = gameObject().GetComponentInChildren<ui::Text>(true);
    }
    return progressText_.get();
}

void AnimatedSlider::Start() {
    ui::Slider::Start();
    StartAnimateCoroutine();
}

void AnimatedSlider::StartAnimateCoroutine() {
    // Returning during a run keeps progress_ from being reset to the rounded slider value.
    if (animateCoroutine.IsRunning()) return;
    progress_ = value();
    SetProgress(progress_);
    // On an inactive object the current value is shown, but no routine starts.
    if (!gameObject().activeInHierarchy()) return;
    animateCoroutine = StartRoutine(Animate());
}

void AnimatedSlider::StopAnimateCoroutine() {
    if (animateCoroutine) StopRoutine(animateCoroutine);
    animateCoroutine = {};
}

void AnimatedSlider::SetProgress(float progress) {
    // 0.456 is shown as 0.45 and labelled "45%".
    float shown = std::clamp(std::floor(progress * 100.0f) / 100.0f, 0.0f, 1.0f);
    setValue(shown);
    engine::Color c(
        minColor.r + (maxColor.r - minColor.r) * shown, minColor.g + (maxColor.g - minColor.g) * shown,
        minColor.b + (maxColor.b - minColor.b) * shown, minColor.a + (maxColor.a - minColor.a) * shown);
    colors.normalColor = c;
    colors.disabledColor = c;
    // New state colours show on the target graphic at once, as a change of the block does.
    RefreshColors();
    if (ui::Text* label = progressText())
        label->setText(std::to_string(int(std::lround(shown * 100.0f))) + "%");
}

engine::Routine AnimatedSlider::Animate() {
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    while (true) {
        // At this speed the full range takes about 1.1 s.
        float step = engine::Time::deltaTime() * progressSpeed;
        bool reached = false;
        if (progress_ < _targetValue) {
            progress_ += step;
            // A step past the target is cut back to it, so the value cannot swing around it.
            if (progress_ > _targetValue) progress_ = _targetValue, reached = true;
        } else {
            progress_ -= step;
            if (progress_ < _targetValue) progress_ = _targetValue, reached = true;
        }
        if (progress_ == _targetValue) reached = true;
        SetProgress(progress_);
        co_await engine::NextFrame();
        if (reached) break;
    }
    // Clears the handle of the finished routine.
    animateCoroutine = {};
}
