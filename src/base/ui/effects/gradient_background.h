#pragma once
// Colours the four corners of its quad mesh once, when it starts.

#include <memory>

#include "engine/core/component.h"
#include "engine/render/color.h"
#include "engine/render/mesh.h"

class GradientBackground : public engine::Component {
public:
    engine::Color topLeftColor{51 / 255.0f, 236 / 255.0f, 205 / 255.0f, 1.0f};
    engine::Color topRightColor{51 / 255.0f, 236 / 255.0f, 205 / 255.0f, 1.0f};
    engine::Color bottomLeftColor{138 / 255.0f, 159 / 255.0f, 233 / 255.0f, 1.0f};
    engine::Color bottomRightColor{138 / 255.0f, 159 / 255.0f, 233 / 255.0f, 1.0f};

    void Start() override;
};
