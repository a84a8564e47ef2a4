// The amoeba's bubble chase: the draw-back and lunge at a bubble close ahead, the crawl to one
// off to the side, the single-sphere lunge, standing still while the blower is on without
// bubbles, and the end 2 to 3 s after the blower is off and empty.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "activities/toys/aquarium/bubbleblower/bubble_blower_behavior.h"
#include "bubble_blower_fixture.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_sphere.h"

namespace {

using State = BubbleBlowerBehavior::BlowerState;
using engine::Vector3;

class BubbleBlowerBehaviorTest : public blower_test::BubbleBlowerTest {
protected:
    void SetUp() override {
        blower_test::BubbleBlowerTest::SetUp();
        blower = &MakeBlower({0, 40, 0});
    }
    BubbleBlowerBehavior& Begin(AmoebaMaker& amoeba) {
        amoeba.cannotGrow = true;
        BubbleBlowerBehavior& chase = Get<BubbleBlowerBehavior>(amoeba);
        RunAlone(Manager(amoeba), chase, std::make_shared<BehaviorSessionInfo>(false, blower));
        EXPECT_TRUE(chase.IsRunning());
        return chase;
    }
    // A bubble `distance` from the head, `degrees` off its forward axis, and the blower's pass.
    void BubbleAt(AmoebaMaker& amoeba, float distance, float degrees) {
        AmoebaController& body = *amoeba.amoebaController();
        const Vector3 head = body.head.get()->transform().position();
        Vector3 f = body.HeadUnitForward();
        const float r = degrees * 3.14159265f / 180;
        const Vector3 d(f.x * std::cos(r) - f.y * std::sin(r), f.x * std::sin(r) + f.y * std::cos(r), 0);
        Bubbles(*blower, {head + d * distance});
        blower->HandleBubbles({}, {});
    }
    BubbleBlowerItem* blower = nullptr;
};

TEST_F(BubbleBlowerBehaviorTest, TheFirstChaserSwitchesTheBlowerOn) {
    AmoebaMaker& amoeba = MakeAmoebaAt({0, -20, 0});
    BubbleBlowerBehavior& chase = Begin(amoeba);
    EXPECT_EQ(chase.BehaviorName(), "Bubble Blower");
    EXPECT_TRUE(blower->IsOn());
    EXPECT_NE(blower->GetUser(amoeba), nullptr);
    EXPECT_EQ(chase.currentState, State::ChaseBubble);
    EXPECT_FLOAT_EQ(chase.escapeIfMinimalMovementExceeds, -1.0f);
}

TEST_F(BubbleBlowerBehaviorTest, ABubbleCloseAheadIsDrawnBackFromThenLungedAtOneOffToTheSideIsCrawledTo) {
    struct Case {
        float degrees;
        State after;
    };
    AmoebaMaker& amoeba = MakeAmoebaAt({0, -20, 0});
    BubbleBlowerBehavior& chase = Begin(amoeba);
    blower->particleSystem.get()->Stop(true);
    // Bubbles 4 across: radius 2, so within 7 of the head counts as close.
    for (const Case c : {Case{0, State::PullBackFromBubble}, Case{70, State::PullBackFromBubble},
                         Case{80, State::ChaseBubble}}) {
        chase.StartState(State::ChaseBubble);
        BubbleAt(amoeba, 6, c.degrees);
        chase.UpdateCurrentState();
        EXPECT_EQ(chase.currentState, c.after) << c.degrees;
    }
    // Ahead but beyond radius + 5: crawled to.
    chase.StartState(State::ChaseBubble);
    BubbleAt(amoeba, 7.5f, 0);
    chase.UpdateCurrentState();
    EXPECT_EQ(chase.currentState, State::ChaseBubble);
    // The draw-back turns into the lunge when its time runs out.
    BubbleAt(amoeba, 6, 0);
    chase.StartState(State::PullBackFromBubble);
    EXPECT_GE(chase.currentRemain, 0.1f);
    EXPECT_LE(chase.currentRemain, 0.3f);
    chase.currentRemain = 0;
    chase.UpdateCurrentState();
    EXPECT_EQ(chase.currentState, State::LungeAtBubble);
    EXPECT_GE(chase.currentRemain, 0.3f);
    EXPECT_LE(chase.currentRemain, 0.5f);
}

TEST_F(BubbleBlowerBehaviorTest, ASingleSphereAmoebaLungesGentlerThanALargerOne) {
    struct Case {
        int spheres;
        float low, high;
    };
    for (const Case c : {Case{1, 2, 3}, Case{3, 3, 6}}) {
        AmoebaMaker& amoeba = MakeAmoebaAt({c.spheres == 1 ? -30.0f : 30.0f, -20, 0}, c.spheres);
        BubbleBlowerBehavior& chase = Begin(amoeba);
        for (int i = 0; i < 8; ++i) {
            BubbleAt(amoeba, 6, 0);
            chase.StartState(State::LungeAtBubble);
            ASSERT_EQ(chase.currentState, State::LungeAtBubble);
            EXPECT_GE(chase.lungeForce, c.low) << c.spheres;
            EXPECT_LE(chase.lungeForce, c.high) << c.spheres;
        }
        // Without a bubble the lunge falls back to the chase at once.
        Bubbles(*blower, {});
        blower->HandleBubbles({}, {});
        chase.StartState(State::LungeAtBubble);
        EXPECT_EQ(chase.currentState, State::ChaseBubble);
    }
}

TEST_F(BubbleBlowerBehaviorTest,
       WhileOnWithoutBubblesTheAmoebaWaitsAndOnceOffAndEmptyItEndsTwoToThreeSecondsLater) {
    AmoebaMaker& amoeba = MakeAmoebaAt({0, -20, 0});
    BubbleBlowerBehavior& chase = Begin(amoeba);
    // On, the emitter held empty: the amoeba waits in the chase.
    blower->particleSystem.get()->Stop(true);
    game.Step(60);
    EXPECT_TRUE(chase.IsRunning());
    EXPECT_EQ(chase.currentState, State::ChaseBubble);
    // Off and empty: it lingers, and ends within 2 to 3 s.
    blower->SetOn(false, false);
    game.Step(2);
    EXPECT_EQ(chase.currentState, State::StopChasingBubbles);
    game.Step(int(60 * 1.9f));
    EXPECT_TRUE(chase.IsRunning());
    game.Step(int(60 * 1.2f));
    EXPECT_FALSE(chase.IsRunning());
    EXPECT_EQ(blower->GetUser(amoeba), nullptr);
}

TEST_F(BubbleBlowerBehaviorTest, SwitchingOnAgainWhileLingeringGoesBackToTheChase) {
    AmoebaMaker& amoeba = MakeAmoebaAt({0, -20, 0});
    BubbleBlowerBehavior& chase = Begin(amoeba);
    blower->particleSystem.get()->Stop(true);
    blower->SetOn(false, false);
    game.Step(2);
    ASSERT_EQ(chase.currentState, State::StopChasingBubbles);
    blower->SetOn(true, false);
    blower->particleSystem.get()->Stop(true);
    game.Step();
    EXPECT_EQ(chase.currentState, State::ChaseBubble);
    EXPECT_TRUE(chase.IsRunning());
}

}  // namespace
