// The amoeba at the pachinko board: the draw of its mood, the catch and its award, the way back
// below the board when the ball vanishes, the lunge, the end after the time of use and the award
// multipliers after the player's touch.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "activities/toys/activity/pachinko/pachinko_behavior.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/collision2d.h"
#include "pachinko_fixture.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_sphere.h"

namespace {

using State = PachinkoBehavior::State;
using engine::Vector3;

// Checks how an amoeba at the pachinko board changes state, what a catch earns it and when its run
// ends. Begin starts a run on the board, and most tests then force the state, a timer or the
// random draw and call the behaviour's own steps directly instead of waiting for them. The board
// and its ball are shared with the behaviour, so hiding, restarting or moving the ball decides
// what the next update does.
class PachinkoBehaviorTest : public pachinko_test::PachinkoTest {
protected:
    void SetUp() override {
        pachinko_test::PachinkoTest::SetUp();
        amoeba = &MakeAmoebaAt({0, -50, 0}, 3);
        amoeba->cannotGrow = true;
        behavior = &Get<PachinkoBehavior>(*amoeba);
    }
    void Begin() {
        auto session = std::make_shared<BehaviorSessionInfo>(false, board);
        RunAlone(Manager(*amoeba), *behavior, session);
        ASSERT_TRUE(behavior->IsRunning());
    }
    // The head's contact with the ball, as the head sphere reports it.
    void HeadTouchesBall() {
        AmoebaSphere& head = *amoeba->amoebaController()->head.get();
        engine::Collision2D contact;
        // Only the other collider is filled in, as it is what identifies the ball. No physics step
        // is needed to bring about the contact.
        contact.otherColliderRef = ball->gameObject().GetComponent<engine::CircleCollider2D>();
        behavior->HandleSphereCollision(head, contact, true, true);
    }
    AmoebaMaker* amoeba = nullptr;
    PachinkoBehavior* behavior = nullptr;
};

TEST_F(PachinkoBehaviorTest, TheBehaviourKnowsTheBoardsAndEachRunStartsWithTheApproach) {
    EXPECT_EQ(behavior->BehaviorName(), "Pachinko");
    EXPECT_EQ(behavior->allPachinkoItems.size(), 1u);
    EXPECT_FALSE(behavior->IsHighPriority());
    EXPECT_FLOAT_EQ(behavior->escapeIfMinimalMovementExceeds, -1.0f);
    // Set before the start as if left over from an earlier run; a behaviour that kept its old
    // state would fail the check after Begin.
    behavior->currentState = State::TrackExit;
    Begin();
    EXPECT_EQ(behavior->currentState, State::Approach);
    EXPECT_TRUE(board->IsInUseByAmoeba(*amoeba));
    EXPECT_TRUE(board->IsOn());
    EXPECT_FLOAT_EQ(behavior->autoEndBehaviorRemain, 15.0f);
    Manager(*amoeba).EndActiveBehaviors();
    EXPECT_FALSE(board->IsInUseByAmoeba(*amoeba));
}

TEST_F(PachinkoBehaviorTest, TheMoodFollowsTheDrawAndADrawOfOneGivesTheApproach) {
    // The values lie on both sides of each third. Three times the draw, rounded down, gives the
    // row: 0.333 gives 0 and sits, 0.334 gives 1 and attacks, 0.667 gives 2 and tracks the exit. A
    // draw of exactly 1 gives 3, past the three moods, and falls to the approach.
    const std::vector<std::pair<float, State>> cases = {
        {0.0f, State::Sit},          {0.333f, State::Sit},       {0.334f, State::AttackBall},
        {0.666f, State::AttackBall}, {0.667f, State::TrackExit}, {0.999f, State::TrackExit},
        {1.0f, State::Approach},
    };
    for (const auto& [draw, state] : cases) EXPECT_EQ(PachinkoBehavior::ChoiceForDraw(draw), state) << draw;
}

TEST_F(PachinkoBehaviorTest, ACatchGivesMoodHungerAndStressAtOnceAndTheAmoebaKeepsStill) {
    Begin();
    // The state is forced, so the catch does not depend on the walk to the board or on the mood
    // drawn there.
    behavior->StartState(State::AttackBall);
    AmoebaStateDynamics& states = *amoeba->stateDynamics;
    const char* keys[] = {"moo", "hun", "str"};
    for (const char* key : keys) states.SetStateValue(key, 0.5f);
    HeadTouchesBall();
    float after[3];
    for (int i = 0; i < 3; ++i) after[i] = states.GetStateValue(keys[i]);
    // The same units given by hand from the same values: mood +2, hunger -7, stress -1.
    for (const char* key : keys) states.SetStateValue(key, 0.5f);
    // The expected values come from the same call that applies units to a state, so the test need
    // not know how units turn into state values.
    states.AddStateUnits({{"moo", 2.0f}, {"hun", -7.0f}, {"str", -1.0f}}, 1, 1);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(after[i], states.GetStateValue(keys[i]), 1e-5f) << keys[i];
    // Guards the comparison above, which would also pass if neither way of giving the award
    // changed anything.
    EXPECT_GT(after[0], 0.5f);
    EXPECT_EQ(behavior->currentState, State::WaitMotionless);
    EXPECT_GE(behavior->waitMotionlessRemain, 1.0f);
    EXPECT_LE(behavior->waitMotionlessRemain, 2.0f);
    EXPECT_FALSE(board->IsBallShown());
}

TEST_F(PachinkoBehaviorTest, AContactOfAnotherSphereOrAnotherObjectTakesNothing) {
    Begin();
    behavior->StartState(State::AttackBall);
    // The contact names the right ball, but the tail reports it; only the reporting sphere differs
    // from a catch.
    AmoebaSphere& tail = *amoeba->amoebaController()->tail.get();
    engine::Collision2D contact;
    contact.otherColliderRef = ball->gameObject().GetComponent<engine::CircleCollider2D>();
    behavior->HandleSphereCollision(tail, contact, true, true);
    EXPECT_TRUE(board->IsBallShown());
    EXPECT_EQ(behavior->currentState, State::AttackBall);
}

// A ball that vanishes while the amoeba goes for it: a draw below 0.3 sends it back below the
// board; otherwise it waits and draws a new mood once the ball is back.
TEST_F(PachinkoBehaviorTest, AVanishedBallSendsTheAmoebaBackThreeTimesInTen) {
    int back = 0;
    // The draws run from 0.0 to 0.9 in tenths. 0.0, 0.1 and 0.2 lie below the limit and 0.3 does
    // not, so the count is exactly 3 and leaves nothing to chance.
    for (int i = 0; i < 10; ++i) {
        Begin();
        behavior->StartState(State::AttackBall);
        board->BallLifetimeExpired();
        const float draw = float(i) / 10.0f;
        // Fixed only after the start and the forced state, so that the draw meets the vanished
        // ball and is not used up earlier.
        behavior->randomValue = [draw] { return draw; };
        behavior->UpdateCurrentState();
        if (behavior->currentState == State::Approach) {
            ++back;
        } else {
            EXPECT_EQ(behavior->currentState, State::AttackBall);
            EXPECT_TRUE(behavior->waitForReactivate);
            board->RestartBall();
            // A draw of 0 makes the new mood predictable: it lies in the first third, which is
            // Sit.
            behavior->randomValue = [] { return 0.0f; };
            behavior->UpdateCurrentState();
            EXPECT_EQ(behavior->currentState, State::Sit);
        }
        // The behaviour outlives the round, so the fixed draw is removed before the next run
        // starts.
        behavior->randomValue = nullptr;
        Manager(*amoeba).EndActiveBehaviors();
    }
    EXPECT_EQ(back, 3);
}

TEST_F(PachinkoBehaviorTest, TheLungePushesOnlyWithinTwentyUnitsAndSeventyFiveDegrees) {
    Begin();
    board->SetIsOn(true);
    AmoebaController& body = *amoeba->amoebaController();
    struct Case {
        float distance, degrees;
        bool pushes;
    };
    // Each limit has a case on either side: 19.5 and 20.5 units straight ahead, then 70 and 80
    // degrees at 10 units. Only one quantity is near its limit at a time, so a failure tells which
    // one is wrong.
    const std::vector<Case> cases = {
        {10, 0, true}, {19.5f, 0, true}, {20.5f, 0, false}, {10, 70, true}, {10, 80, false}, {10, 180, false},
    };
    for (const Case& c : cases) {
        const Vector3 head = body.head.get()->transform().position();
        Vector3 forward = body.HeadUnitForward();
        // The depth is dropped before normalising. The other way round, the direction would be
        // shorter than 1 and the ball would end up nearer than the case says.
        forward.z = 0;
        forward = glm::normalize(forward);
        const float a = glm::radians(c.degrees);
        // Turns the forward direction within the plane: a forward of (1, 0) turned by 70 degrees
        // becomes about (0.34, 0.94).
        const Vector3 dir(forward.x * std::cos(a) - forward.y * std::sin(a),
                          forward.x * std::sin(a) + forward.y * std::cos(a), 0);
        const Vector3 at = head + dir * c.distance;
        // The ball keeps its own depth; only its place in the plane is set.
        ball->rb.get()->transform().setPosition({at.x, at.y, ball->rb.get()->transform().position().z});
        EXPECT_EQ(behavior->Lunge(), c.pushes) << c.distance << " at " << c.degrees;
    }
}

TEST_F(PachinkoBehaviorTest, AfterFiveSecondsOfUseTheRunEndsOnceTheBallIsCaught) {
    Begin();
    // Arrived below the board: the use time starts and the auto end is off.
    const Vector3 approach = board->ApproachPosition(*amoeba);
    // The head is put at the goal directly, so the single update below sees the arrival without
    // the walk.
    amoeba->amoebaController()->head.get()->transform().setPosition(approach);
    behavior->UpdateCurrentState();
    ASSERT_NE(behavior->currentState, State::Approach);
    EXPECT_FLOAT_EQ(behavior->useRemain, 5.0f);
    EXPECT_LT(behavior->autoEndBehaviorRemain, 0.0f);
    // 0.05 s is 3 frames at 60 a second, and the 0.2 s below are 12, so the use time surely runs
    // out while the ball is still shown.
    behavior->useRemain = 0.05f;
    Seconds(0.2f);
    EXPECT_TRUE(behavior->IsRunning()) << "the ball is still out";
    // The timer stops at zero and does not run on below it while the run waits for the ball.
    EXPECT_FLOAT_EQ(behavior->useRemain, 0.0f);
    board->BallLifetimeExpired();
    game.Step();
    EXPECT_FALSE(behavior->IsRunning());
}

TEST_F(PachinkoBehaviorTest, AwardsRiseWithinFiveSecondsOfThePlayersTouchOnTheBoard) {
    Begin();
    EXPECT_FLOAT_EQ(behavior->awardUnitsPerSecondGoodMultiplier, 1.0f);
    TouchHandler::TouchInfo touch(1, Screen(board->transform().position()), engine::TouchPhase::Began,
                                  &board->gameObject(), TouchHandler::TouchType::PlaygroundItem, nullptr);
    board->HandleTouchDown(touch);
    // The touch on the board passed the drag on to the ball, so it is the ball that has to hear of
    // the release.
    ball->HandleTouchUp(touch);
    game.Step();
    ASSERT_TRUE(behavior->IsRunning());
    EXPECT_FLOAT_EQ(behavior->awardUnitsPerSecondGoodMultiplier, 2.5f);
    EXPECT_FLOAT_EQ(behavior->awardUnitsPerSecondBadMultiplier, 1.0f);
    Seconds(5.1f);
    // The run may have ended by itself during these 5.1 seconds, and the multiplier is only
    // checked if it is still going.
    if (behavior->IsRunning()) {
        EXPECT_FLOAT_EQ(behavior->awardUnitsPerSecondGoodMultiplier, 1.0f);
    }
}

TEST_F(PachinkoBehaviorTest, WithoutABoardTheWeightIsZeroAndARunEndsAtOnce) {
    EXPECT_GT(behavior->GetSelectionWeight(), -1.0f);
    // The behaviour is told of the removal directly. The board itself still exists, so the empty
    // list comes from the notice alone.
    behavior->EnclosureChanged(Enclosure::ChangeListenerType::ItemRemoved, board);
    EXPECT_TRUE(behavior->allPachinkoItems.empty());
    EXPECT_FLOAT_EQ(behavior->GetSelectionWeight(), 0.0f);
    RunAlone(Manager(*amoeba), *behavior, std::make_shared<BehaviorSessionInfo>(false, behavior));
    EXPECT_FALSE(behavior->IsRunning());
}

}  // namespace
