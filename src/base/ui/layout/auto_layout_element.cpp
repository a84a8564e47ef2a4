/*
 * Turns the two fractions into minimum and preferred sizes on its own object's layout element. The
 * last fractions and screen height are kept, so the second call at start costs nothing when they
 * are unchanged.
 */
#include "base/ui/layout/auto_layout_element.h"

#include "base/shell/input/camera_manager.h"
#include "engine/core/game_object.h"
#include "engine/ui/layout_element.h"

void AutoLayoutElement::UpdateSizes() {
    int screenHeight = CameraManager::screenHeight();
    if (heightFrac == lastHeightFrac && widthFrac == lastWidthFrac && screenHeight == lastScreenHeight)
        return;
    lastHeightFrac = heightFrac;
    lastWidthFrac = widthFrac;
    lastScreenHeight = screenHeight;
    auto* element = gameObject().GetComponent<engine::ui::LayoutElement>();
    if (!element) return;
    if (heightFrac >= 0) {
        element->setMinHeight(heightFrac * float(screenHeight));
        element->setPreferredHeight(heightFrac * float(screenHeight));
    }
    if (widthFrac >= 0) {
        // At screen height 1000, a width fraction of 0.3 gives 300.
        element->setMinWidth(widthFrac * float(screenHeight));
        element->setPreferredWidth(widthFrac * float(screenHeight));
    }
}
