/*
 * Checks that a ball's picture rolls to match the distance the ball moves, and that a touch can
 * send an amoeba after it. Roll measures the move from prevPosition, turns the renderer's
 * transform about an axis at right angles to the move, and stores the new position. The roll tests
 * therefore call it once to set the start, move the ball and call it again. The touch tests place
 * amoebas in the enclosure and step the game, so that Start and the behaviours have run before
 * they look.
 */
#include "world/playground/ball_items.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "../amoeba/behaviour/behaviour_fixture.h"
#include "engine/core/templates.h"
#include "engine/render/mesh_renderer.h"
#include "world/playground/item_behaviors.h"

using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float pi = std::numbers::pi_v<float>;

class BallItemTest : public behaviour_test::BehaviourTest {
protected:
    // A rolling ball of the given collider radius whose item object has the given scale.
    RollingBallItem& MakeRollingBall(float radius, float scale, bool withRenderer = true,
                                     bool withCollider = true) {
        auto& root = engine::GameObject::Create("item_testball", &enclosure->transform());
        // The root stays inactive until all parts are attached, so the ball comes alive with its
        // collider, renderer and container in place.
        root.SetActive(false);
        auto& item = engine::GameObject::Create("Item", &root.transform());
        // The scale is on the object that holds the collider, so the radius that counts for
        // rolling is radius times scale.
        item.transform().setLocalScale(Vector3(scale));
        if (withCollider) item.AddComponent<engine::CircleCollider2D>().setRadius(radius);
        // The picture is a child of its own: rolling turns this child, while the tests move the
        // item.
        auto& visible = engine::GameObject::Create("Ball", &item.transform());
        auto& ball = item.AddComponent<RollingBallItem>();
        if (withRenderer) ball.ballRenderer = &visible.AddComponent<engine::MeshRenderer>();
        root.AddComponent<PlaygroundItemContainer>();
        root.SetActive(true);
        return ball;
    }
    static engine::Quaternion Turned(RollingBallItem& ball) {
        return ball.ballRenderer.get()->transform().rotation();
    }
    static void ExpectSameRotation(const engine::Quaternion& a, const engine::Quaternion& b) {
        // A quaternion and its negative describe the same rotation, so the dot product may be 1 or
        // -1.
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f);
    }
    TouchHandler::TouchInfo Touch(Vector2 at) {
        TouchHandler::TouchInfo info(1, at, engine::TouchPhase::Began, nullptr,
                                     TouchHandler::TouchType::PlaygroundItem, nullptr);
        info.touchPosition = at;
        return info;
    }
};

TEST_F(BallItemTest, TheFirstStepShowsNoRoll) {
    RollingBallItem& ball = MakeRollingBall(1, 1);
    ball.transform().setPosition({5, 0, 0});
    // The first call has no earlier position to measure from. It stores where the ball is and
    // turns nothing, although the ball sits away from the origin.
    ball.Roll();
    ExpectSameRotation(Turned(ball), engine::Quaternion(1, 0, 0, 0));
    ASSERT_TRUE(ball.prevPosition.has_value());
    EXPECT_EQ(*ball.prevPosition, Vector3(5, 0, 0));
    EXPECT_FALSE(ball.hadFirstRotation);
}

// A move of a ball with the given radius and scale, and the turn it should cause.
struct RollCase {
    float radius, scale;
    Vector3 move;
    float degrees;
    Vector3 axis;
};

TEST_F(BallItemTest, ARollTurnsByTheDistanceOverTheScaledRadius) {
    // In the first case the radius is 1 * 2 = 2, so a move of pi turns the ball by pi / 2, or 90
    // degrees. In the second, pi / 2 over a radius of 0.5 is pi, or 180 degrees. Moving along y
    // turns about x, and moving along x turns about negative y.
    const RollCase cases[] = {
        {1.0f, 2.0f, {0, pi, 0}, 90, {1, 0, 0}},
        {0.5f, 1.0f, {pi / 2, 0, 0}, 180, {0, -1, 0}},
    };
    for (const RollCase& c : cases) {
        RollingBallItem& ball = MakeRollingBall(c.radius, c.scale);
        // Sets the starting position; without it the move below would count as the first step and
        // show no roll.
        ball.Roll();
        ball.transform().setPosition(ball.transform().position() + c.move);
        ball.Roll();
        EXPECT_TRUE(ball.hadFirstRotation);
        EXPECT_NEAR(ball.rotationAxis.x, c.axis.x, 1e-5f);
        EXPECT_NEAR(ball.rotationAxis.y, c.axis.y, 1e-5f);
        EXPECT_NEAR(ball.rotationAxis.z, c.axis.z, 1e-5f);
        ExpectSameRotation(Turned(ball), engine::QuaternionAngleAxis(c.degrees, c.axis));
    }
}

TEST_F(BallItemTest, ASharpTurnBlendsTheAxisOverSeveralSteps) {
    RollingBallItem& ball = MakeRollingBall(1, 1);
    ball.Roll();
    ball.transform().setPosition({1, 0, 0});  // along x: axis (0, -1, 0)
    ball.Roll();
    ball.transform().setPosition({1, 1, 0});  // along y: newest axis (1, 0, 0)
    ball.Roll();
    // The new axis takes 0.4 of the newest direction and 0.6 of the old one: 0.4 * (1, 0, 0) + 0.6
    // * (0, -1, 0), scaled to length 1, is about (0.55, -0.83, 0).
    const Vector3 expected = glm::normalize(Vector3(0.4f, -0.6f, 0));
    EXPECT_NEAR(ball.rotationAxis.x, expected.x, 1e-5f);
    EXPECT_NEAR(ball.rotationAxis.y, expected.y, 1e-5f);
    ball.transform().setPosition({1, 2, 0});
    ball.Roll();
    // A second step in the same direction brings the axis closer to x, to about 0.83 with the same
    // blend, but not all the way.
    EXPECT_GT(ball.rotationAxis.x, expected.x);
    EXPECT_LT(ball.rotationAxis.x, 1.0f);
}

TEST_F(BallItemTest, MovingOntoTheBarAndBackShowsNoRoll) {
    RollingBallItem& ball = MakeRollingBall(1, 1);
    ball.Roll();
    ball.transform().setPosition({20, 10, 0});
    // The call comes between the jump and the next Roll. That is what keeps the long jump from
    // being taken for rolling.
    ball.MovePositionOnBar(true);
    ball.Roll();
    ball.transform().setPosition({0, 0, 0});
    ball.MovePositionOnBar(false);
    ball.Roll();
    ExpectSameRotation(Turned(ball), engine::Quaternion(1, 0, 0, 0));
    // The flag stays down too, so the first real roll afterwards has no old axis to blend with.
    EXPECT_FALSE(ball.hadFirstRotation);
}

TEST_F(BallItemTest, ABallWithoutColliderRendererOrSizeDoesNotRoll) {
    RollingBallItem& noCollider = MakeRollingBall(1, 1, true, false);
    RollingBallItem& noSize = MakeRollingBall(0, 1);
    // A scale of 0 makes the scaled radius 0 just as a radius of 0 does, and the distance can't be
    // divided by it.
    RollingBallItem& flat = MakeRollingBall(1, 0);
    RollingBallItem& noRenderer = MakeRollingBall(1, 1, false);
    for (RollingBallItem* ball : {&noCollider, &noSize, &flat, &noRenderer}) {
        ball->Roll();
        ball->transform().setPosition({3, 4, 0});
        ball->Roll();
        EXPECT_FALSE(ball->hadFirstRotation);
        if (ball->ballRenderer.get()) ExpectSameRotation(Turned(*ball), engine::Quaternion(1, 0, 0, 0));
        // The position is recorded even when nothing turns, so distance doesn't pile up for a
        // later roll.
        EXPECT_EQ(*ball->prevPosition, Vector3(3, 4, 0));
    }
}

TEST_F(BallItemTest, TheRollRunsAfterTheFrame) {
    RollingBallItem& ball = MakeRollingBall(1, 1);
    // Roll isn't called by hand in this test. The first frame sets the starting position and the
    // second has to show the turn.
    game.Step();
    // A move of pi / 2 on a radius of 1 is a quarter turn.
    ball.transform().setPosition(ball.transform().position() + Vector3(0, pi / 2, 0));
    game.Step();
    ExpectSameRotation(Turned(ball), engine::QuaternionAngleAxis(90, {1, 0, 0}));
}

TEST_F(BallItemTest, TheColliderIsFoundOnceAndMayBeSet) {
    RollingBallItem& ball = MakeRollingBall(1, 1);
    engine::CircleCollider2D* found = ball.circleCollider();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found, ball.gameObject().GetComponent<engine::CircleCollider2D>());
    // A collider set from outside replaces the one found, and even null sticks: the getter doesn't
    // search again, although the component is still on the object.
    ball.setCircleCollider(nullptr);
    EXPECT_EQ(ball.circleCollider(), nullptr);
}

TEST_F(BallItemTest, StartMakesTheBallDraggable) {
    RollingBallItem& ball = MakeRollingBall(1, 1);
    // Start sets the drag options, so they hold only after a first frame.
    game.Step();
    EXPECT_TRUE(ball.draggable);
    EXPECT_TRUE(ball.applyDragReleaseForce);
    EXPECT_FALSE(ball.dragZeroOffset);
    EXPECT_TRUE(ball.dragReleaseWithOffset);
}

TEST_F(BallItemTest, ATouchWithoutAnAmoebaStartsNothingAndIsConsumed) {
    RollingBallItem& ball = MakeRollingBall(1, 1);
    game.Step();
    TouchHandler::TouchInfo info = Touch({0, 0});
    // True means that the touch is used up, which holds even when no amoeba is there to react.
    EXPECT_TRUE(ball.HandleTouchDown(info));
    EXPECT_FALSE(ball.ActivateBehavior(nullptr, true));
}

TEST_F(BallItemTest, ATouchSendsTheNearestAmoebaAfterTheBall) {
    // The amoebas are 30 and 8 units from the ball, and the farther one is made first, so picking
    // by order instead of distance would fail.
    AmoebaMaker& far = MakeAmoebaAt({30, 0, 0});
    AmoebaMaker& near = MakeAmoebaAt({-8, 0, 0});
    RollingBallItem& ball = MakeRollingBall(1, 1);
    // The ball was built by hand, so the enclosure's listeners have to be told of it before an
    // amoeba can go after it.
    enclosure->NotifyChangeListeners(Enclosure::ChangeListenerType::ItemAdded, &ball);
    game.Step();
    TouchHandler::TouchInfo info = Touch({0, 0});
    EXPECT_TRUE(ball.HandleTouchDown(info));
    game.Step();
    ChaseBallBehavior& chase = Get<ChaseBallBehavior>(near);
    ASSERT_TRUE(chase.IsRunning());
    EXPECT_EQ(chase.currentBall.get(), &ball);
    ASSERT_NE(chase.currentSessionInfo(), nullptr);
    EXPECT_TRUE(chase.currentSessionInfo()->parameters.userInitiated);
    EXPECT_EQ(chase.currentSessionInfo()->parameters.gameObjectParam.get(), &ball.gameObject());
    // The far amoeba may be busy with something else; what matters is that it isn't after this
    // ball.
    EXPECT_NE(Get<ChaseBallBehavior>(far).currentBall.get(), &ball);
}

TEST_F(BallItemTest, ABallThatMayNotStartAChaseStillConsumesTheTouch) {
    AmoebaMaker& amoeba = MakeAmoebaWith(1);
    RollingBallItem& ball = MakeRollingBall(1, 1);
    ball.activateWhenTouched = false;
    game.Step();
    // Ends whatever the amoeba took up by itself during the frame, so that anything in the queue
    // afterwards could come only from the touch.
    Manager(amoeba).EndActiveBehaviors();
    TouchHandler::TouchInfo info = Touch({0, 0});
    EXPECT_TRUE(ball.HandleTouchDown(info));
    EXPECT_TRUE(Manager(amoeba).behaviorQueue().empty()) << "no chase asked for";
    EXPECT_TRUE(ball.IsDragging()) << "the drag still starts";
}

TEST_F(BallItemTest, AnAmoebaThatMayNotUseTheBallIsNotSent) {
    AmoebaMaker& amoeba = MakeAmoebaWith(1);
    RollingBallItem& ball = MakeRollingBall(1, 1);
    // With room for 0 amoebas the ball turns away even a willing one, and the call reports false.
    ball.maxAmoebasAtOnce = 0;
    game.Step();
    EXPECT_FALSE(ball.ActivateBehavior(amoeba, true));
}

TEST_F(BallItemTest, ThePlainBallTemplateRolls) {
    // The template has to be registered before it can be instantiated by name.
    BallTemplates::Register();
    engine::GameObject* root = engine::Templates::Instantiate(BallTemplates::PlainBall);
    ASSERT_NE(root, nullptr);
    auto* ball = root->GetComponentInChildren<RollingBallItem>();
    ASSERT_NE(ball, nullptr);
    ASSERT_NE(ball->ballRenderer.get(), nullptr);
    ASSERT_NE(ball->circleCollider(), nullptr);
    EXPECT_FLOAT_EQ(ball->circleCollider()->radius(), 1.5f);
    EXPECT_NE(ball->gameObject().GetComponent<engine::Rigidbody2D>(), nullptr);
    game.Step();
    // The template's radius is 1.5, so this distance is a quarter turn. The frame before it has
    // set the starting position.
    ball->transform().setPosition(ball->transform().position() + Vector3(1.5f * pi / 2, 0, 0));
    game.Step();
    EXPECT_TRUE(ball->hadFirstRotation);
}

}  // namespace
