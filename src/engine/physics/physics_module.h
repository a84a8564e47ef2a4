#pragma once
// The engine module that owns the 2D physics world and steps it in the engine's physics step,
// after the components' FixedUpdate: syncs moved objects into the world, steps it, writes the
// bodies' places back to their objects, breaks overloaded joints and then delivers the contact,
// trigger and joint-break notices. Components reach it through RequireModule.

#include <memory>

#include "engine/core/engine.h"

namespace engine {

namespace detail {
class WorldState;
}

class PhysicsModule final : public EngineModule {
public:
    PhysicsModule();
    ~PhysicsModule() override;

    int Order() const override { return 0; }
    void FixedStep(float dt) override;

    // Number of steps taken, for tests and tools.
    long long stepCount() const;

    detail::WorldState& world() { return *world_; }
    static detail::WorldState& Current();

private:
    std::unique_ptr<detail::WorldState> world_;
};

}  // namespace engine
