/*
 * Glides the progress bar towards its target each frame and shows the loader, the bar or the
 * buttons, one at a time or none.
 */
#include "base/shell/screens/progress_dialog_box.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"

void ProgressDialogBox::Awake() {
    DialogBox::Awake();
    if (auto* slider = progressSlider.get()) slider->setValue(0.0f);
    HideAll();
}

void ProgressDialogBox::Update() {
    DialogBox::Update();
    auto* slider = progressSlider.get();
    if (!slider || !slider->gameObject().activeSelf() || slider->value() == targetProgressValue) return;
    float value = slider->value();
    // Covers a share of the remaining distance: from 0 to target 1 with 0.1 s frames it reads 0.1,
    // then 0.19. The clamp stops a frame longer than 1 s from overshooting.
    value += (targetProgressValue - value) *
             std::clamp(engine::Time::deltaTime() * progressSliderSpeed, 0.0f, 1.0f);
    // The snap gives the exact equality that the early return above tests for.
    if (std::fabs(value - targetProgressValue) < snapProgressThreshold) value = targetProgressValue;
    slider->setValue(value);
}

void ProgressDialogBox::ShowUI(bool showLoader, bool showProgressSlider, bool showButtonContainer) {
    if (auto* l = loader.get()) l->gameObject().SetActive(showLoader);
    if (auto* slider = progressSlider.get()) slider->gameObject().SetActive(showProgressSlider);
    if (auto* container = buttonContainer.get()) container->gameObject().SetActive(showButtonContainer);
}
