/*
 * Writes minimum and preferred sizes to the layout elements of the direct children, passing over
 * children without one. It remembers the fractions and the screen height it last worked with and
 * returns early when they are unchanged.
 */
#include "base/ui/layout/auto_children_layout_element.h"

#include <exception>

#include "base/shell/input/camera_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/ui/layout_element.h"

void AutoChildrenLayoutElement::UpdateSizes() {
    int screenHeight = CameraManager::screenHeight();
    if (heightFrac == lastHeightFrac && widthFrac == lastWidthFrac && screenHeight == lastScreenHeight)
        return;
    lastHeightFrac = heightFrac;
    lastWidthFrac = widthFrac;
    lastScreenHeight = screenHeight;
    try {
        engine::Transform& own = transform();
        for (int i = 0; i < own.childCount(); ++i) {
            auto* element = own.GetChild(i)->gameObject().GetComponent<engine::ui::LayoutElement>();
            if (!element) continue;
            if (heightFrac >= 0) {
                element->setMinHeight(heightFrac * float(screenHeight));
                element->setPreferredHeight(heightFrac * float(screenHeight));
            }
            if (widthFrac >= 0) {
                // Widths are fractions of the height too: 0.25 on a screen 1000 high gives 250.
                element->setMinWidth(widthFrac * float(screenHeight));
                element->setPreferredWidth(widthFrac * float(screenHeight));
            }
        }
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Error in AuthoChildrenLayoutElement.UpdateSizes: ") + e.what());
        // Forgets the remembered inputs, as no real screen has height -1, so the next call tries
        // again instead of returning early.
        lastHeightFrac = lastWidthFrac = -1.0f;
        lastScreenHeight = -1;
    }
}
