// Bodies and colliders set apart from the game's world (engine/core/isolation.h) take part in
// nothing: queries do not find them and the world's bodies pass through them.

#include "engine/core/isolation.h"

#include "physics_fixture.h"

namespace physics_test {
namespace {

class IsolationTest : public PhysicsTest {};

// A floor (a collider without a body) and a resting ball under the same parent, marked or not;
// a ball of the world's own dropped on the floor.
TEST_F(IsolationTest, TheWorldsBallRestsOnlyOnAFloorThatIsNotMarked) {
    for (const bool marked : {false, true}) {
        SCOPED_TRACE(marked);
        auto& apart = Object("Apart", {0, 0});
        if (marked) engine::SetIsolated(apart, true);
        auto& floor = engine::GameObject::Create("Floor", &apart.transform());
        floor.AddComponent<engine::BoxCollider2D>().setSize({10, 1});
        auto& ball = engine::GameObject::Create("Ball", &apart.transform());
        ball.transform().setPosition({4, 3, 0});
        ball.AddComponent<engine::CircleCollider2D>().setRadius(0.5f);
        ball.AddComponent<engine::Rigidbody2D>();
        auto& dropped = Ball("Dropped", {0, 2});
        Steps(1);
        EXPECT_EQ(engine::Physics2D::OverlapPoint({-3, 0}) != nullptr, !marked) << "the floor";
        EXPECT_EQ(engine::Physics2D::OverlapPoint({4, 3}) != nullptr, !marked) << "the ball";
        Steps(150);
        const float y = dropped.transform().position().y;
        if (marked) {
            EXPECT_LT(y, -2.0f) << "fell through";
        } else {
            EXPECT_NEAR(y, 1.0f, 0.1f) << "rests on the floor";
        }
        engine::Destroy(apart);
        engine::Destroy(dropped);
        Steps(1);
    }
}

}  // namespace
}  // namespace physics_test
