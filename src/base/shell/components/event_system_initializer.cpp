#include "base/shell/components/event_system_initializer.h"

#include <algorithm>
#include <cmath>

#include "engine/input/screen.h"
#include "engine/ui/event_system.h"

int EventSystemInitializer::DragThresholdForDpi(float dpi) const {
    // nearbyint follows the default rounding mode, which sends halves to the even neighbour.
    int pixels = static_cast<int>(std::nearbyint(pixelDragThresholdInches * dpi));
    return std::max(minPixelDragThreshold, pixels);
}

void EventSystemInitializer::Awake() {
    engine::ui::EventSystem::current().pixelDragThreshold = DragThresholdForDpi(engine::Screen::dpi());
}
