/*
 * Lets a physics test build a scene in a few calls, advance it by a fixed time and read back what
 * its objects were told. Ball and Ground both start from Object, which names, places and layers a
 * game object; Ball adds a collider and a rigidbody, while Ground adds a collider alone and so
 * stays static. A Recorder added to such an object tallies the physics callbacks while Steps runs
 * frames, and the test then compares its counters.
 */
#pragma once
// Shared pieces of the physics tests: a headless engine stepped one physics step per frame, and
// small builders for bodies and colliders.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine_test/headless_engine.h"

namespace physics_test {

using engine::Vector2;
using engine::Vector3;

// Steps passes this as the frame time, so Steps(50) covers one second of game time.
constexpr float kStep = 0.02f;

class PhysicsTest : public engine_test::EngineTest {
protected:
    // One frame that holds exactly one physics step.
    void Steps(int count) { game.Step(count, kStep); }

    // Depth is set to z = 0; a test that needs another depth moves the object afterwards.
    static engine::GameObject& Object(const std::string& name, Vector2 position, int layer = 0) {
        auto& go = engine::GameObject::Create(name);
        go.transform().setPosition(Vector3(position, 0.0f));
        go.setLayer(layer);
        return go;
    }

    static engine::GameObject& Ball(const std::string& name, Vector2 position, float radius = 0.5f,
                                    int layer = 0) {
        auto& go = Object(name, position, layer);
        go.AddComponent<engine::CircleCollider2D>().setRadius(radius);
        go.AddComponent<engine::Rigidbody2D>();
        return go;
    }

    static engine::GameObject& Ground(const std::string& name, Vector2 position, Vector2 size,
                                      int layer = 0) {
        auto& go = Object(name, position, layer);
        go.AddComponent<engine::BoxCollider2D>().setSize(size);
        return go;
    }
};

// Counts the notices its object receives.
class Recorder : public engine::Component {
public:
    int collisionEnter = 0, collisionStay = 0, collisionExit = 0;
    int triggerEnter = 0, triggerStay = 0, triggerExit = 0;
    int jointBreaks = 0;
    // Each enter overwrites this, so it holds the latest one and means nothing while
    // collisionEnter is 0.
    engine::Collision2D lastEnter;

    void OnCollisionEnter2D(const engine::Collision2D& c) override {
        ++collisionEnter;
        lastEnter = c;
    }
    void OnCollisionStay2D(const engine::Collision2D&) override { ++collisionStay; }
    void OnCollisionExit2D(const engine::Collision2D&) override { ++collisionExit; }
    void OnTriggerEnter2D(engine::Collider2D&) override { ++triggerEnter; }
    void OnTriggerStay2D(engine::Collider2D&) override { ++triggerStay; }
    void OnTriggerExit2D(engine::Collider2D&) override { ++triggerExit; }
    void OnJointBreak2D(engine::Joint2D&) override { ++jointBreaks; }
};

}  // namespace physics_test
