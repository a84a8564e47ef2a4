/*
 * Multiplies both fractions by the screen height, so 0.25 gives 270 on a screen 1080 high.
 */
#include "base/ui/layout/auto_delta_size.h"

#include "base/shell/input/camera_manager.h"
#include "engine/core/game_object.h"

void AutoDeltaSize::UpdateSize() {
    if (!rectTransform) rectTransform = &engine::ui::RectTransform::Of(gameObject());
    float h = float(CameraManager::screenHeight());
    rectTransform->setSizeDelta({sizeDeltaFrac.x * h, sizeDeltaFrac.y * h});
}
