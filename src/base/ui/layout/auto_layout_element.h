#pragma once
// Sets its own layout element's minimum and preferred sizes from fractions of the screen height
// (widths included), so one template lays out alike on every screen.

#include "engine/core/component.h"

class AutoLayoutElement : public engine::Component {
public:
    float heightFrac = -1.0f;  // negative: leave the dimension alone
    float widthFrac = -1.0f;
    int lastScreenHeight = -1;
    float lastHeightFrac = -1.0f;
    float lastWidthFrac = -1.0f;

    void UpdateSizes();

    void Awake() override { UpdateSizes(); }
    void Start() override { UpdateSizes(); }
};
