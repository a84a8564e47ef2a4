#pragma once
// Brightens the directional light that the scene's amoebas are drawn by, once, when the light's
// object is created.

#include "engine/core/component.h"

class AmoebaLight : public engine::Component {
public:
    static constexpr float directionIntensityMultiplier = 1.17f;

    void Awake() override;
};
