#pragma once
// Sets how far a finger must move before the UI treats a touch as a drag, in inches, so that it
// feels the same on every screen density.

#include "engine/core/component.h"

class EventSystemInitializer : public engine::Component {
public:
    float pixelDragThresholdInches = 0.035f;
    int minPixelDragThreshold = 5;  // never below this many pixels

    // max(minimum, inches x dpi rounded to the nearest whole pixel, halves to even).
    int DragThresholdForDpi(float dpi) const;

    void Awake() override;
};
