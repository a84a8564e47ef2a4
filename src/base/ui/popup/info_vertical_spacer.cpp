/*
 * Reserves height, and no width, through the object's layout element.
 */
#include "base/ui/popup/info_vertical_spacer.h"

#include "base/shell/input/camera_manager.h"

void InfoVerticalSpacer::DoLayout() {
    // A fraction of 0 still counts as set; only a negative one selects the exact height.
    float h = heightFrac_ >= 0.0f ? heightFrac_ * float(CameraManager::screenHeight()) : exactHeight_;
    if (auto* le = gameObject().GetComponent<engine::ui::LayoutElement>()) {
        le->setMinWidth(0);
        le->setPreferredWidth(0);
        le->setMinHeight(h);
        le->setPreferredHeight(h);
    }
}
