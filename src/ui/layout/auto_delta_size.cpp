/*
 * Sizes a rectangle by screen height on both axes: fractions (0.5, 0.25) at height 1080 give 540
 * by 270.
 */
#include "ui/layout/auto_delta_size.h"

#include "engine/core/game_object.h"
#include "shell/input/camera_manager.h"

void AutoDeltaSize::UpdateSize() {
    if (!rectTransform) rectTransform = &engine::ui::RectTransform::Of(gameObject());
    float h = float(CameraManager::screenHeight());
    rectTransform->setSizeDelta({sizeDeltaFrac.x * h, sizeDeltaFrac.y * h});
}
