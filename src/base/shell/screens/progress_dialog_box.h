#pragma once
// A dialog with a progress bar or a busy indicator (or extra buttons) below its message. The bar
// glides towards its target value and snaps to it once close.

#include "base/shell/screens/dialog_box.h"
#include "engine/ui/slider.h"

class ProgressDialogBox : public DialogBox {
public:
    static constexpr float progressSliderSpeed = 1.0f;
    static constexpr float snapProgressThreshold = 0.01f;

    ProgressDialogBox() = default;
    ProgressDialogBox(const ProgressDialogBox&) = default;

    float targetProgressValue = 0.0f;
    engine::Ref<engine::ui::Slider> progressSlider;
    engine::Ref<engine::ui::RectTransform> loader;

    void ShowLoader() { ShowUI(true, false, false); }
    void ShowProgressBar() { ShowUI(false, true, false); }
    void ShowButtons() { ShowUI(false, false, true); }
    void HideAll() { ShowUI(false, false, false); }
    void AnimateProgressValue(float targetValue) { targetProgressValue = targetValue; }

    void Awake() override;
    void Update() override;

private:
    void ShowUI(bool showLoader, bool showProgressSlider, bool showButtonContainer);
};
