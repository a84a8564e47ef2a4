#pragma once
// Like AutoLayoutElement, for the layout element of every direct child.

#include "engine/core/component.h"

class AutoChildrenLayoutElement : public engine::Component {
public:
    float heightFrac = -1.0f;
    float widthFrac = -1.0f;
    int lastScreenHeight = -1;
    float lastHeightFrac = -1.0f;
    float lastWidthFrac = -1.0f;

    void UpdateSizes();

    void Start() override { UpdateSizes(); }
};
