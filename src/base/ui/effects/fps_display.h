#pragma once
// Draws the smoothed frame time and rate in the top-left corner while time runs.

#include <string>

#include "engine/core/component.h"
#include "engine/render/color.h"

class FPSDisplay : public engine::Component {
public:
    engine::Color textColor{0.0f, 0.0f, 0.5f, 1.0f};
    float deltaTime = 0.0f;

    // "{0:0.0} ms ({1:0.} fps)" of the smoothed frame time.
    std::string Label() const;
    int FontSize() const;

    void Update() override;
    void LateUpdate() override;
};
