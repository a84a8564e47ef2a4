#pragma once
// A light in the world. Materials are unlit unless their shader asks for the frame's light: the
// render module hands the first switched-on directional light to every shader that declares
// `zd_LightDirection` (the way the light travels, world space) and `zd_LightColor` (colour times
// intensity; w is 1 while a directional light is on, 0 without one).

#include "engine/core/component.h"
#include "engine/render/color.h"

namespace engine {

enum class LightType { Spot, Directional, Point };

class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1.0f;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
