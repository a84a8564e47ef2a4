// The amoeba's dance: the call of the music, the dance that ends when the music stops, and the
// dance an amoeba chooses by itself: the nearer place at the boombox, the wait, the head's poke
// that starts the first track, the start by someone else, and the give-up of an approach or a
// poke that never lands.

#include <gtest/gtest.h>

#include <memory>

#include "activities/toys/aquarium/boombox/dance_behavior.h"
#include "boombox_fixture.h"
#include "engine/physics/rigidbody2d.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_sphere.h"

namespace {

using State = DanceBehavior::DanceState;
using engine::Vector3;

class DanceBehaviorTest : public boombox_test::BoomboxTest {
protected:
    void SetUp() override {
        boombox_test::BoomboxTest::SetUp();
        boombox = &MakeBoombox({0, 0, 0}, [](BoomboxItem& b) {
            ThreeTracks(b);
            b.rb.get()->setBodyType(engine::RigidbodyType2D::Kinematic);
        });
    }
    // The dance begun without a boombox named, as the amoeba's own choice begins it.
    DanceBehavior& ChooseToDance(AmoebaMaker& amoeba) {
        amoeba.cannotGrow = true;
        DanceBehavior& dance = Get<DanceBehavior>(amoeba);
        RunAlone(Manager(amoeba), dance);
        EXPECT_TRUE(dance.IsRunning());
        return dance;
    }
    // Frames until `done` holds, at most `frames`.
    template <class Fn>
    bool StepUntil(Fn&& done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            game.Step();
        }
        return done();
    }
    BoomboxItem* boombox = nullptr;
};

TEST_F(DanceBehaviorTest, TheDanceKnowsTheBoomboxesAndWeighsNothingWithoutOne) {
    AmoebaMaker& amoeba = MakeAmoebaAt({-30, 0, 0});
    DanceBehavior& dance = Get<DanceBehavior>(amoeba);
    EXPECT_EQ(dance.BehaviorName(), "Dance");
    ASSERT_EQ(dance.boomboxItems.size(), 1u);
    EXPECT_EQ(dance.boomboxItems[0].get(), boombox);
    enclosure->RemoveTransientPlaygroundItem(*boombox->container.get(), false);
    EXPECT_TRUE(dance.boomboxItems.empty());
    EXPECT_FLOAT_EQ(dance.GetSelectionWeight(), 0.0f);
}

TEST_F(DanceBehaviorTest, ACallWithoutMusicEndsAtOnce) {
    AmoebaMaker& amoeba = MakeAmoebaAt({-30, 0, 0});
    DanceBehavior& dance = Get<DanceBehavior>(amoeba);
    RunAlone(Manager(amoeba), dance, std::make_shared<BehaviorSessionInfo>(false, boombox));
    EXPECT_FALSE(dance.IsRunning());
}

TEST_F(DanceBehaviorTest, AnAmoebaChoosingToDanceGoesToTheNearerPlaceAtTheBoombox) {
    struct Case {
        float startY;
        float placeSign;  // below the boombox (-1) or above it (+1)
    };
    for (const Case c : {Case{-35, -1}, Case{35, 1}}) {
        AmoebaMaker& amoeba = MakeAmoebaAt({5, c.startY, 0});
        DanceBehavior& dance = ChooseToDance(amoeba);
        EXPECT_TRUE(dance.mustTurnOnBoomboxFirst);
        EXPECT_EQ(dance.musicItem.get(), boombox);
        EXPECT_EQ(dance.currentState, State::Approach);
        EXPECT_GE(dance.giveUpRemain, 10.0f);
        EXPECT_LE(dance.giveUpRemain, 15.0f);
        EXPECT_FLOAT_EQ(dance.escapeIfMinimalMovementExceeds, 2.0f);
        // The box is 16 high: its edge lies 8 from its centre, the place two head radii beyond.
        const float r = amoeba.amoebaController()->head.get()->naturalTargetScale();
        const Vector3 place = dance.ApproachTarget();
        EXPECT_NEAR(place.x, 0.0f, 1e-3f) << c.startY;
        EXPECT_NEAR(place.y, c.placeSign * (8 + 2 * r), 1e-3f) << c.startY;
    }
}

TEST_F(DanceBehaviorTest, TheAmoebaWaitsAtTheBoomboxThenItsHeadsPokeStartsTheFirstTrack) {
    AmoebaMaker& amoeba = MakeAmoebaAt({0, -30, 0});
    DanceBehavior& dance = ChooseToDance(amoeba);
    ASSERT_TRUE(StepUntil([&] { return dance.currentState != State::Approach; }, 60 * 12));
    ASSERT_EQ(dance.currentState, State::Wait);
    EXPECT_FLOAT_EQ(dance.giveUpRemain, -1.0f);
    EXPECT_GE(dance.currentStateRemain, 1.9f);
    EXPECT_LE(dance.currentStateRemain, 3.0f);
    ASSERT_TRUE(StepUntil([&] { return dance.currentState != State::Wait; }, 60 * 4));
    EXPECT_EQ(dance.currentState, State::Poke);
    EXPECT_GE(dance.giveUpRemain, 9.9f);
    EXPECT_LE(dance.giveUpRemain, 15.0f);
    EXPECT_FALSE(boombox->IsPlaying());
    ASSERT_TRUE(StepUntil([&] { return dance.currentState == State::Dance; }, 60 * 10));
    EXPECT_TRUE(dance.IsRunning());
    EXPECT_FALSE(dance.mustTurnOnBoomboxFirst);
    EXPECT_TRUE(boombox->IsPlaying());
    EXPECT_EQ(boombox->currentMusicIndex, 0);
    EXPECT_EQ(boombox->userInitiatedPlayCount, 0);
}

TEST_F(DanceBehaviorTest, MusicStartedBySomeoneElseEndsTheApproachInADance) {
    AmoebaMaker& amoeba = MakeAmoebaAt({0, -35, 0});
    DanceBehavior& dance = ChooseToDance(amoeba);
    game.Step(10);
    ASSERT_EQ(dance.currentState, State::Approach);
    boombox->StartMusic(false, false);
    game.Step();
    EXPECT_EQ(dance.currentState, State::Dance);
    EXPECT_TRUE(dance.IsRunning());
    EXPECT_FLOAT_EQ(dance.giveUpRemain, -1.0f);
}

TEST_F(DanceBehaviorTest, APokeThatNeverLandsGivesUpAfterTenToFifteenSeconds) {
    // The boombox lets heads through: the poke can never touch it.
    boombox->boxCollider.get()->setIsTrigger(true);
    AmoebaMaker& amoeba = MakeAmoebaAt({0, -30, 0});
    DanceBehavior& dance = ChooseToDance(amoeba);
    dance.StartState(State::Poke);
    game.Step(int(60 * 9.8f));
    ASSERT_TRUE(dance.IsRunning());
    EXPECT_EQ(dance.currentState, State::Poke);
    game.Step(60 * 6);
    EXPECT_FALSE(dance.IsRunning());
    EXPECT_FALSE(boombox->IsPlaying());
}

TEST_F(DanceBehaviorTest, AnApproachThatNeverArrivesGivesUp) {
    AmoebaMaker& amoeba = MakeAmoebaAt({-40, -40, 0});
    DanceBehavior& dance = ChooseToDance(amoeba);
    dance.IgnoreEscapeIfMinimalMovementExceeds();
    dance.giveUpRemain = 0.5f;
    game.Step(20);
    ASSERT_TRUE(dance.IsRunning());
    ASSERT_EQ(dance.currentState, State::Approach);
    game.Step(20);
    EXPECT_FALSE(dance.IsRunning()) << int(dance.currentState) << " " << dance.giveUpRemain;
}

}  // namespace
