#pragma once
// The material that shows a CornerGradientAnimator's four corner colours: each colour property
// ("_ColorBottomLeft", "_ColorTopLeft", "_ColorTopRight", "_ColorBottomRight") is blended
// bilinearly across the surface towards its corner, by the mesh's first uv set.

#include <memory>

#include "engine/render/material.h"

class CornerGradientMaterial {
public:
    CornerGradientMaterial() = delete;
    static constexpr const char* shaderName = "Zindelo/CornerGradient";

    // Registers the shader once and makes a new material on it.
    static std::shared_ptr<engine::Material> Create();
};
