// The pachinko board: its own pull on the ball, where a touch and a restart put the ball, where
// the amoebas stand below it, its shut-down without users and the ball's return after a catch.

#include <gtest/gtest.h>

#include <vector>

#include "activities/toys/activity/pachinko/pachinko_knob.h"
#include "activities/toys/activity/pachinko/pachinko_light.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/physics2d.h"
#include "pachinko_fixture.h"

namespace {

using engine::Vector3;

// Checks the pachinko board itself: where it puts and pulls the ball, where its users stand and
// when it switches on or off. Ball positions are read through BallLocal in board units, so they
// hold for a turned board too. The expected numbers follow from an inner area from (-8.5, -10) to
// (8.5, 10.5), a ball radius of 0.9 and a bottom edge at y -12. Using the board switches it on;
// after the last user has left, the ball's state decides when it goes off.
class PachinkoItemTest : public pachinko_test::PachinkoTest {};

TEST_F(PachinkoItemTest, TheBoardStartsOffWithItsInnerAreaAndBallMeasured) {
    EXPECT_FALSE(board->IsOn());
    EXPECT_NEAR(board->innerBottomLeft.x, -8.5f, 1e-4f);
    EXPECT_NEAR(board->innerBottomLeft.y, -10.0f, 1e-4f);
    EXPECT_NEAR(board->innerTopRight.x, 8.5f, 1e-4f);
    EXPECT_NEAR(board->innerTopRight.y, 10.5f, 1e-4f);
    EXPECT_NEAR(board->ballRadius, 0.9f, 1e-4f);
    EXPECT_FALSE(ball->IsExplorable());
    EXPECT_FALSE(board->IsBallShown()) << "switched off when put in play";
}

// Released inside, the ball falls towards the board's bottom edge on a playground without gravity,
// along the board's own down axis however the board is turned.
TEST_F(PachinkoItemTest, ABallInsideFallsTowardsTheBoardsBottomAndIsNotPulledOutside) {
    // With no gravity in the world, any movement of the ball must come from the board's own pull.
    engine::Physics2D::setGravity({0, 0});
    for (float turn : {0.0f, 90.0f}) {
        board->transform().setEulerAngles(Vector3(0, 0, turn));
        // The body gets the same angle as the transform, so that physics and the scene agree on
        // where the board's down axis points.
        board->rb.get()->setRotation(turn);
        board->SetIsOn(true);
        PutBall({0, 6, 0});
        game.Step(2);
        // The ball is put back after two frames have let the board take note of it, so the six
        // measured frames start at y 6 and at rest.
        PutBall({0, 6, 0});
        game.Step(6);
        const Vector3 local = BallLocal();
        // Measured in board units, the fall looks alike for both angles. In the world, a board
        // turned by 90 degrees pulls the ball sideways, towards +x.
        EXPECT_LT(local.y, 6.0f - 0.5f) << turn;
        EXPECT_NEAR(local.x, 0.0f, 0.5f) << turn;
        EXPECT_TRUE(ball->BallIsInside()) << turn;
        board->SetIsOn(false);
    }
    board->transform().setEulerAngles(Vector3(0, 0, 0));
    board->rb.get()->setRotation(0);
    // Below the board's bottom edge the pull stops at once.
    board->SetIsOn(true);
    PutBall({0, -40, 0});
    game.Step(2);
    // Put back at rest once the board has had two frames to see it outside; from here on it must
    // not move at all.
    PutBall({0, -40, 0});
    game.Step(10);
    EXPECT_FALSE(ball->BallIsInside());
    EXPECT_NEAR(BallLocal().y, -40.0f, 0.01f);
}

TEST_F(PachinkoItemTest, ATouchPutsTheBallUnderTheFingerOneRadiusInsideTheInnerArea) {
    struct Case {
        Vector3 touch;     // on the board, board units
        Vector3 expected;  // where the ball goes
    };
    // The ball's centre may go from -7.6 to 7.6 across and from -9.1 to 9.6 up, which is the inner
    // area less 0.9 on each side. A touch at (-9.5, 11.5) is therefore moved to (-7.6, 9.6), while
    // one at (30, 0) changes only in x.
    const std::vector<Case> cases = {
        {{0, 5, 0}, {0, 5, 0}},
        {{-9.5f, 11.5f, 0}, {-7.6f, 9.6f, 0}},
        {{9.5f, -11.5f, 0}, {7.6f, -9.1f, 0}},
        {{30, 0, 0}, {7.6f, 0, 0}},
    };
    int finger = 0;
    for (const Case& c : cases) {
        // Each case uses a new finger number, so no touch can be taken for the one before it.
        TouchHandler::TouchInfo touch(++finger, Screen(board->transform().TransformPoint(c.touch)),
                                      engine::TouchPhase::Began, &board->gameObject(),
                                      TouchHandler::TouchType::PlaygroundItem, nullptr);
        EXPECT_TRUE(board->HandleTouchDown(touch));
        EXPECT_TRUE(board->IsBallShown());
        EXPECT_NEAR(BallLocal().x, c.expected.x, 0.05f) << c.touch.x << "," << c.touch.y;
        EXPECT_NEAR(BallLocal().y, c.expected.y, 0.05f) << c.touch.x << "," << c.touch.y;
        EXPECT_TRUE(ball->IsDragging()) << "the finger drags the ball on";
        TouchHandler::TouchInfo up = touch;
        ball->HandleTouchUp(up);
    }
}

// No amoeba in the playground: the touch still gives the player the ball, and no amoeba is drawn.
TEST_F(PachinkoItemTest, ATouchWithNoAmoebasGivesTheBallAndCallsNobody) {
    int draws = 0;
    // Counts how often the board asks for a random number; picking an amoeba to call would show up
    // here.
    board->randomValue = [&] {
        ++draws;
        return 0.5f;
    };
    TouchHandler::TouchInfo touch(1, Screen(board->transform().TransformPoint({2, 3, 0})),
                                  engine::TouchPhase::Began, &board->gameObject(),
                                  TouchHandler::TouchType::PlaygroundItem, nullptr);
    EXPECT_TRUE(board->HandleTouchDown(touch));
    EXPECT_EQ(draws, 0);
    EXPECT_TRUE(board->IsBallShown());
    EXPECT_FALSE(board->IsInUse());
    EXPECT_NEAR(BallLocal().x, 2.0f, 0.05f);
    EXPECT_NEAR(BallLocal().y, 3.0f, 0.05f);
}

TEST_F(PachinkoItemTest, ARestartedBallStartsOneAndAHalfRadiiInsideTheSidesAndOneBelowTheTop) {
    // The sides are -8.5 + 1.5 × 0.9 = -7.15 and its mirror image 7.15, and the draw goes evenly
    // from one to the other, so 0.5 lands in the middle. The height is 10.5 - 0.9 = 9.6.
    for (const auto& [draw, x] :
         std::vector<std::pair<float, float>>{{0.0f, -7.15f}, {1.0f, 7.15f}, {0.5f, 0}}) {
        // The draw is copied under its own name, because a structured binding cannot be captured
        // directly before C++20.
        board->randomValue = [draw = draw] { return draw; };
        board->RestartBall();
        EXPECT_TRUE(board->IsBallShown());
        EXPECT_NEAR(BallLocal().x, x, 1e-3f) << draw;
        EXPECT_NEAR(BallLocal().y, 9.6f, 1e-3f) << draw;
    }
}

TEST_F(PachinkoItemTest, UsersStandBelowTheMiddleOrSpreadFromFifteenToEightyFivePercent) {
    std::vector<AmoebaMaker*> amoebas = {&MakeAmoebaAt({-40, -40, 0}), &MakeAmoebaAt({0, -45, 0}),
                                         &MakeAmoebaAt({40, -40, 0})};
    // One user: below the middle, 0.6 of the board's height below its bottom edge.
    board->AddInUse(*amoebas[0]);
    Vector3 p = board->ApproachPosition(*amoebas[0]);
    EXPECT_NEAR(p.x, 0.0f, 1e-3f);
    // The board is 24 high, so 0.6 of it is 14.4. The waiting place is nearer, half the height or
    // 12 below the edge.
    EXPECT_NEAR(p.y, -12.0f - 14.4f, 1e-3f);
    EXPECT_NEAR(board->WaitPosition(*amoebas[0]).y, -12.0f - 12.0f, 1e-3f);
    board->AddInUse(*amoebas[1]);
    // On a board 20 wide, 15 percent from the left is -10 + 3 = -7, and 85 percent is 7. The first
    // user's place moves from 0 to -7 when the second joins, so a place is only good for the
    // current number of users.
    EXPECT_NEAR(board->ApproachPosition(*amoebas[0]).x, -7.0f, 1e-3f);
    EXPECT_NEAR(board->ApproachPosition(*amoebas[1]).x, 7.0f, 1e-3f);
    board->AddInUse(*amoebas[2]);
    const float expected[] = {-7.0f, 0.0f, 7.0f};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(board->ApproachPosition(*amoebas[i]).x, expected[i], 1e-3f) << i;
    EXPECT_TRUE(board->IsOn()) << "a user switches the board on";
}

TEST_F(PachinkoItemTest, TheExitPointLiesAQuarterOfTheHeightBelowTheBottomStraightBelowTheBall) {
    board->SetIsOn(true);
    PutBall({4, 0, 0});
    const Vector3 exit = board->BallExitPosition();
    EXPECT_NEAR(exit.x, 4.0f, 1e-3f);
    // A quarter of the height of 24 is 6.
    EXPECT_NEAR(exit.y, -12.0f - 6.0f, 1e-3f);
}

TEST_F(PachinkoItemTest, WithoutUsersABallOutsideSwitchesTheBoardOffFourSecondsLaterAHiddenOneAtOnce) {
    // The amoeba that used it has left; the ball lies below the board.
    AmoebaMaker& amoeba = MakeAmoebaAt({40, -50, 0});
    board->AddInUse(amoeba);
    board->RemoveInUse(amoeba);
    // The last user's leaving does not switch the board off by itself.
    ASSERT_TRUE(board->IsOn());
    PutBall({0, -40, 0});
    game.Step(2);
    // With the two frames before, this makes 230 frames, short of the 240 in four seconds. The 0.4
    // s below bring it to 254.
    Seconds(3.8f);
    EXPECT_TRUE(board->IsOn());
    Seconds(0.4f);
    EXPECT_FALSE(board->IsOn());
    EXPECT_FALSE(board->IsBallShown());

    board->SetIsOn(true);
    // Hiding the ball leaves nothing to wait for, so one frame is enough.
    board->BallLifetimeExpired();
    game.Step();
    EXPECT_FALSE(board->IsOn());
}

TEST_F(PachinkoItemTest, ACaughtBallIsBackAtTheTopTwoSecondsLater) {
    AmoebaMaker& amoeba = MakeAmoebaAt({0, -50, 0});
    board->AddInUse(amoeba);
    ASSERT_TRUE(board->IsOn());
    EXPECT_FALSE(ball->ReduceLifetime(1.0f / 60)) << "a lifetime of 0: the first contact takes it";
    EXPECT_FALSE(board->IsBallShown());
    Seconds(1.9f);
    EXPECT_FALSE(board->IsBallShown());
    int frames = 0;
    // 1.9 s are 114 frames, so the ball is due about 6 frames later. The limit of 12 keeps the
    // loop from running forever, and the lower bound of 4 below leaves room for rounding.
    while (!board->IsBallShown() && frames < 12) {
        game.Step();
        ++frames;
    }
    ASSERT_TRUE(board->IsBallShown());
    EXPECT_GE(frames, 4) << "not before 2 s";
    // The tolerance is wide because the ball may already have begun to fall when it is seen.
    EXPECT_NEAR(BallLocal().y, 9.6f, 0.5f);
}

TEST_F(PachinkoItemTest, PinsLampsAndFlipperMotorsRunOnlyWhileTheBoardIsOn) {
    const auto knobs = board->gameObject().GetComponentsInChildren<PachinkoKnob>(true);
    const auto lamps = board->gameObject().GetComponentsInChildren<PachinkoLight>(true);
    const auto hinges = board->gameObject().GetComponentsInChildren<engine::HingeJoint2D>(true);
    ASSERT_FALSE(knobs.empty());
    ASSERT_FALSE(lamps.empty());
    ASSERT_EQ(hinges.size(), 2u);
    // On comes before off: the board starts switched off, so only this order shows that switching
    // off really stops the parts.
    for (bool on : {true, false}) {
        board->SetIsOn(on);
        for (auto* knob : knobs) EXPECT_EQ(knob->enabled(), on);
        for (auto* lamp : lamps) EXPECT_EQ(lamp->enabled(), on);
        for (auto* hinge : hinges) EXPECT_EQ(hinge->useMotor(), on);
    }
}

// Lamps with delays a quarter second apart flash one after another, once a second each.
TEST_F(PachinkoItemTest, LampsFlashOnceASecondEachAfterItsDelay) {
    board->SetIsOn(true);
    auto lamps = board->gameObject().GetComponentsInChildren<PachinkoLight>(true);
    ASSERT_GE(lamps.size(), 2u);
    PachinkoLight& first = *lamps[0];
    PachinkoLight& second = *lamps[1];
    // The lamp's clock starts short of a full second by its delay: a delay of 0 starts at 1 and is
    // due at once, while one of 0.25 starts at 0.75 and is due a quarter second later.
    EXPECT_FLOAT_EQ(first.elapsed, 1.0f - first.firstDelay);
    game.Step(1);
    EXPECT_NE(first.renderer.get()->color, first.originalColor) << "a delay of 0 flashes at once";
    EXPECT_EQ(second.renderer.get()->color, second.originalColor);
    // Together with the frame before, this is 16 frames or about 0.27 s, just past the second
    // lamp's delay.
    Seconds(0.25f);
    EXPECT_NE(second.renderer.get()->color, second.originalColor);
}

}  // namespace
