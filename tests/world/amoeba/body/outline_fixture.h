#pragma once
// Loose outline wrappers for the ring and mesh tests: a wrapper on an object of its own (not part
// of an amoeba, so untextured) and circle colliders placed in the world.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/circle_collider2d.h"
#include "engine_test/headless_engine.h"
#include "world/amoeba/body/amoeba_mesh_wrapper.h"
#include "world/amoeba/body/microbe_wrappers.h"

namespace outline_test {

struct Circle {
    float x, y, r;
};

class OutlineTest : public ::testing::Test {
protected:
    engine::CircleCollider2D* MakeCircle(const Circle& c) {
        auto& go = engine::GameObject::Create("Circle");
        go.transform().setPosition(engine::Vector3(c.x, c.y, 0));
        auto& collider = go.AddComponent<engine::CircleCollider2D>();
        collider.setRadius(c.r);
        return &collider;
    }
    AmoebaMeshWrapper& MakeWrapper(const std::vector<Circle>& circles, engine::Transform* parent = nullptr) {
        auto& go = engine::GameObject::Create("Outline", parent);
        auto& wrapper = go.AddComponent<AmoebaMeshWrapper>();
        for (const Circle& c : circles) wrapper.allCircles.emplace_back(MakeCircle(c));
        return wrapper;
    }
    AmoebaMeshWrapper& Wrapped(const std::vector<Circle>& circles) {
        AmoebaMeshWrapper& wrapper = MakeWrapper(circles);
        wrapper.CreateWrapping();
        return wrapper;
    }

    engine_test::HeadlessEngine game;
};

}  // namespace outline_test
