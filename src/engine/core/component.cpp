/*
 * Carries out the parts of a component that lean on its owner object: look-ups go through owner_,
 * switching goes through SceneGraph, and routines are handed to the engine's scheduler under this
 * component.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene_graph.h"
#include "engine/core/transform.h"

namespace engine {

Component::Component() = default;

// A copy starts its own life: it keeps the enabled flag, nothing of the original's steps.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() = default;

Transform& Component::transform() const {
    return owner_->transform();
}
const std::string& Component::name() const {
    return owner_->name();
}

// Tells whether OnEnable has run without a later OnDisable, so it can differ from enabled().
bool Component::isActiveAndEnabled() const {
    return enabledCalled_;
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is kept even for an inactive object; the scene graph is told only when the switch
    // takes effect now.
    if (!owner_ || !owner_->activeInHierarchy() || destroyed_) return;
    if (enabled)
        SceneGraph::EnableComponent(*this);
    else
        SceneGraph::DisableComponent(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!owner_ || !owner_->activeInHierarchy() || destroyed_) {
        Log::Error("A routine could not be started because the object '" + name() + "' is inactive");
        return {};
    }
    return Engine::Instance().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    // Instance() is reached only while an engine exists, and a handle with id 0 is ignored.
    if (handle.id && Engine::HasInstance()) Engine::Instance().routines().Stop(handle.id);
}

void Component::StopAllRoutines() {
    if (Engine::HasInstance()) Engine::Instance().routines().StopAllOf(*this);
}

}  // namespace engine
