// Each kind of joint does what it is for: turn, pull to a target, hold an offset, hold rigidly.

#include "engine/physics/fixed_joint2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/relative_joint2d.h"
#include "engine/physics/target_joint2d.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

class JointKindsTest : public PhysicsTest {
protected:
    // With no gravity the bodies move only through their joints and the velocities a test gives
    // them. A test that needs weight sets gravity again in its own body.
    void SetUp() override { engine::Physics2D::setGravity({0, 0}); }
};

// No anchor is set, so the wheel turns about its own centre and must stay at (2, 0). At 90 degrees
// per second, 50 steps of 0.02 s make 1 s and so 90 degrees.
TEST_F(JointKindsTest, HingeMotorTurnsTheBodyAboutItsAnchor) {
    auto& wheel = Ball("Wheel", {2, 0});
    auto& hinge = wheel.AddComponent<engine::HingeJoint2D>();
    hinge.setUseMotor(true);
    hinge.setMotor({90.0f, 1000.0f});
    Steps(50);
    EXPECT_NEAR(wheel.GetComponent<engine::Rigidbody2D>()->rotation(), 90.0f, 2.0f);
    EXPECT_NEAR(glm::length(Vector2(wheel.transform().position()) - Vector2(2, 0)), 0.0f, 0.01f);
    EXPECT_NEAR(hinge.jointSpeed(), 90.0f, 2.0f);
    EXPECT_NEAR(hinge.jointAngle(), 90.0f, 2.0f);
}

// The bar's weight swings its free end down, which is a negative turn, so it comes to rest on the
// lower limit of -30. The upper limit of 60 is not reached.
TEST_F(JointKindsTest, HingeLimitsStopTheTurn) {
    engine::Physics2D::setGravity({0, -10});
    auto& bar = Object("Bar", {1, 0});
    bar.AddComponent<engine::BoxCollider2D>().setSize({2, 0.2f});
    bar.AddComponent<engine::Rigidbody2D>();
    auto& hinge = bar.AddComponent<engine::HingeJoint2D>();
    hinge.setAnchor({-1, 0});  // the bar's left end, on the world's origin
    hinge.setUseLimits(true);
    hinge.setLimits({-30, 60});
    Steps(100);
    EXPECT_NEAR(bar.GetComponent<engine::Rigidbody2D>()->rotation(), -30.0f, 1.5f);
    EXPECT_NEAR(hinge.jointAngle(), -30.0f, 1.5f);
}

TEST_F(JointKindsTest, TargetJointPullsTheAnchorToTheTarget) {
    auto& ball = Ball("Ball", {0, 0});
    auto& target = ball.AddComponent<engine::TargetJoint2D>();
    target.setAutoConfigureTarget(false);
    target.setTarget({3, 1});
    Steps(150);
    EXPECT_NEAR(ball.transform().position().x, 3.0f, 0.02f);
    EXPECT_NEAR(ball.transform().position().y, 1.0f, 0.02f);
    target.setTarget({-1, 0});  // moves in place, like a dragging finger
    Steps(150);
    EXPECT_NEAR(ball.transform().position().x, -1.0f, 0.02f);
}

// The base is static, so the follower has to do all the moving, from (5, 5) to (2, 0), while
// turning to 45 degrees.
TEST_F(JointKindsTest, RelativeJointHoldsTheOffset) {
    auto& base = Ball("Base", {0, 0});
    base.GetComponent<engine::Rigidbody2D>()->setBodyType(engine::RigidbodyType2D::Static);
    auto& follower = Ball("Follower", {5, 5});
    auto& joint = base.AddComponent<engine::RelativeJoint2D>();
    joint.setConnectedBody(follower.GetComponent<engine::Rigidbody2D>());
    joint.setAutoConfigureOffset(false);
    joint.setLinearOffset({2, 0});
    joint.setAngularOffset(45);
    Steps(200);
    EXPECT_NEAR(follower.transform().position().x, 2.0f, 0.02f);
    EXPECT_NEAR(follower.transform().position().y, 0.0f, 0.02f);
    EXPECT_NEAR(follower.GetComponent<engine::Rigidbody2D>()->rotation(), 45.0f, 1.0f);
}

// No offset is given, so the joint must keep the gap of 1.5 the bodies had when they were joined.
// The load slows and turns the carrier, so the checks compare with the carrier's actual rotation
// and not with 30 degrees.
TEST_F(JointKindsTest, FixedJointCarriesTheConnectedBody) {
    auto& carrier = Ball("Carrier", {0, 0});
    auto& load = Ball("Load", {1.5f, 0});
    auto& fixed = carrier.AddComponent<engine::FixedJoint2D>();
    fixed.setConnectedBody(load.GetComponent<engine::Rigidbody2D>());
    carrier.GetComponent<engine::Rigidbody2D>()->setVelocity({0, 2});
    carrier.GetComponent<engine::Rigidbody2D>()->setAngularVelocity(30);
    Steps(50);
    Vector2 gap = Vector2(load.transform().position()) - Vector2(carrier.transform().position());
    EXPECT_NEAR(glm::length(gap), 1.5f, 0.01f);
    float turn = carrier.GetComponent<engine::Rigidbody2D>()->rotation();
    EXPECT_NEAR(load.GetComponent<engine::Rigidbody2D>()->rotation(), turn, 0.5f);
    // The gap pointed along +x at the start, so its angle now equals the pair's turn. 57.29
    // converts radians to degrees, and atan2 stays within -180 to 180, so this works for less than
    // half a turn.
    EXPECT_NEAR(std::atan2(gap.y, gap.x) * 57.2957795f, turn, 0.5f);
}

}  // namespace
}  // namespace physics_test
