// The bubble blower: the pop sound once however many bubbles went, pops by touch and by an
// amoeba's bite, the nearest bubble of each user, the taps that switch it on and off, and the
// fish's sway with its shift of the limits.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "activities/toys/aquarium/bubbleblower/bubble_blower_behavior.h"
#include "bubble_blower_fixture.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_sphere.h"

namespace {

using engine::Vector3;

class BubbleBlowerItemTest : public blower_test::BubbleBlowerTest {
protected:
    // The mean level of the blower's last output, once a few frames have filled it.
    float OutputLevel(BubbleBlowerItem& blower) {
        std::vector<float> samples(512);
        blower.audioSource.get()->GetOutputData(samples.data(), 512, 0);
        float sum = 0;
        for (float s : samples) sum += std::abs(s);
        return sum / 512;
    }
    TouchHandler::TouchInfo Tap(BubbleBlowerItem& blower) {
        TouchHandler::TouchInfo info(0, Screen(blower.transform().position()), engine::TouchPhase::Began,
                                     &blower.gameObject(), TouchHandler::TouchType::PlaygroundItem, nullptr);
        info.touchPosition = info.touchDownPosition;
        return info;
    }
    static Vector3 HeadOf(AmoebaMaker& amoeba) {
        return amoeba.amoebaController()->head.get()->transform().position();
    }
};

TEST_F(BubbleBlowerItemTest, TwoBubblesGoneInOneFrameGiveOnePopSound) {
    BubbleBlowerItem& blower = MakeBlower();
    blower.popClips = {Steady(0.3f)};
    blower.onClip = nullptr;
    struct Case {
        int before, after;
        float level;  // one pop of 0.3, or none
    };
    for (const Case c : {Case{3, 1, 0.3f}, Case{1, 1, 0.0f}, Case{2, 0, 0.3f}}) {
        blower.audioSource.get()->Stop();
        std::vector<Vector3> at;
        for (int i = 0; i < c.before; ++i) at.push_back({float(20 + 6 * i), 30, 0});
        Bubbles(blower, at);
        blower.HandleBubbles({}, {});
        at.resize(size_t(c.after));
        Bubbles(blower, at);
        blower.HandleBubbles({}, {});
        // The frames that fill the output pass over the same bubbles: no further pop.
        game.Step(6);
        EXPECT_NEAR(OutputLevel(blower), c.level, 0.05f) << c.before << " to " << c.after;
    }
}

TEST_F(BubbleBlowerItemTest, ATouchPopsABubbleWithinOneBubbleSizeOfItsCentre) {
    BubbleBlowerItem& blower = MakeBlower();
    struct Case {
        float dx;
        bool popped;
    };
    // Bubbles 4 across: a touch 3.9 away pops, one 4.1 away does not.
    for (const Case c : {Case{3.9f, true}, Case{4.1f, false}, Case{0, true}}) {
        Bubbles(blower, {{20, 30, 0}});
        const Vector3 touch[] = {{20 + c.dx, 30, 0}};
        const int id[] = {-1};
        blower.HandleBubbles(touch, id);
        EXPECT_EQ(blower.particleSystem.get()->particles()[0].remainingLifetime <= 0, c.popped) << c.dx;
    }
}

TEST_F(BubbleBlowerItemTest, AnAmoebasBitePopsOnlyWithinHalfTheBubblesRadius) {
    BubbleBlowerItem& blower = MakeBlower();
    AmoebaMaker& amoeba = MakeAmoebaAt({-30, 0, 0});
    blower.AddInUse(amoeba);
    struct Case {
        float dx;  // of the bubble's centre from the head; the bubble is 8 across, radius 4
        bool popped;
    };
    for (const Case c : {Case{1.9f, true}, Case{2.1f, false}, Case{3.5f, false}}) {
        const Vector3 head = HeadOf(amoeba);
        Bubbles(blower, {{head.x + c.dx, head.y, 0}, {head.x + 30, head.y, 0}}, 8);
        blower.HandleBubbles({}, {});
        EXPECT_TRUE(blower.HasClosestBubble(amoeba));
        EXPECT_NEAR(blower.GetClosestBubblePosition(amoeba).x, head.x + c.dx, 1e-3f);
        EXPECT_FLOAT_EQ(blower.GetClosestBubbleRadius(amoeba), 4.0f);
        blower.PopNextFrame(amoeba);
        blower.HandleBubbles({}, {});
        EXPECT_EQ(blower.particleSystem.get()->particles()[0].remainingLifetime <= 0, c.popped) << c.dx;
        EXPECT_FALSE(blower.GetUser(amoeba)->popNextFrame) << "a request lives one frame";
    }
    // Without bubbles the nearest one is cleared and the blower's own position stands in.
    Bubbles(blower, {});
    blower.HandleBubbles({}, {});
    EXPECT_FALSE(blower.HasClosestBubble(amoeba));
    EXPECT_EQ(blower.GetClosestBubblePosition(amoeba), blower.transform().position());
    EXPECT_FLOAT_EQ(blower.GetClosestBubbleRadius(amoeba), 0.0f);
}

TEST_F(BubbleBlowerItemTest, ATapSwitchesOnAndSendsEveryAmoebaAndASecondTapSwitchesOff) {
    BubbleBlowerItem& blower = MakeBlower();
    AmoebaMaker& a = MakeAmoebaAt({-30, 0, 0});
    AmoebaMaker& b = MakeAmoebaAt({30, 0, 0});
    EXPECT_FALSE(blower.IsOn());
    TouchHandler::TouchInfo tap = Tap(blower);
    blower.HandleSingleTap(tap);
    EXPECT_TRUE(blower.IsOn());
    EXPECT_FLOAT_EQ(blower.onRemain, 30.0f);
    EXPECT_TRUE(blower.particleSystem.get()->isEmitting());
    game.Step(2);
    for (AmoebaMaker* amoeba : {&a, &b}) {
        auto* chase = Manager(*amoeba).GetActiveBehavior<BubbleBlowerBehavior>();
        ASSERT_NE(chase, nullptr);
        EXPECT_TRUE(chase->IsRunning());
        EXPECT_NE(blower.GetUser(*amoeba), nullptr);
    }
    // Off again: the emitter stops blowing, bubbles already out stay; nobody is sent.
    const int out = Count(blower);
    blower.HandleSingleTap(tap);
    EXPECT_FALSE(blower.IsOn());
    EXPECT_FALSE(blower.particleSystem.get()->isEmitting());
    EXPECT_EQ(Count(blower), out);
}

TEST_F(BubbleBlowerItemTest, TheBlowerSwitchesItselfOffAfterThirtySeconds) {
    BubbleBlowerItem& blower = MakeBlower();
    blower.SetOn(true, false);
    game.Step(60 * 29);
    EXPECT_TRUE(blower.IsOn());
    // Switching on again does not extend the time.
    blower.SetOn(true, false);
    game.Step(90);
    EXPECT_FALSE(blower.IsOn());
}

TEST_F(BubbleBlowerItemTest, TheSwayShiftsItsLimitsOnlyWhenTheyLieBeyondAFullTurn) {
    BubbleBlowerItem& blower = MakeBlower();
    EXPECT_FLOAT_EQ(blower.rotation, 180.0f);
    struct Case {
        float lower, upper;
        float lowerAfter, upperAfter;
    };
    const Case cases[] = {{110, 250, 110, 250}, {300, 420, -60, 60}, {-420, -300, -60, 60}};
    for (const Case& c : cases) {
        blower.lowerLimit = c.lower;
        blower.upperLimit = c.upper;
        blower.rotation = c.upper - 1;
        blower.increasing = true;
        // Up to the upper limit, then down to the lower one, where it turns up again.
        bool wentDown = false;
        for (int i = 0; i < 200; ++i) {
            blower.Sway(0.05f);
            if (!blower.increasing)
                wentDown = true;
            else if (wentDown)
                break;
        }
        EXPECT_FLOAT_EQ(blower.lowerLimit, c.lowerAfter) << c.lower;
        EXPECT_FLOAT_EQ(blower.upperLimit, c.upperAfter) << c.lower;
        EXPECT_FLOAT_EQ(blower.rotation, c.lowerAfter) << c.lower;
    }
    // A step past a limit stops on it.
    blower.lowerLimit = 110;
    blower.upperLimit = 250;
    blower.rotation = 245;
    blower.increasing = true;
    blower.Sway(0.1f);
    EXPECT_FLOAT_EQ(blower.rotation, 250.0f);
    EXPECT_FALSE(blower.increasing);
}

}  // namespace
