// The poo robot and its remote control: driving to poo, suction, collecting, taking and giving up
// control, the shared controller, the sliders and their layout.

#include <cmath>

#include "poo_fixture.h"
#include "world/amoeba/behaviour/path_finder.h"

using engine::Vector2;
using engine::Vector3;

namespace care_test {
namespace {

class PooRobotTest : public PooTest {
protected:
    PooRobotController* Controller() { return PooRobotItem::controller.get(); }
};

// The enclosure holds no poo, so the search finds nothing in thirty frames. Velocity is compared
// with a small tolerance because it comes from the physics step, while the torque must be exactly
// zero.
TEST_F(PooRobotTest, WithoutATargetTheRobotDoesNotDrive) {
    PooRobotItem& robot = MakeRobot(Vector3(0, 0, 0));
    game.Step(30);
    EXPECT_EQ(robot.pooItem.get(), nullptr);
    EXPECT_LT(glm::length(robot.rb->velocity()), 1e-3f);
    EXPECT_FLOAT_EQ(robot.torqueForce, 0);
}

TEST_F(PooRobotTest, AClaimedPooIsLeftButStillPulled) {
    PooRobotItem& robot = MakeRobot(Vector3(0, 0, 0));
    PooItem* claimed = NewPoo(Vector3(8, 0, 0));
    ASSERT_TRUE(claimed);
    // NewPoo has already run a frame with the robot present, so the claim arrives after the robot
    // could have seen this poo. The empty target below must hold even then.
    claimed->isIgnored = true;
    // Read after the frame inside NewPoo, so the comparison measures only the pull of the next ten
    // steps. The robot sits at x = 0, so a pull toward it lowers x from about 8.
    const Vector3 start = claimed->transform().position();
    game.Step(10);
    EXPECT_EQ(robot.pooItem.get(), nullptr);
    ASSERT_EQ(robot.suckingItems.size(), 1u);
    EXPECT_LT(claimed->transform().position().x, start.x);
    // An unclaimed one becomes the target and the robot turns toward it.
    PooItem* free = NewPoo(Vector3(-10, 6, 0));
    ASSERT_TRUE(free);
    game.Step(2);
    EXPECT_EQ(robot.pooItem.get(), free);
    // Only the length is checked, since the direction of the drive depends on how far the robot
    // has turned by now.
    EXPECT_FLOAT_EQ(glm::length(robot.moveForce), 28000);
}

// The expected torques fit 1000 per degree: a poo at (20, 0) lies 90 degrees to the right of a
// robot facing up and gives -90000, while one straight ahead gives 0. On that scale the tolerance
// of 1500 is 1.5 degrees, which leaves room for the small turn the robot may make in the frame
// NewPoo runs.
TEST_F(PooRobotTest, TheRobotTurnsTowardItsTargetByTheAngleBetween) {
    struct Case {
        Vector3 poo;
        float torque;  // facing up: a target to the right turns it clockwise
    };
    for (const Case& c : {Case{{20, 0, 0}, -90000}, Case{{-20, 0, 0}, 90000}, Case{{0, 20, 0}, 0}}) {
        PooRobotItem& robot = MakeRobot(Vector3(0, 0, 0));
        robot.transform().setEulerAngles(Vector3(0.0f));
        robot.rb->setRotation(0);
        PooItem* poo = NewPoo(c.poo);
        ASSERT_TRUE(poo);
        // The target is set by hand and the path forced straight, so the angle is measured to the
        // poo itself and not to a waypoint. SteerStep is then called directly, and the torque read
        // is the result of that single calculation.
        robot.pooItem = poo;
        if (PathFinder* finder = robot.pathFinder()) finder->useDirectPath = true;
        robot.SteerStep();
        EXPECT_NEAR(robot.torqueForce, c.torque, 1500) << c.poo.x;
        // Both go before the next case, or the old poo would remain a possible target and the old
        // robot would pull on the new poo.
        poo->RemovePoo();
        engine::DestroyImmediate(robot.container->gameObject());
    }
}

TEST_F(PooRobotTest, AHeldRobotStillSucksButDoesNotDrive) {
    PooRobotItem& robot = MakeRobot(Vector3(0, 0, 0));
    PooItem* poo = NewPoo(Vector3(14.5f, 0, 0));
    // The two distances straddle the suction reach of 15: 14.5 is inside and 15.5 outside. The
    // half unit of margin covers the little movement in the frames that NewPoo runs before the
    // robot is held.
    PooItem* far = NewPoo(Vector3(0, 15.5f, 0));
    ASSERT_TRUE(poo && far);
    robot.numberOfTouches = 1;
    game.Step();
    // Within 15 units only; the target is there but the held robot is not driven.
    ASSERT_EQ(robot.suckingItems.size(), 1u);
    EXPECT_EQ(robot.suckingItems.front(), poo);
    game.Step(20);
    EXPECT_LT(poo->transform().position().x, 14.5f);
    EXPECT_TRUE(robot.pooItem.get());
    robot.numberOfTouches = 0;
}

// A poo exactly on the robot has no direction and a distance of zero, so a plain division would
// put infinity or NaN into its position. The list is filled by hand so that SuckStep works on this
// poo whatever the robot's own search finds.
TEST_F(PooRobotTest, SuctionIsTwentyAtOrdinaryDistancesAndNeverBroken) {
    PooRobotItem& robot = MakeRobot(Vector3(0, 0, 0));
    PooItem* onTop = NewPoo(Vector3(0, 0, 0));
    ASSERT_TRUE(onTop);
    robot.suckingItems = {onTop};
    robot.SuckStep();
    game.Step();
    EXPECT_TRUE(std::isfinite(onTop->transform().position().x));
    EXPECT_TRUE(std::isfinite(onTop->transform().position().y));
    // The range turns 1/10 = 0.1 up to its lower limit of 20, and 1/0.001 = 1000 down to its upper
    // limit of 300. An inverse distance rises above 20 only when closer than 1/20 = 0.05 units.
    EXPECT_FLOAT_EQ(robot.suckForceRange.Clamp(1 / 10.0f), 20);
    EXPECT_FLOAT_EQ(robot.suckForceRange.Clamp(1 / 0.001f), 300);
}

TEST_F(PooRobotTest, TheSamePooTouchingTwiceIsCollectedOnce) {
    PooRobotItem& robot = MakeRobot(Vector3(0, 0, 0));
    // Far outside the suction reach, so the two direct calls to Collect are the only contacts. The
    // second comes while the first shrink is still running and must not add another score; sixty
    // frames let the shrink finish.
    PooItem* poo = NewPoo(Vector3(30, 30, 0));
    ASSERT_TRUE(poo);
    robot.Collect(&poo->gameObject());
    robot.Collect(&poo->gameObject());
    EXPECT_TRUE(poo->ScalingOut());
    game.Step(60);
    EXPECT_EQ(collected, 1);
    EXPECT_EQ(ActivePoos(), 0);
}

// A tap on another robot while one is steered does not hand control over: it ends the control, and
// a further tap would be needed to steer the second one. The controller object is switched off,
// not destroyed, so it can serve again.
TEST_F(PooRobotTest, ATapTakesControlAndASecondRobotsTapEndsIt) {
    PooRobotItem& first = MakeRobot(Vector3(-20, 0, 0));
    PooRobotItem& second = MakeRobot(Vector3(20, 0, 0));
    first.ToggleControl();
    ASSERT_TRUE(Controller());
    EXPECT_TRUE(first.playerControlled());
    EXPECT_TRUE(Controller()->gameObject().activeSelf());
    EXPECT_TRUE(PooRobotFollow::IsFollowing(first, first.transform()));
    second.ToggleControl();
    EXPECT_FALSE(first.playerControlled());
    EXPECT_FALSE(second.playerControlled());
    EXPECT_FALSE(Controller()->gameObject().activeSelf());
    EXPECT_FALSE(PooRobotFollow::IsFollowing(first, first.transform()));
}

TEST_F(PooRobotTest, TheSharedControllerIsMadeAgainWhenItsSceneIsGone) {
    PooRobotItem& robot = MakeRobot(Vector3(0, 0, 0));
    robot.ToggleControl();
    ASSERT_TRUE(Controller());
    // Destroyed at once, so the shared handle reads null in this same frame. The robot must then
    // count as not controlled; otherwise the next ToggleControl would end control instead of
    // building a new controller.
    engine::DestroyImmediate(Controller()->gameObject());
    EXPECT_EQ(Controller(), nullptr);
    EXPECT_FALSE(robot.playerControlled());
    robot.ToggleControl();
    ASSERT_TRUE(Controller());
    EXPECT_TRUE(robot.playerControlled());
}

TEST_F(PooRobotTest, SteeringFollowsTheSlidersAndEndsAfterTwentySecondsIdle) {
    PooRobotItem& robot = MakeRobot(Vector3(0, 0, 0));
    robot.ToggleControl();
    PooRobotController* controller = Controller();
    ASSERT_TRUE(controller && controller->throttleSlider.get() && controller->turnSlider.get());
    controller->throttleSlider->pressed = true;
    // Half throttle backwards gives 25000 against the robot's up direction, and a full turn to the
    // right gives -60000, clockwise. The values are set without notifying, so SteerStep has to
    // read them from the sliders itself.
    controller->throttleSlider->SetValueWithoutNotify(-0.5f);
    controller->turnSlider->SetValueWithoutNotify(1);
    robot.SteerStep();
    const Vector2 up = Flat(robot.transform().up());
    EXPECT_NEAR(robot.moveForce.x, -25000 * up.x, 1e-2);
    EXPECT_NEAR(robot.moveForce.y, -25000 * up.y, 1e-2);
    EXPECT_FLOAT_EQ(robot.torqueForce, -60000);
    // Held still: control stays.
    controller->InactivityStep(25);
    EXPECT_TRUE(robot.playerControlled());
    controller->throttleSlider->pressed = false;
    // The 25 seconds while pressed must not have been added up, or this step would already end
    // control. From here 19.9 + 0.2 = 20.1 seconds passes the limit of 20.
    controller->InactivityStep(19.9f);
    EXPECT_TRUE(robot.playerControlled());
    controller->InactivityStep(0.2f);
    EXPECT_FALSE(robot.playerControlled());
}

TEST_F(PooRobotTest, CollectingWhileSteeredCheersEveryAmoeba) {
    AmoebaMaker& a = MakeAmoebaAt(Vector3(-30, -30, 0), 1, {{"moo", 0}});
    AmoebaMaker& b = MakeAmoebaAt(Vector3(30, -30, 0), 1, {{"moo", 0}});
    PooRobotItem& robot = MakeRobot(Vector3(0, 20, 0));
    // The amoebas are cheered only for a collection under player control, so control is taken
    // before the moods are read. The two amoebas stand 60 units apart to show that the cheer does
    // not depend on one spot.
    robot.ToggleControl();
    ASSERT_TRUE(robot.playerControlled());
    const float moodA = a.stateDynamics->GetStateValue("moo", false);
    const float moodB = b.stateDynamics->GetStateValue("moo", false);
    PooItem* poo = NewPoo(Vector3(0, 40, 0));
    ASSERT_TRUE(poo);
    robot.Collect(&poo->gameObject());
    EXPECT_GT(a.stateDynamics->GetStateValue("moo", false), moodA);
    EXPECT_GT(b.stateDynamics->GetStateValue("moo", false), moodB);
}

TEST_F(PooRobotTest, AReleasedSliderGlidesBackToZero) {
    PooRobotItem& robot = MakeRobot(Vector3(0, 0, 0));
    robot.ToggleControl();
    PooRobotSlider& slider = *Controller()->turnSlider;
    slider.pressed = false;
    slider.SetValueWithoutNotify(1);
    // Each step of 0.05 seconds halves what is left, so 1 becomes 0.5 and then 0.25. A pressed
    // slider keeps its value, and losing focus clears the press, since the release might never be
    // reported.
    slider.RestStep(0.05f);
    EXPECT_NEAR(slider.value(), 0.5f, 1e-5);
    slider.RestStep(0.05f);
    EXPECT_NEAR(slider.value(), 0.25f, 1e-5);
    slider.pressed = true;
    slider.RestStep(0.05f);
    EXPECT_NEAR(slider.value(), 0.25f, 1e-5);
    slider.OnApplicationFocus(false);
    EXPECT_FALSE(slider.Pressed());
}

TEST_F(PooRobotTest, TheControlsAreLaidOutForTheScreen) {
    PooRobotItem& robot = MakeRobot(Vector3(0, 0, 0));
    robot.ToggleControl();
    PooRobotController& controller = *Controller();
    controller.LayoutForScreen(1080, 1920);
    auto& throttle = engine::ui::RectTransform::Of(controller.throttleSlider->gameObject());
    auto& turn = engine::ui::RectTransform::Of(controller.turnSlider->gameObject());
    const Vector2 tSize = throttle.offsetMax() - throttle.offsetMin();
    const Vector2 tCentre = (throttle.offsetMax() + throttle.offsetMin()) / 2.0f;
    // The turn slider has the throttle's size with the sides swapped, and its centre mirrors the
    // throttle's across the width: 1080 - 221.4 = 858.6. The throttle's width of 64.8 is 0.06 of
    // 1080.
    EXPECT_NEAR(tSize.x, 64.8f, 1e-3);
    EXPECT_NEAR(tSize.y, 113.4f, 1e-3);
    EXPECT_NEAR(tCentre.x, 221.4f, 1e-3);
    EXPECT_NEAR(tCentre.y, 248.7f, 1e-3);
    const Vector2 uSize = turn.offsetMax() - turn.offsetMin();
    const Vector2 uCentre = (turn.offsetMax() + turn.offsetMin()) / 2.0f;
    EXPECT_NEAR(uSize.x, 113.4f, 1e-3);
    EXPECT_NEAR(uSize.y, 64.8f, 1e-3);
    EXPECT_NEAR(uCentre.x, 858.6f, 1e-3);
    EXPECT_NEAR(uCentre.y, 211.395f, 1e-3);
    // Offsets count from the anchors, so with anchors at zero the sizes and centres above are
    // positions from the parent's lower left corner.
    EXPECT_EQ(throttle.anchorMin(), Vector2(0.0f));
    EXPECT_EQ(turn.anchorMax(), Vector2(0.0f));
}

}  // namespace
}  // namespace care_test
