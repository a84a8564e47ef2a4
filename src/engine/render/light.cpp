/*
 * Keeps a light registered with the render module while it is enabled.
 */
#include "engine/render/light.h"

#include "engine/render/render_module.h"

namespace engine {

void Light::OnEnable() {
    RenderModule::Get().Register(*this);
}

void Light::OnDisable() {
    RenderModule::Get().Unregister(*this);
}

}  // namespace engine
