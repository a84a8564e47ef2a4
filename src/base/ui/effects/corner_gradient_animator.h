#pragma once
// Lets the four corner colours of a material drift between colours drawn from a palette, each
// corner towards its own target at its own speed, in game time. The material is the corner
// gradient (CornerGradientMaterial) or any with the four colour properties.

#include <string>
#include <vector>

#include "base/geometry/float_range.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/color.h"
#include "engine/render/material_property_block.h"
#include "engine/render/renderer.h"

class CornerGradientAnimator : public engine::Component {
public:
    struct CornerColor {
        engine::Color currentColor;
        engine::Color targetColor;
        float colorRemain = 0.0f;
        float colorSpeed = 0.0f;
        std::string name;
        CornerGradientAnimator* animator = nullptr;

        void NewTarget();
        void Update(float frameTime);
    };

    std::string ColorBottomLeft = "_ColorBottomLeft";
    std::string ColorTopLeft = "_ColorTopLeft";
    std::string ColorTopRight = "_ColorTopRight";
    std::string ColorBottomRight = "_ColorBottomRight";
    std::vector<engine::Color> cornerColors;
    Range::FloatRange colorAlphaRange{1.0f, 1.0f};
    Range::FloatRange colorDurationRange{2.0f, 5.0f};
    Range::FloatRange colorSpeedRange{0.05f, 0.25f};

    std::vector<CornerColor> corners;
    engine::MaterialPropertyBlock propertyBlock;
    engine::Ref<engine::Renderer> renderer;

    // A palette entry drawn from all but the last (the last only when it is the only one), with
    // an alpha from the alpha range. An empty palette logs once and gives transparent black.
    engine::Color RandomColor();
    std::string PropertyName(int index) const;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    bool loggedEmptyPalette_ = false;
};
