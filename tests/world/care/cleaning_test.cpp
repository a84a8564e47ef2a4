/*
 * Checks how soap and a spray bottle take dirt off eggs and amoebas, and how amoebas react to
 * being sprayed. Most tests skip real dragging and particle emission: they fill the item's own
 * lists and counters, call the handler that a frame would call, and read the dirt or state left
 * behind. Eggs carry their dirt in a field, while an amoeba's dirt is its "drt" state. The last
 * tests go on to the behaviour that a spray starts in the amoeba, which begins a frame after it is
 * requested.
 */
#include <gtest/gtest.h>

#include <vector>

#include "care_fixture.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/care/egg_item.h"
#include "world/care/soap_item.h"
#include "world/care/spray_bottle_behavior.h"
#include "world/care/spray_bottle_item.h"

using engine::Vector2;
using engine::Vector3;
using BottleState = SprayBottleBehavior::BottleState;

namespace {

class CleaningTest : public care_test::CareTest {
protected:
    // Passing false leaves the soap without an owned instance, and Make then does not list it in
    // the enclosure either. The frame run here gives its components a chance to start before a
    // test touches them. MakeBottle works the same way.
    SoapItem& MakeSoap(Vector3 at) {
        SoapItem& soap = Make<SoapItem>(CareItems::SoapTemplate, at, "", false);
        game.Step();
        return soap;
    }
    SprayBottleItem& MakeBottle(Vector3 at) {
        SprayBottleItem& bottle = Make<SprayBottleItem>(CareItems::SprayBottleTemplate, at, "", false);
        game.Step();
        return bottle;
    }
    EggItem& MakeEgg(Vector3 at, double dirt) {
        EggItem& egg = Make<EggItem>(CareItems::EggTemplate, at, "");
        // Set after Make has handed over the instance, so that nothing loaded from the config
        // string overwrites the wanted dirt.
        egg.dirtiness = dirt;
        return egg;
    }
    static std::vector<engine::Particle> ParticlesAt(Vector3 at, int count) {
        std::vector<engine::Particle> particles(static_cast<size_t>(count));
        for (engine::Particle& p : particles) p.position = at;
        return particles;
    }
    static float Dirt(AmoebaMaker& amoeba) { return amoeba.stateDynamics->GetStateValue("drt"); }
};

// ---- Soap

TEST_F(CleaningTest, AScrubWindowCleansEggsOnlyWhenTheSoapTravelledFarEnough) {
    struct Case {
        float elapsed, travelled;
        double dirtBefore, dirtAfter;
    };
    // The distance needed grows with the time elapsed, at 30 units per second: 0.1 s needs 3.0
    // units and 0.25 s needs 7.5, so 2.9 and 7.4 clean nothing. What is cleaned is elapsed / 7,
    // about 0.036 for a full window. Starting from 0.02 the result therefore stops at 0 and does
    // not go negative.
    const Case cases[] = {
        {0.1f, 3.0f, 1.0, 1.0 - 0.1 / 7},  // a release before the window is full still counts
        {0.1f, 2.9f, 1.0, 1.0},           {0.25f, 7.4f, 1.0, 1.0}, {0.25f, 7.5f, 1.0, 1.0 - 0.25 / 7},
        {0.25f, 7.5f, 0.02, 0.0},         {0.25f, 7.5f, 0.0, 0.0},
    };
    SoapItem& soap = MakeSoap(Vector3(0, 0, 0));
    EggItem& egg = MakeEgg(Vector3(30, 30, 0), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.elapsed << " s, " << c.travelled << " units");
        egg.dirtiness = c.dirtBefore;
        soap.ResetDragWindow();
        // Despite its name this field holds the seconds left in the window, not a distance. An
        // elapsed time of 0.1 leaves 0.15 of the full 0.25.
        soap.dragDistanceRemain = 0.25f - c.elapsed;
        soap.dragDistance = c.travelled;
        soap.dragCleanedEggs.emplace_back(&egg);
        soap.ApplyDragWindow();
        EXPECT_NEAR(egg.dirtiness, c.dirtAfter, 1e-6);
        // Whether or not the eggs were cleaned, applying the window empties the list and starts a
        // full new window. Otherwise eggs touched in one window would be credited again in the
        // next.
        EXPECT_TRUE(soap.dragCleanedEggs.empty());
        EXPECT_FLOAT_EQ(soap.dragDistanceRemain, 0.25f);
    }
}

// Each body sphere has its own collider, so one touch of the soap can report several contacts in a
// frame. The second contact must leave the dirt as it was, and a contact in the next frame washes
// again. Both frames share one record in amoebaInfo, found again by amoeba and not added twice.
TEST_F(CleaningTest, SoapWashesAnAmoebaOncePerFrameHoweverManyOfItsCollidersTouch) {
    AmoebaMaker& amoeba = MakeAmoebaAt(Vector3(0, 0, 0), 2, {{"drt", 0.5f}});
    SoapItem& soap = MakeSoap(Vector3(20, 20, 0));
    std::vector<AmoebaSphere*> spheres = amoeba.amoebaController()->LiveSpheres();
    ASSERT_GE(spheres.size(), 2u);
    auto* first = spheres[0]->gameObject().GetComponent<engine::Collider2D>();
    auto* second = spheres[1]->gameObject().GetComponent<engine::Collider2D>();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);

    const float before = Dirt(amoeba);
    soap.HandleContact(*first);
    const float once = Dirt(amoeba);
    EXPECT_LT(once, before);
    soap.HandleContact(*second);
    EXPECT_FLOAT_EQ(Dirt(amoeba), once);
    ASSERT_EQ(soap.amoebaInfo.size(), 1u);

    game.Step();
    soap.HandleContact(*first);
    EXPECT_LT(Dirt(amoeba), once);
    EXPECT_EQ(soap.amoebaInfo.size(), 1u);
}

TEST_F(CleaningTest, ReleasedSoapStaysPassableUntilAnEggNoLongerOverlapsThenSlowsToATenth) {
    SoapItem& soap = MakeSoap(Vector3(0, 0, 0));
    EggItem& egg = MakeEgg(Vector3(1, 0, 0), 0.5);
    // The egg is listed by hand, one unit from the soap, so the two overlap when the drag ends.
    // The soap then keeps ignoring that egg's collider, because solid bodies that overlap would be
    // thrown apart.
    soap.allEggs.emplace_back(&egg);
    game.Step();
    engine::Physics2D::SyncTransforms();

    soap.HandleEndDrag();
    ASSERT_TRUE(soap.IsRestoring());
    ASSERT_EQ(soap.restoringColliders.size(), 1u);
    EXPECT_TRUE(engine::Physics2D::GetIgnoreCollision(*soap.mainCollider, *egg.eggCollider()));

    egg.transform().setPosition(Vector3(40, 40, 0));
    // The egg was moved through its transform, so physics has to take over the new position before
    // the overlap is tested again.
    engine::Physics2D::SyncTransforms();
    soap.rb->setVelocity(Vector2(10, 0));
    soap.HandleRestoringCollisions(true);
    EXPECT_FALSE(soap.IsRestoring());
    EXPECT_FALSE(engine::Physics2D::GetIgnoreCollision(*soap.mainCollider, *egg.eggCollider()));
    // Leaving the restoring state cuts the speed of 10 to a tenth, which is 1.
    EXPECT_NEAR(soap.rb->velocity().x, 1.0f, 1e-4);
}

// With one egg at -1 and the other at +1, the pushes away from them cancel out and give no
// direction. The soap must then go along plus x, or it would stay wedged between the eggs with its
// collisions still off.
TEST_F(CleaningTest, OverlapsThatBalanceOutPushTheSoapAlongPlusX) {
    SoapItem& soap = MakeSoap(Vector3(0, 0, 0));
    EggItem& left = MakeEgg(Vector3(-1, 0, 0), 0);
    EggItem& right = MakeEgg(Vector3(1, 0, 0), 0);
    soap.allEggs = {engine::Ref<EggItem>(&left), engine::Ref<EggItem>(&right)};
    game.Step();
    engine::Physics2D::SyncTransforms();
    soap.rb->setVelocity(Vector2(0, 0));
    soap.HandleEndDrag();
    ASSERT_EQ(soap.restoringColliders.size(), 2u);
    soap.HandleRestoringCollisions(true);
    game.Step();
    EXPECT_GT(soap.rb->velocity().x, 1.0f);
    EXPECT_NEAR(soap.rb->velocity().y, 0.0f, 0.05f);
}

// ---- Spray bottle: hit records

TEST_F(CleaningTest, HitsAddUpOverThreeFramesWithTheEarlierFramesWeighted) {
    struct Hit {
        int frame, count;
    };
    struct Case {
        std::vector<Hit> hits;
        bool reacts;
    };
    // The cases put the limit between 5 and 6 hits: 6 in one frame react, 5 do not. Hits of
    // earlier frames reach it only when their weighted sum with the latest frame does.
    const Case cases[] = {
        {{{10, 5}, {11, 1}}, false},  // 1 + 0.67 * 5 = 4.35
        {{{10, 5}, {11, 5}}, true},   // 5 + 0.67 * 5 = 8.35
        {{{10, 4}, {12, 4}}, true},   // 4 + 0.67 * 4 = 6.68
        {{{10, 5}, {13, 5}}, false},  // three frames apart: never added
        {{{10, 6}}, true},           {{{10, 5}}, false},
    };
    for (const Case& c : cases) {
        SprayBottleItem::AmoebaInfo info;
        for (const Hit& hit : c.hits)
            for (int i = 0; i < hit.count; ++i) info.HandleParticle(Vector2(0, 0), false, hit.frame);
        EXPECT_EQ(info.ShouldActivateBehavior(), c.reacts)
            << c.hits.size() << " frames, last " << c.hits.back().frame;
    }
    // The flag true marks a hit that counts for washing alone. Six of them clean the amoeba,
    // though six ordinary hits would have started a reaction.
    SprayBottleItem::AmoebaInfo cleaningOnly;
    for (int i = 0; i < 6; ++i) cleaningOnly.HandleParticle(Vector2(0, 0), true, 3);
    EXPECT_FALSE(cleaningOnly.ShouldActivateBehavior());
    EXPECT_TRUE(cleaningOnly.ShouldCleanAmoeba());
}

TEST_F(CleaningTest, ASprayIntoOneBodyStartsThePlayOnceAndWashesOnce) {
    AmoebaMaker& amoeba = MakeAmoebaAt(Vector3(0, 0, 0), 1, {{"drt", 0.5f}});
    SprayBottleItem& bottle = MakeBottle(Vector3(20, 0, 0));
    bottle.AmoebaActivated(amoeba);
    bottle.AmoebaActivated(amoeba);  // activated twice, recorded once
    ASSERT_EQ(bottle.amoebaInfo.size(), 1u);
    const float before = Dirt(amoeba);

    std::vector<engine::Particle> burst = ParticlesAt(amoeba.GetAmoebaWorldCenterPosition(false), 30);
    // The particles are passed by reference and changed in place: the check at the end finds each
    // with no lifetime left, so a droplet that has hit cannot be counted again.
    bottle.HandleParticlesInside(burst);
    game.Step();

    auto& play = Get<SprayBottleBehavior>(amoeba);
    EXPECT_TRUE(play.IsRunning());
    EXPECT_EQ(play.currentBottle.get(), &bottle);
    EXPECT_LT(Dirt(amoeba), before);
    // The three counters cover the last three frames. All must be zero after the reaction, or the
    // same 30 hits would start the play and wash the amoeba a second time.
    const SprayBottleItem::AmoebaInfo& info = bottle.amoebaInfo[0];
    for (const auto* counts : {&info.hitHeadCounts, &info.hitBodyCounts, &info.cleaningCounts})
        EXPECT_EQ(*counts, (std::array<int, 3>{0, 0, 0}));
    for (const engine::Particle& p : burst) EXPECT_EQ(p.remainingLifetime, 0.0f);
}

// A full spray of 30 particles takes 1/12 of the dirt, so 11 sprays leave 1 - 11/12 = 1/12. The
// last comparison is exact: the small rounding error allowed after the twelfth spray has to be
// clamped to 0 by the thirteenth.
TEST_F(CleaningTest, TwelveFullSpraysCleanAnEggAndAThirteenthChangesNothing) {
    SprayBottleItem& bottle = MakeBottle(Vector3(20, 0, 0));
    EggItem& egg = MakeEgg(Vector3(0, 0, 0), 1);
    bottle.allEggs.emplace_back(&egg);
    for (int spray = 0; spray < 11; ++spray) {
        std::vector<engine::Particle> burst = ParticlesAt(Vector3(0, 0, 0), 30);
        bottle.HandleParticlesInside(burst);
    }
    EXPECT_NEAR(egg.dirtiness, 1.0 / 12, 1e-5);
    std::vector<engine::Particle> twelfth = ParticlesAt(Vector3(0, 0, 0), 30);
    bottle.HandleParticlesInside(twelfth);
    EXPECT_NEAR(egg.dirtiness, 0.0, 1e-5);
    std::vector<engine::Particle> thirteenth = ParticlesAt(Vector3(0, 0, 0), 30);
    bottle.HandleParticlesInside(thirteenth);
    EXPECT_EQ(egg.dirtiness, 0.0);
}

TEST_F(CleaningTest, TheNozzleKeepsATargetHalfASecondBeforeTakingANearerOne) {
    SprayBottleItem& bottle = MakeBottle(Vector3(0, 0, 0));
    bottle.SetupForPlayground();
    EggItem& far = MakeEgg(Vector3(30, 0, 0), 0);
    bottle.allEggs.emplace_back(&far);
    bottle.Aim(0.02f);
    ASSERT_EQ(bottle.pointToObject.get(), &far.gameObject());

    EggItem& near = MakeEgg(Vector3(0, 10, 0), 0);
    bottle.allEggs.emplace_back(&near);
    // The hold on a target is measured with the device clock, so the test moves that clock and no
    // frames are needed. After 0.4 s the egg 30 units away is kept; at 0.6 s the one 10 units away
    // wins.
    game.AdvanceDeviceClock(engine::TimeSpan::FromSeconds(0.4));
    bottle.Aim(0.02f);
    EXPECT_EQ(bottle.pointToObject.get(), &far.gameObject());
    game.AdvanceDeviceClock(engine::TimeSpan::FromSeconds(0.2));
    bottle.Aim(0.02f);
    EXPECT_EQ(bottle.pointToObject.get(), &near.gameObject());
}

TEST_F(CleaningTest, EggsBeyondFortyUnitsAreNotAimedAtAndWithNothingTheNozzleStaysPut) {
    SprayBottleItem& bottle = MakeBottle(Vector3(0, 0, 0));
    bottle.SetupForPlayground();
    EggItem& egg = MakeEgg(Vector3(40.01f, 0, 0), 0);
    bottle.allEggs.emplace_back(&egg);
    const float before = bottle.rb->rotation();
    bottle.Aim(0.02f);
    EXPECT_EQ(bottle.pointToObject.get(), nullptr);
    // A frame is run before the rotation is compared, so that a turn already requested from the
    // body would show.
    game.Step();
    EXPECT_FLOAT_EQ(bottle.rb->rotation(), before);
    egg.transform().setPosition(Vector3(39.99f, 0, 0));
    bottle.Aim(0.02f);
    EXPECT_EQ(bottle.pointToObject.get(), &egg.gameObject());
}

TEST_F(CleaningTest, ABurstSpraysTwoToFiveTimesAndABumpDuringItDoesNotRestartIt) {
    AmoebaMaker& amoeba = MakeAmoebaAt(Vector3(0, 0, 0), 1);
    SprayBottleItem& bottle = MakeBottle(Vector3(30, 30, 0));
    engine::Collision2D bump;
    bump.otherColliderRef = amoeba.amoebaController()->head->gameObject().GetComponent<engine::Collider2D>();
    ASSERT_NE(bump.otherCollider(), nullptr);

    // The number of sprays varies from burst to burst, so the range is tried over 20 bursts. Each
    // gets 110 frames in all, with a second bump after the first 10; a restart at that bump could
    // push the count above five.
    for (int burst = 0; burst < 20; ++burst) {
        const int before = bottle.spraysMade;
        bottle.OnCollisionEnter2D(bump);
        ASSERT_TRUE(bottle.IsBurstRunning());
        game.Step(10);
        bottle.OnCollisionEnter2D(bump);  // mid-burst: ignored
        game.Step(100);
        ASSERT_FALSE(bottle.IsBurstRunning());
        const int sprays = bottle.spraysMade - before;
        EXPECT_GE(sprays, 2);
        EXPECT_LE(sprays, 5);
    }
}

// ---- Spray bottle play

TEST_F(CleaningTest, SpraysLengthenThePlayUpToTwentySecondsAndKeepAPullBack) {
    AmoebaMaker& amoeba = MakeAmoebaAt(Vector3(0, 0, 0), 1);
    SprayBottleItem& bottle = MakeBottle(Vector3(15, 0, 0));
    ASSERT_TRUE(bottle.ActivateBehavior(amoeba, false));
    game.Step();  // a replacement starts in the next frame
    auto& play = Get<SprayBottleBehavior>(amoeba);
    ASSERT_TRUE(play.IsRunning());
    EXPECT_EQ(play.currentState, BottleState::MoveToBottle);

    play.StartState(BottleState::ShakeHeadPullBack);
    // One spray adds 0.5 s, giving 18.5. Nine more would make 23, so the last check shows the cap
    // of 20.
    play.totalRemain = 18;
    play.NewSpray(&bottle);
    EXPECT_FLOAT_EQ(play.totalRemain, 18.5f);
    EXPECT_EQ(play.currentState, BottleState::ShakeHeadPullBack);
    for (int i = 0; i < 9; ++i) play.NewSpray(&bottle);
    EXPECT_FLOAT_EQ(play.totalRemain, 20.0f);
}

TEST_F(CleaningTest, ATwirlYoungerThanOneSecondIsKeptByASpray) {
    AmoebaMaker& amoeba = MakeAmoebaAt(Vector3(0, 0, 0), 1);
    SprayBottleItem& bottle = MakeBottle(Vector3(15, 0, 0));
    ASSERT_TRUE(bottle.ActivateBehavior(amoeba, false));
    game.Step();  // a replacement starts in the next frame
    auto& play = Get<SprayBottleBehavior>(amoeba);
    play.StartState(BottleState::Twirl);
    // Just below one second the spray leaves the twirl running; at exactly 1.0 it may replace it.
    // The new reaction can itself be a twirl, so a reset twirlElapsed is accepted too.
    play.twirlElapsed = 0.99f;
    play.NewSpray(&bottle);
    EXPECT_EQ(play.currentState, BottleState::Twirl);
    play.twirlElapsed = 1.0f;
    play.NewSpray(&bottle);
    // A new reaction: another state, or a twirl begun afresh.
    EXPECT_TRUE(play.currentState != BottleState::Twirl || play.twirlElapsed == 0.0f);
}

TEST_F(CleaningTest, RemovingTheBottleEndsThePlayAndWithoutBottlesItIsNeverChosen) {
    AmoebaMaker& amoeba = MakeAmoebaAt(Vector3(0, 0, 0), 1);
    auto& play = Get<SprayBottleBehavior>(amoeba);
    EXPECT_EQ(play.GetSelectionWeight(), 0.0f);

    SprayBottleItem& bottle = MakeBottle(Vector3(15, 0, 0));
    // The bottle was made without an owned instance and is not listed in the enclosure, so the
    // behaviour is told of it by hand. The removal is reported the same way, and it must both end
    // the running play and empty allBottles, which brings the weight back to 0.
    play.EnclosureChanged(Enclosure::ChangeListenerType::ItemAdded, &bottle);
    ASSERT_TRUE(bottle.ActivateBehavior(amoeba, false));
    game.Step();  // a replacement starts in the next frame
    ASSERT_TRUE(play.IsRunning());
    play.EnclosureChanged(Enclosure::ChangeListenerType::ItemRemoved, &bottle);
    EXPECT_FALSE(play.IsRunning());
    EXPECT_TRUE(play.allBottles.empty());
    EXPECT_EQ(play.GetSelectionWeight(), 0.0f);
}

}  // namespace
