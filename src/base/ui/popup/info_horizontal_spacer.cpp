/*
 * Turns a fraction of the screen width, or the exact width when the fraction is negative, into
 * fixed room without height.
 */
#include "base/ui/popup/info_horizontal_spacer.h"

#include "base/shell/input/camera_manager.h"

void InfoHorizontalSpacer::DoLayout() {
    float w = widthFrac_ >= 0.0f ? widthFrac_ * float(CameraManager::screenWidth()) : exactWidth_;
    if (auto* le = gameObject().GetComponent<engine::ui::LayoutElement>()) {
        le->setMinWidth(w);
        le->setPreferredWidth(w);
        le->setMinHeight(0);
        le->setPreferredHeight(0);
    }
}
