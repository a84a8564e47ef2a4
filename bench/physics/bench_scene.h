#pragma once
// The physics benchmark's scene, made twice: through the engine's components and directly on
// Box2D with the same bodies, shapes, joints and step settings, so that the engine's step can be
// timed against the plain library's. One copy is a walled box with three soft rings (ten spheres
// on distance joints, sprung to an inner anchor) and thirty loose boxes and circles; copies stand
// side by side and do not touch.

#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"

namespace physics_bench {

constexpr float kStep = 0.02f;

// The engine's scene; Positions() lists the bodies in the order they were made.
class EngineScene {
public:
    explicit EngineScene(int copies);
    ~EngineScene();
    void Step();
    std::vector<engine::Vector2> Positions() const;

private:
    std::unique_ptr<engine::Engine> engine_;
    std::vector<engine::Ref<engine::Rigidbody2D>> bodies_;
};

// The same scene on a plain b2World: the calls the engine makes, in the order it makes them.
class RawScene {
public:
    explicit RawScene(int copies);
    void Step();
    std::vector<engine::Vector2> Positions() const;
    b2World& world() { return world_; }

private:
    b2World world_;
    b2Body* ground_ = nullptr;
    std::vector<b2Body*> bodies_;  // in the engine scene's order
};

}  // namespace physics_bench
