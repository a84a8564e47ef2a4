// A joint breaks once its reaction reaches the break force or torque, and not below it.

#include <string>
#include <vector>

#include "engine/physics/distance_joint2d.h"
#include "engine/physics/fixed_joint2d.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

struct BreakCase {
    const char* name;
    bool torque;      // break torque on a fixed joint, else break force on a distance joint
    float threshold;  // as a multiple of the load the joint carries at rest
    bool breaks;
};
void PrintTo(const BreakCase& c, std::ostream* os) {
    *os << c.name;
}

class JointBreakTest : public PhysicsTest, public ::testing::WithParamInterface<BreakCase> {};

// A 2 kg ball hangs below the world point (0, 0), or a 2 kg ball is held 1 unit to the side of it.
TEST_P(JointBreakTest, BreaksAtItsThresholdOnly) {
    const BreakCase& c = GetParam();
    const float load = 2.0f * 9.81f;  // newtons, and newton-metres for the 1 unit lever
    auto& ball = Ball("Ball", c.torque ? Vector2(1, 0) : Vector2(0, -1));
    auto& body = *ball.GetComponent<engine::Rigidbody2D>();
    body.setMass(2.0f);
    auto& recorder = ball.AddComponent<Recorder>();
    engine::Joint2D* joint = nullptr;
    if (c.torque) {
        auto& fixed = ball.AddComponent<engine::FixedJoint2D>();
        fixed.setAnchor({-1, 0});
        fixed.setBreakTorque(c.threshold * load);
        joint = &fixed;
    } else {
        auto& distance = ball.AddComponent<engine::DistanceJoint2D>();
        distance.setAutoConfigureConnectedAnchor(false);  // hangs 1 unit below the world's origin
        distance.setAutoConfigureDistance(true);
        distance.setBreakForce(c.threshold * load);
        joint = &distance;
    }
    engine::Ref<engine::Joint2D> ref(joint);

    Steps(100);

    EXPECT_EQ(recorder.jointBreaks, c.breaks ? 1 : 0);
    EXPECT_EQ(bool(ref), !c.breaks);
    Vector2 p(ball.transform().position());
    if (c.breaks) {
        EXPECT_LT(p.y, -5.0f);
    } else {
        EXPECT_NEAR(glm::length(p), 1.0f, 0.05f);
        Vector2 reaction = ref->reactionForce();
        EXPECT_NEAR(glm::length(reaction), load, 0.05f * load);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, JointBreakTest,
                         ::testing::Values(BreakCase{"ForceAbove", false, 0.8f, true},
                                           BreakCase{"ForceBelow", false, 1.2f, false},
                                           BreakCase{"TorqueAbove", true, 0.8f, true},
                                           BreakCase{"TorqueBelow", true, 1.2f, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PhysicsTest, JointWithoutBreakLimitsNeverBreaks) {
    auto& ball = Ball("Ball", {0, -1});
    auto& recorder = ball.AddComponent<Recorder>();
    auto& joint = ball.AddComponent<engine::DistanceJoint2D>();
    joint.setAutoConfigureConnectedAnchor(false);
    engine::Ref<engine::Joint2D> ref(joint);
    ball.GetComponent<engine::Rigidbody2D>()->AddForce({0, -5000}, engine::ForceMode2D::Impulse);
    Steps(50);
    EXPECT_TRUE(ref);
    EXPECT_EQ(recorder.jointBreaks, 0);
}

TEST_F(PhysicsTest, SwitchingAJointOffReleasesTheBodyAndOnHoldsItAgain) {
    auto& ball = Ball("Ball", {0, -1});
    auto& joint = ball.AddComponent<engine::DistanceJoint2D>();
    joint.setAutoConfigureConnectedAnchor(false);  // a rod to the world's origin
    Steps(5);
    EXPECT_TRUE(joint.isActing());
    joint.setEnabled(false);
    EXPECT_FALSE(joint.isActing());
    Steps(20);
    float fallen = ball.transform().position().y;
    EXPECT_LT(fallen, -1.5f);
    joint.setEnabled(true);  // the length is measured again where the ball is now
    Steps(50);
    EXPECT_TRUE(joint.isActing());
    EXPECT_NEAR(glm::length(Vector2(ball.transform().position())), std::fabs(fallen), 0.1f);
}

// A growing body switches its joints off and on again to have them made at its new size, many in
// one frame and in any order; every joint then holds its own ball, one switched off lets its ball
// fall, and each still breaks at its force.
TEST_F(PhysicsTest, JointsSwitchedOffAndOnInAnyOrderEachHoldTheirBall) {
    constexpr int kBalls = 100;
    const float load = 2.0f * 9.81f;
    std::vector<engine::GameObject*> balls;
    std::vector<engine::DistanceJoint2D*> joints;
    std::vector<Recorder*> recorders;
    for (int i = 0; i < kBalls; ++i) {
        auto& ball = Ball("Ball" + std::to_string(i), {2.0f * float(i), -1});
        ball.GetComponent<engine::Rigidbody2D>()->setMass(2.0f);
        recorders.push_back(&ball.AddComponent<Recorder>());
        auto& joint = ball.AddComponent<engine::DistanceJoint2D>();
        joint.setAutoConfigureConnectedAnchor(false);
        joint.setConnectedAnchor({2.0f * float(i), 0});  // 1 unit above the ball
        balls.push_back(&ball);
        joints.push_back(&joint);
    }
    Steps(5);
    // Three rounds over most of the joints, each in another order, with no step between.
    for (int round = 0; round < 3; ++round)
        for (int k = 0; k < 90; ++k) {
            engine::DistanceJoint2D& joint = *joints[size_t((k * (7 + 2 * round) + 3 * round) % 90)];
            joint.setEnabled(false);
            joint.setEnabled(true);
        }
    joints[37]->setEnabled(false);
    Steps(20);
    for (int i = 0; i < kBalls; ++i) {
        SCOPED_TRACE(i);
        const Vector2 p(balls[size_t(i)]->transform().position());
        if (i == 37) {
            EXPECT_FALSE(joints[size_t(i)]->isActing());
            EXPECT_LT(p.y, -1.5f);  // fallen freely for 0.4 s
        } else {
            EXPECT_TRUE(joints[size_t(i)]->isActing());
            EXPECT_NEAR(glm::length(p - Vector2(2.0f * float(i), 0)), 1.0f, 0.05f);
        }
    }
    for (engine::DistanceJoint2D* joint : joints) joint->setBreakForce(0.8f * load);
    Steps(5);
    for (int i = 0; i < kBalls; ++i) EXPECT_EQ(recorders[size_t(i)]->jointBreaks, i == 37 ? 0 : 1) << i;
}

}  // namespace
}  // namespace physics_test
