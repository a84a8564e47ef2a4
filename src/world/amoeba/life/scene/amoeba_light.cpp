/*
 * Scales a directional light on its own object; other light types stay unchanged.
 */
#include "world/amoeba/life/scene/amoeba_light.h"

#include "engine/render/light.h"

void AmoebaLight::Awake() {
    engine::Light* light = GetComponent<engine::Light>();
    if (light && light->type == engine::LightType::Directional)
        light->intensity *= directionIntensityMultiplier;
}
