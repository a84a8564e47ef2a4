/*
 * Forwards stepping and the step count to the world state; the destructor is defined here because
 * unique_ptr needs the complete WorldState type to delete it.
 */
#include "engine/physics/physics_module.h"

#include "engine/physics/world_state.h"

namespace engine {

PhysicsModule::PhysicsModule() : world_(std::make_unique<detail::WorldState>()) {}
PhysicsModule::~PhysicsModule() = default;

void PhysicsModule::FixedStep(float dt) {
    world_->Step(dt);
}

long long PhysicsModule::stepCount() const {
    return world_->stepCount();
}

detail::WorldState& PhysicsModule::Current() {
    return Engine::Instance().RequireModule<PhysicsModule>().world();
}

}  // namespace engine
