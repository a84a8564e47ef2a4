// The amoeba's play with the bobble head: the jab's length with and without a hit, the pull-back
// rule, the anchors of the first and later jabs, the play time started once, the jab force by
// physical ability, and the figure taken away mid-play.

#include <gtest/gtest.h>

#include <memory>

#include "activities/toys/aquarium/bobblehead/bobble_head_behavior.h"
#include "bobble_head_fixture.h"
#include "engine/physics/collision2d.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/life/amoeba_state_dynamics.h"

namespace {

using State = BobbleHeadBehavior::BobbleState;
using engine::Vector3;

// The tests mostly step through the play by hand: StartState enters a state, and the timers and
// forces it sets are read before a frame can run them down. Those values are drawn at random, so
// they are checked against ranges.
class BobbleHeadBehaviorTest : public bobble_test::BobbleHeadTest {
protected:
    void SetUp() override {
        // The base comes first, because MakeFigure needs the playground and its registered
        // templates.
        bobble_test::BobbleHeadTest::SetUp();
        figure = &MakeFigure();
    }
    // Runs the play as the amoeba's only behaviour, with the figure handed over in the session
    // info, so a test need not wait for the behaviour to be chosen.
    BobbleHeadBehavior& Begin(AmoebaMaker& amoeba) {
        amoeba.cannotGrow = true;
        BobbleHeadBehavior& play = Get<BobbleHeadBehavior>(amoeba);
        RunAlone(Manager(amoeba), play, std::make_shared<BehaviorSessionInfo>(false, figure));
        EXPECT_TRUE(play.IsRunning());
        return play;
    }
    // The head sphere touching the figure's head.
    engine::Collision2D HeadContact() {
        engine::Collision2D contact;
        // Only the other collider is filled in, so a hit has to be recognised from that alone.
        contact.otherColliderRef = figure->head.get()->gameObject().GetComponent<engine::Collider2D>();
        return contact;
    }
    // Not owned: the figure lives under the enclosure and is made anew for each test.
    BobbleHeadItem* figure = nullptr;
};

TEST_F(BobbleHeadBehaviorTest, TheBehaviourKnowsTheFiguresAndTakesASide) {
    AmoebaMaker& amoeba = MakeAmoebaAt({-40, 0, 0});
    BobbleHeadBehavior& play = Begin(amoeba);
    EXPECT_EQ(play.BehaviorName(), "Bobble Head");
    EXPECT_EQ(play.allBobbleHeads.size(), 1u);
    EXPECT_EQ(play.currentState, State::MoveToBobble);
    // Coming from x = -40, the amoeba is nearer the left side, which is number 0.
    EXPECT_EQ(figure->AmoebaPositionNumber(amoeba), 0);
    EXPECT_TRUE(figure->IsInUseByAmoeba(amoeba));
    // This limit covers the walk to the figure; a drawn play time replaces it once the walk is
    // over.
    EXPECT_FLOAT_EQ(play.autoEndBehaviorRemain, 15.0f);
}

TEST_F(BobbleHeadBehaviorTest, AJabWithoutAHitRunsItsTimeAndOneWithAHitEndsSoonAfterTheContact) {
    AmoebaMaker& amoeba = MakeAmoebaAt({-40, 0, 0});
    BobbleHeadBehavior& play = Begin(amoeba);
    play.StartState(State::PokeForward);
    EXPECT_GE(play.currentRemain, 0.5f);
    EXPECT_LE(play.currentRemain, 0.8f);
    EXPECT_FALSE(play.hasHitHeadDuringPokeForward);
    AmoebaSphere& head = *amoeba.amoebaController()->head.get();
    const engine::Collision2D contact = HeadContact();
    play.HandleSphereCollision(head, contact, true, true);
    EXPECT_TRUE(play.hasHitHeadDuringPokeForward);
    // Even the longest remainder after a hit, 0.1, is far below the shortest full jab, 0.5, so the
    // two ranges can't be confused.
    EXPECT_GE(play.currentRemain, 0.05f);
    EXPECT_LE(play.currentRemain, 0.1f);
    // A later contact of the same jab does not shorten it again.
    play.currentRemain = 0.07f;
    // 0.07 lies within the range a hit draws from, so a range check would miss a second draw; the
    // exact comparison catches it.
    play.HandleSphereCollision(head, contact, true, true);
    EXPECT_FLOAT_EQ(play.currentRemain, 0.07f);
    // A contact outside a jab, or of another sphere, counts for nothing.
    play.StartState(State::PullBackward);
    const float pull = play.currentRemain;
    EXPECT_GE(pull, 0.3f);
    EXPECT_LE(pull, 0.5f);
    // The pull-back has at least 0.3 left, so being cut to a hit's 0.1 or less would show.
    play.HandleSphereCollision(head, contact, true, true);
    EXPECT_FLOAT_EQ(play.currentRemain, pull);
}

TEST_F(BobbleHeadBehaviorTest, TheFirstJabAfterSettingKeepsTheAnchorsFreeAndLaterOnesFixThem) {
    AmoebaMaker& amoeba = MakeAmoebaAt({-40, 0, 0});
    BobbleHeadBehavior& play = Begin(amoeba);
    AmoebaController& body = *amoeba.amoebaController();
    // Passing through PreparePosition is what makes the next jab count as a first one.
    play.StartState(State::PreparePosition);
    play.StartState(State::PokeForward);
    EXPECT_FALSE(body.IsAnchorsFixed());
    // The pull-back fixes the anchors, and the jab after it must leave them fixed.
    play.StartState(State::PullBackward);
    EXPECT_TRUE(body.IsAnchorsFixed());
    play.StartState(State::PokeForward);
    EXPECT_TRUE(body.IsAnchorsFixed());
    // Moving away frees the anchors again, and a new PreparePosition starts the cycle over.
    play.StartState(State::MoveBackward);
    EXPECT_FALSE(body.IsAnchorsFixed());
    play.StartState(State::PreparePosition);
    play.StartState(State::PokeForward);
    EXPECT_FALSE(body.IsAnchorsFixed());
}

TEST_F(BobbleHeadBehaviorTest, APullBackFarEnoughOutAlwaysJabsAgain) {
    AmoebaMaker& amoeba = MakeAmoebaAt({-40, 0, 0});
    BobbleHeadBehavior& play = Begin(amoeba);
    AmoebaSphere& head = *amoeba.amoebaController()->head.get();
    struct Case {
        float headX;  // the figure stands at 0, its rough half width 13, this amoeba on the left
        bool far;
    };
    // At -20 the head is beyond the half width of 13, at -10 within it.
    for (const Case c : {Case{-20, true}, Case{-10, false}}) {
        int jabs = 0;
        for (int i = 0; i < 20; ++i) {
            // Put back each round, so that all 20 decisions start from the same distance.
            head.transform().setPosition(Vector3(c.headX, 10, 0));
            EXPECT_EQ(figure->IsSufficientDistanceForPullBack(amoeba), c.far);
            play.StartState(State::PullBackward);
            // With no time left, the next update ends the pull-back and picks the following state
            // without a frame passing.
            play.currentRemain = 0;
            play.UpdateCurrentState();
            jabs += play.currentState == State::PokeForward;
        }
        if (c.far)
            EXPECT_EQ(jabs, 20);
        else {
            // Close in, the next state is left to chance: 3 to 17 jabs out of 20 pass, which
            // excludes a fixed choice either way.
            EXPECT_GT(jabs, 2);
            EXPECT_LT(jabs, 18);
        }
    }
}

TEST_F(BobbleHeadBehaviorTest, ThePlayTimeStartsOnceOnLeavingTheWalkToTheFigure) {
    AmoebaMaker& amoeba = MakeAmoebaAt({-40, 0, 0});
    BobbleHeadBehavior& play = Begin(amoeba);
    play.StartState(State::PreparePosition);
    const float playTime = play.autoEndBehaviorRemain;
    EXPECT_GE(playTime, 5.0f);
    EXPECT_LE(playTime, 15.0f);
    // Ten frames bring the timer below its first value; the state changes that follow, a second
    // PreparePosition among them, must not raise it back.
    game.Step(10);
    play.StartState(State::PokeForward);
    play.StartState(State::PullBackward);
    play.StartState(State::PreparePosition);
    EXPECT_LT(play.autoEndBehaviorRemain, playTime);
}

TEST_F(BobbleHeadBehaviorTest, TheJabForceFollowsPhysicalAbility) {
    struct Case {
        float phy, low, high;
    };
    // The two force ranges don't overlap, so a force that ignored the ability would fail one of
    // the cases.
    for (const Case c : {Case{0, 2, 3}, Case{1, 5, 6}}) {
        // The first amoeba is still playing on the left when the second case begins, so the second
        // comes from the right.
        AmoebaMaker& amoeba = MakeAmoebaAt({c.phy == 0 ? -40.0f : 40.0f, 0, 0});
        amoeba.stateDynamics->SetStateValue("phy", c.phy);
        BobbleHeadBehavior& play = Begin(amoeba);
        for (int i = 0; i < 10; ++i) {
            play.StartState(State::PokeForward);
            EXPECT_GE(play.pokeForwardForce, c.low) << c.phy;
            EXPECT_LE(play.pokeForwardForce, c.high) << c.phy;
        }
    }
}

TEST_F(BobbleHeadBehaviorTest, TheAmoebaLeavesWhenTheFigureIsTakenAwayMidPlay) {
    AmoebaMaker& amoeba = MakeAmoebaAt({-40, 0, 0});
    BobbleHeadBehavior& play = Begin(amoeba);
    play.StartState(State::PreparePosition);
    play.StartState(State::PokeForward);
    enclosure->RemoveTransientPlaygroundItem(*figure->container.get(), false);
    // Checked before any frame is stepped: the removal itself has to end the play and clear its
    // reference to the figure.
    EXPECT_FALSE(play.IsRunning());
    EXPECT_EQ(play.bobbleHead.get(), nullptr);
    // Two more frames show that the play doesn't start again by itself.
    game.Step(2);
    EXPECT_FALSE(play.IsRunning());
}

}  // namespace
