/*
 * Checks the concrete behaviours (exploring, following, poking, escaping, puffing and chasing) on
 * amoebas in the walled playground. A typical test fixes the manager's random draws, starts one
 * behaviour with RunAlone and a session that may name its target, then reads the behaviour's state
 * or calls hooks such as HandleSphereCollision and Update directly. Items become known through the
 * enclosure's change listeners and flying visitors through FlyingPlaygroundItemManager, so a
 * target has to be announced before a behaviour can pick it unaided. Game time and the device
 * clock move separately, and several tests advance just one of them to show which one a limit
 * follows.
 */
#include "world/amoeba/behaviour/generic_behaviors.h"
#include "world/playground/item_behaviors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "base/shell/input/touch_handler.h"
#include "base/shell/managers/sound_player.h"
#include "behaviour_fixture.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/physics/circle_collider2d.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/life/amoeba_family.h"
#include "world/amoeba/life/scene/amoeba_sounds.h"
#include "world/care/soap_item.h"
#include "world/playground/ball_items.h"
#include "world/playground/zork_creature.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// Extends the behaviour fixture with a manager for flying visitors, fixed random draws, and
// helpers that place items, fake contacts and build sessions.
class GenericBehaviourTest : public behaviour_test::BehaviourTest {
protected:
    void SetUp() override {
        // The base set-up has to run first, since the next line dereferences master.
        behaviour_test::BehaviourTest::SetUp();
        flying = &master->gameObject().AddComponent<FlyingPlaygroundItemManager>();
    }

    // Every draw of the manager's random source gives `v`, held within the asked bounds.
    static void FixDraws(AmoebaMaker& maker, float v) {
        // Clamping needs its lower bound first, hence the min and max for callers that pass the
        // bounds reversed. With v = 0.9 a draw from 0 to 1 gives 0.9, and a draw from 2 to 5 gives
        // 2.
        Manager(maker).randomRange = [v](float a, float b) {
            return std::clamp(v, std::min(a, b), std::max(a, b));
        };
    }
    // The item becomes a child of the enclosure, but no listener is told. A test can still change
    // it and announce it afterwards.
    template <class T>
    T& Add(const char* name, Vector3 at) {
        auto& go = engine::GameObject::Create(name, &enclosure->transform());
        go.transform().setPosition(at);
        return go.AddComponent<T>();
    }
    // The item is placed before it is announced. The order of the calls is the order in which
    // behaviours list the items, which some tests rely on.
    template <class T>
    T& AddToEnclosure(const char* name, Vector3 at) {
        T& item = Add<T>(name, at);
        enclosure->NotifyChangeListeners(Enclosure::ChangeListenerType::ItemAdded, &item);
        return item;
    }
    // Only the other collider is filled in, which lets a test report a contact without bringing
    // two bodies together.
    static engine::Collision2D Hit(engine::Collider2D& other) {
        engine::Collision2D c;
        c.otherColliderRef = &other;
        return c;
    }
    static AmoebaSphere& Head(AmoebaMaker& maker) { return *maker.amoebaController()->head.get(); }
    static Vector3 HeadAt(AmoebaMaker& maker) { return Head(maker).transform().position(); }
    // A fresh GUID is enough to count as having parents; no amoeba with that GUID is made. A
    // failed ASSERT leaves this helper but not the calling test.
    static void GiveParents(AmoebaMaker& maker) {
        ASSERT_NE(maker.family, nullptr);
        maker.family->familyRawValues.parentGUIDs.push_back(engine::Guid::NewGuid());
    }
    static std::shared_ptr<BehaviorSessionInfo> WithObject(engine::GameObject& obj,
                                                           bool userInitiated = false) {
        return std::make_shared<BehaviorSessionInfo>(userInitiated, &obj);
    }
    static std::shared_ptr<BehaviorSessionInfo> WithItem(PlaygroundItem& item, bool userInitiated = false) {
        return std::make_shared<BehaviorSessionInfo>(userInitiated, &item);
    }
    // The component belongs to master's game object; this is a plain pointer to it.
    FlyingPlaygroundItemManager* flying = nullptr;
};

// ---- Exploring

TEST_F(GenericBehaviourTest, WithoutExplorableItemsExploringWeighsNothingAndEndsAtOnce) {
    // High state values and a second amoeba are supplied so that the missing explorable item is
    // what keeps the weights at zero.
    AmoebaMaker& a = MakeAmoebaWith(1, {{"cre", 1}, {"bor", 1}, {"fri", 1}, {"moo", 1}});
    MakeAmoebaAt({20, 0, 0});
    PlaygroundItem& rock = Add<PlaygroundItem>("Rock", {10, 10, 0});
    // The rock is marked before it is announced, so listeners never see it as explorable.
    rock.SetExplorable(false);
    enclosure->NotifyChangeListeners(Enclosure::ChangeListenerType::ItemAdded, &rock);
    auto& item = Get<ExploreItemBehavior>(a);
    EXPECT_EQ(item.GetSelectionWeight(), 0);
    // Another amoeba is present, yet exploring amoebas weighs nothing too: it also depends on an
    // explorable item being there.
    EXPECT_EQ(Get<ExploreAmoebaBehavior>(a).GetSelectionWeight(), 0);
    // RunAlone does not look at the weight, so the behaviour does begin; finding no target, it
    // ends itself before the call returns.
    RunAlone(Manager(a), item);
    EXPECT_FALSE(item.IsRunning());
    AddToEnclosure<PlaygroundItem>("Toy", {10, -10, 0});
    EXPECT_GT(item.GetSelectionWeight(), 0);
}

TEST_F(GenericBehaviourTest, TheOwnPickStartsAfterTheDrawnIndexAndSkipsUnusableItems) {
    AmoebaMaker& a = MakeAmoebaWith(1);
    // The order of these three calls gives the items the indices 0, 1 and 2 that the draws refer
    // to.
    PlaygroundItem& first = AddToEnclosure<PlaygroundItem>("A", {30, 0, 0});
    PlaygroundItem& second = AddToEnclosure<PlaygroundItem>("B", {0, 30, 0});
    PlaygroundItem& third = AddToEnclosure<PlaygroundItem>("C", {-30, 0, 0});
    struct Case {
        float draw;
        bool firstUsable;
        PlaygroundItem* expected;
    };
    // The search begins one past the drawn index and wraps round. A draw of 0.5 means index 0, so
    // B is taken; 2.5 means index 2 and wraps to A. If A is unusable, the search moves on to B.
    const Case cases[] = {
        {0.5f, true, &second}, {1.5f, true, &third}, {2.5f, true, &first}, {2.5f, false, &second}};
    auto& explore = Get<ExploreItemBehavior>(a);
    for (const Case& c : cases) {
        // A limit of 0 admits no amoeba and makes the item unusable, while -1 leaves it usable.
        first.maxAmoebasAtOnce = c.firstUsable ? -1 : 0;
        FixDraws(a, c.draw);
        RunAlone(Manager(a), explore);
        ASSERT_TRUE(explore.IsRunning());
        EXPECT_EQ(explore.targetItem.get(), c.expected) << c.draw;
    }
}

TEST_F(GenericBehaviourTest, ANamedItemIsExploredEvenWhenNotExplorable) {
    AmoebaMaker& a = MakeAmoebaWith(1);
    PlaygroundItem& rock = AddToEnclosure<PlaygroundItem>("Rock", {30, 0, 0});
    rock.SetExplorable(false);
    auto& explore = Get<ExploreItemBehavior>(a);
    // An item named by the session skips the explorable filter that applies when the behaviour
    // picks for itself.
    RunAlone(Manager(a), explore, WithItem(rock));
    ASSERT_TRUE(explore.IsRunning());
    EXPECT_EQ(explore.targetItem.get(), &rock);
    // The rock is 30 units out, so the run starts by approaching, and no interaction has been
    // counted yet.
    EXPECT_EQ(explore.currentState, ExploreItemBehavior::State::MovingToward);
    EXPECT_FALSE(explore.hasHadFirstInteraction);
}

TEST_F(GenericBehaviourTest, AStartWithinReachCirclesAndAwardsAtOnce) {
    AmoebaMaker& a = MakeAmoebaWith(1);
    // At 14.5 units from the head the toy is already within reach, so the run skips the approach
    // and starts circling.
    PlaygroundItem& toy = AddToEnclosure<PlaygroundItem>("Toy", HeadAt(a) + Vector3(14.5f, 0, 0));
    auto& explore = Get<ExploreItemBehavior>(a);
    RunAlone(Manager(a), explore, WithItem(toy));
    ASSERT_TRUE(explore.IsRunning());
    EXPECT_EQ(explore.currentState, ExploreItemBehavior::State::Circling);
    EXPECT_TRUE(explore.hasHadFirstInteraction);
    // The first interaction raises only the good multiplier; the bad one stays at 1.
    EXPECT_FLOAT_EQ(explore.awardUnitsPerSecondGoodMultiplier, 2.5f);
    EXPECT_FLOAT_EQ(explore.awardUnitsPerSecondBadMultiplier, 1);
    // A value of 0 or more means the award timer is running; -1 marks it as stopped.
    EXPECT_GE(explore.timeSinceLastAwardUnits, 0);
}

TEST_F(GenericBehaviourTest, FriendlinessDecidesHowOftenAnAmoebaRecoils) {
    struct Case {
        float friendliness;
        int recoils;
    };
    // Out of eight touches, friendliness 0 gives four recoils, 0.5 gives one and 1 gives none.
    const Case cases[] = {{0, 4}, {0.5f, 1}, {1, 0}};
    AmoebaMaker& a = MakeAmoebaWith(1);
    AmoebaMaker& b = MakeAmoebaAt({20, 0, 0});
    FixDraws(a, 0.9f);  // no request to explore back
    auto& explore = Get<ExploreAmoebaBehavior>(a);
    for (const Case& c : cases) {
        a.stateDynamics->SetStateValue("fri", c.friendliness);
        RunAlone(Manager(a), explore, WithObject(b.amoebaController()->gameObject()));
        ASSERT_TRUE(explore.IsRunning());
        EXPECT_EQ(explore.otherAmoeba.get(), b.amoebaController());
        int recoils = 0;
        for (int touch = 0; touch < 8; ++touch) {
            // A recoil leaves a value of 0 or more here. Resetting it before each touch makes the
            // touch count as a fresh one and lets the loop count new recoils only.
            explore.jumpBackRemain = -1;
            explore.HandleSphereCollision(Head(a), Hit(*Head(b).circleCollider()), true, true);
            if (explore.jumpBackRemain >= 0) ++recoils;
        }
        EXPECT_EQ(recoils, c.recoils) << c.friendliness;
    }
}

TEST_F(GenericBehaviourTest, YoungAmoebasWithParentsExploreOthersMore) {
    // The factor falls in a straight line from 50 at one sphere to 1 at nine, by 49 / 8 = 6.125
    // per sphere. Three spheres give 50 - 12.25 = 37.75, and beyond nine the factor stays at 1.
    EXPECT_FLOAT_EQ(ChildSelectionWeightFactor(1), 50);
    EXPECT_FLOAT_EQ(ChildSelectionWeightFactor(3), 37.75f);
    EXPECT_FLOAT_EQ(ChildSelectionWeightFactor(5), 25.5f);
    EXPECT_FLOAT_EQ(ChildSelectionWeightFactor(9), 1);
    EXPECT_FLOAT_EQ(ChildSelectionWeightFactor(12), 1);
    AmoebaMaker& a = MakeAmoebaWith(1, {{"fri", 1}, {"moo", 1}});
    MakeAmoebaAt({20, 0, 0});
    // Without an explorable item the weight would be 0, and a comparison by multiplication would
    // prove nothing.
    AddToEnclosure<PlaygroundItem>("Toy", {30, 30, 0});
    auto& explore = Get<ExploreAmoebaBehavior>(a);
    const float without = explore.GetSelectionWeight();
    ASSERT_GT(without, 0);
    GiveParents(a);
    EXPECT_FLOAT_EQ(explore.GetSelectionWeight(), without * ChildSelectionWeightFactor(a.numberOfSpheres()));
}

TEST_F(GenericBehaviourTest, ExploringAZorkNeedsAZorkAndHoldsItForTheRun) {
    AmoebaMaker& a = MakeAmoebaWith(1, {{"cre", 1}, {"bor", 1}});
    AddToEnclosure<PlaygroundItem>("Toy", {30, 30, 0});
    auto& explore = Get<ExploreZorkBehavior>(a);
    // The toy is explorable, but this behaviour accepts only a zork, so its weight stays 0.
    EXPECT_EQ(explore.GetSelectionWeight(), 0);
    ZorkCreature& zork = AddToEnclosure<ZorkCreature>("Zork", {-30, 0, 0});
    EXPECT_GT(explore.GetSelectionWeight(), 0);
    RunAlone(Manager(a), explore);
    ASSERT_TRUE(explore.IsRunning());
    EXPECT_EQ(explore.targetItem.get(), &zork);
    EXPECT_TRUE(zork.IsInUseByAmoeba(a));
    // The run is cut short from outside instead of ending by itself, so this checks that the zork
    // is released on that path too. The cast gives the null argument the type of an item pointer.
    Manager(a).ReplaceActiveBehaviors<behaviour_test::PlayProbe>(false, static_cast<PlaygroundItem*>(nullptr),
                                                                 true);
    EXPECT_FALSE(explore.IsRunning());
    EXPECT_FALSE(zork.IsInUseByAmoeba(a));
}

// ---- Following

TEST_F(GenericBehaviourTest, OnlyAnAmoebaWithParentsChoosesToFollow) {
    AmoebaMaker& a = MakeAmoebaWith(1, {{"cur", 1}, {"fri", 1}, {"moo", 1}, {"bor", 1}});
    auto& follow = Get<FollowAmoebaBehavior>(a);
    // The state values are already high; the missing parents alone hold the weight at zero.
    EXPECT_EQ(follow.GetSelectionWeight(), 0);
    GiveParents(a);
    EXPECT_GT(follow.GetSelectionWeight(), 0);
}

TEST_F(GenericBehaviourTest, TheNearestOfTheOthersIsFollowed) {
    AmoebaMaker& a = MakeAmoebaWith(1);
    MakeAmoebaAt({40, 0, 0});
    // This one is about 15.8 units from the origin, against 40 and 45 for the others. It is made
    // neither first nor last, so picking by creation order would fail.
    AmoebaMaker& near = MakeAmoebaAt({-15, 5, 0});
    MakeAmoebaAt({0, -45, 0});
    FixDraws(a, 0.9f);
    auto& follow = Get<FollowAmoebaBehavior>(a);
    RunAlone(Manager(a), follow);
    ASSERT_TRUE(follow.IsRunning());
    EXPECT_EQ(follow.otherAmoeba.get(), &near);
    EXPECT_EQ(follow.currentState, FollowAmoebaBehavior::FollowState::Follow);
}

TEST_F(GenericBehaviourTest, TheSwingBouncesAtNinetyDegrees) {
    AmoebaMaker& a = MakeAmoebaWith(1);
    AmoebaMaker& b = MakeAmoebaAt({20, 0, 0});
    FixDraws(a, 0.9f);
    auto& follow = Get<FollowAmoebaBehavior>(a);
    RunAlone(Manager(a), follow, WithObject(b.gameObject()));
    ASSERT_TRUE(follow.IsRunning());
    follow.followAngle = 0;
    follow.followAngleSpeed = 60;
    // A long remaining time keeps the state from changing during the 92 frames of the test.
    follow.currentRemain = 100;
    // 90 frames of 1/60 s are 1.5 s, and at 60 degrees per second the swing arrives at exactly 90
    // degrees.
    game.Step(90);
    EXPECT_NEAR(follow.followAngle, 90, 0.01f);
    game.Step(2);
    // Within two more frames the speed has changed its sign and the angle is on its way back.
    EXPECT_FLOAT_EQ(follow.followAngleSpeed, -60);
    EXPECT_LT(follow.followAngle, 90);
    EXPECT_GT(follow.followAngle, 85);
}

TEST_F(GenericBehaviourTest, WatchingNeverRaisesAnEscape) {
    AmoebaMaker& a = MakeAmoebaWith(1);
    AmoebaMaker& b = MakeAmoebaAt({20, 0, 0});
    FixDraws(a, 0.9f);
    auto& follow = Get<FollowAmoebaBehavior>(a);
    RunAlone(Manager(a), follow, WithObject(b.gameObject()));
    follow.StartState(FollowAmoebaBehavior::FollowState::Watch);
    follow.currentRemain = 100;
    // In the Watch state the limit is -1, which switches the minimal-movement escape off; a
    // watching amoeba hardly moves and would otherwise be taken for stuck.
    EXPECT_EQ(follow.escapeIfMinimalMovementExceeds, -1);
    game.Advance(3);
    EXPECT_TRUE(follow.IsRunning());
    EXPECT_EQ(follow.currentState, FollowAmoebaBehavior::FollowState::Watch);
}

TEST_F(GenericBehaviourTest, TheFollowedAmoebaIsAskedToFollowBackOnce) {
    AmoebaMaker& a = MakeAmoebaWith(1);
    AmoebaMaker& b = MakeAmoebaAt({20, 0, 0});
    FixDraws(a, 0.1f);
    // The second amoeba gets the same low draw that makes the first one ask. If it still sends no
    // request back, that is the rule at work and not the luck of the draw.
    FixDraws(b, 0.1f);
    auto& follow = Get<FollowAmoebaBehavior>(a);
    RunAlone(Manager(a), follow, WithObject(b.gameObject()));
    // The session is remembered so that the last check can tell the original run from a restarted
    // one.
    BehaviorSessionInfo* own = follow.currentSessionInfo();
    // The request is queued on the other amoeba's manager while the first run begins, and starts
    // with the next step.
    ASSERT_EQ(Manager(b).behaviorQueue().size(), 1u);
    game.Step();
    auto& back = Get<FollowAmoebaBehavior>(b);
    ASSERT_TRUE(back.IsRunning());
    EXPECT_EQ(back.otherAmoeba.get(), &a);
    EXPECT_TRUE(Manager(a).behaviorQueue().empty()) << "no request back to the starter";
    EXPECT_EQ(follow.currentSessionInfo(), own);
}

// ---- Poking

TEST_F(GenericBehaviourTest, PokingNeedsFiveSpheresAndAPartner) {
    AmoebaMaker& a = MakeAmoebaWith(4, {{"fri", 1}, {"moo", 1}, {"str", 1}, {"bor", 1}});
    auto& poke = Get<PokeAmoebaBehavior>(a);
    Manager(a).EndActiveBehaviors();
    // Two conditions fail here, the size and the partner. Growing to five spheres leaves just the
    // partner missing, and the next amoeba supplies it.
    EXPECT_EQ(poke.GetSelectionWeight(), 0) << "alone, 4 spheres";
    GrowTo(a, 5);
    Manager(a).EndActiveBehaviors();
    game.Step();
    EXPECT_EQ(poke.GetSelectionWeight(), 0) << "alone";
    MakeAmoebaAt({25, 0, 0});
    Manager(a).EndActiveBehaviors();
    game.Step();
    // The manager may start something of its own during a step, so active behaviours are ended
    // again before the weight is read.
    Manager(a).EndActiveBehaviors();
    EXPECT_GT(poke.GetSelectionWeight(), 0);
}

TEST_F(GenericBehaviourTest, WithTwoAmoebasThePartnersRunEndsAndTheStarterKeepsPoking) {
    AmoebaMaker& a = MakeAmoebaWith(1);
    AmoebaMaker& b = MakeAmoebaAt({20, 0, 0});
    auto& poke = Get<PokeAmoebaBehavior>(a);
    RunAlone(Manager(a), poke);
    ASSERT_TRUE(poke.IsRunning());
    EXPECT_EQ(poke.otherAmoeba.get(), b.amoebaController());
    game.Step();
    // The partner is drawn into poking as well, but with two amoebas its only possible target is
    // the starter, so its run does not last past this step.
    EXPECT_FALSE(Get<PokeAmoebaBehavior>(b).IsRunning());
    EXPECT_TRUE(poke.IsRunning());
}

TEST_F(GenericBehaviourTest, WithThreeAmoebasThePartnerGoesForTheThird) {
    AmoebaMaker& a = MakeAmoebaWith(1);
    AmoebaMaker& b = MakeAmoebaAt({20, 0, 0});
    AmoebaMaker& c = MakeAmoebaAt({-20, 0, 0});
    auto& poke = Get<PokeAmoebaBehavior>(a);
    RunAlone(Manager(a), poke);
    ASSERT_TRUE(poke.IsRunning());
    // Either of the other two may be picked, so the test works out the partner and the third one
    // from the run itself.
    AmoebaMaker& partner = poke.otherAmoeba.get() == b.amoebaController() ? b : c;
    AmoebaMaker& third = &partner == &b ? c : b;
    game.Step();
    auto& partnersPoke = Get<PokeAmoebaBehavior>(partner);
    ASSERT_TRUE(partnersPoke.IsRunning());
    EXPECT_EQ(partnersPoke.otherAmoeba.get(), third.amoebaController());
    game.Step();
    // The chain stops here: the third amoeba is poked but does not start a poke of its own.
    EXPECT_FALSE(Get<PokeAmoebaBehavior>(third).IsRunning());
    EXPECT_TRUE(poke.IsRunning());
    EXPECT_TRUE(partnersPoke.IsRunning());
}

TEST_F(GenericBehaviourTest, OneDartMakesAtMostOneHit) {
    AmoebaMaker& a = MakeAmoebaWith(1);
    AmoebaMaker& b = MakeAmoebaAt({20, 0, 0});
    auto& poke = Get<PokeAmoebaBehavior>(a);
    RunAlone(Manager(a), poke);
    ASSERT_TRUE(poke.IsRunning());
    engine::Collider2D& theirs = *Head(b).circleCollider();
    ASSERT_FALSE(b.amoebaController()->amoebaSphereTag.empty());
    poke.HandleSphereCollision(Head(a), Hit(theirs), true, true);
    ASSERT_TRUE(poke.hasFirstHit);
    const float next = poke.nextPokeTime;
    // The wait is the sum of two drawn parts, 0.01 to 0.02 s and 0.2 to 0.7 s, so it lies between
    // 0.21 and 0.72 s.
    EXPECT_GE(next, 0.01f + 0.2f);
    EXPECT_LE(next, 0.02f + 0.7f + 1e-4f);
    // After the hit the movement force is set to the body's total mass, so it scales with the size
    // of the amoeba.
    EXPECT_FLOAT_EQ(a.amoebaController()->overrideMovementToTargetForce, a.amoebaController()->totalMass);
    poke.HandleSphereCollision(Head(a), Hit(theirs), true, true);
    EXPECT_EQ(poke.nextPokeTime, next) << "a second contact of the same dart is ignored";
    // 0.8 s is longer than the longest possible wait of 0.72 s, so the next dart must have started
    // and reset the time to -1.
    game.Advance(0.8);
    EXPECT_EQ(poke.nextPokeTime, -1) << "the dart is under way";
}

TEST_F(GenericBehaviourTest, APokeWhosePartnerIsGoneEndsNextFrame) {
    AmoebaMaker& a = MakeAmoebaWith(1);
    AmoebaMaker& b = MakeAmoebaAt({20, 0, 0});
    auto& poke = Get<PokeAmoebaBehavior>(a);
    RunAlone(Manager(a), poke);
    ASSERT_TRUE(poke.IsRunning());
    // The partner vanishes without any call to the poke, which has to notice the loss by itself in
    // its next update.
    engine::Destroy(b.gameObject());
    game.Step(2);
    EXPECT_FALSE(poke.IsRunning());
}

TEST_F(GenericBehaviourTest, APokeWithTheClockSetBackStillEndsWithinItsLength) {
    AmoebaMaker& a = MakeAmoebaWith(1);
    MakeAmoebaAt({20, 0, 0});
    auto& poke = Get<PokeAmoebaBehavior>(a);
    RunAlone(Manager(a), poke);
    ASSERT_TRUE(poke.IsRunning());
    // The minimal-movement check could end the run early, and this test is about the length limit.
    poke.IgnoreEscapeIfMinimalMovementExceeds();
    // If the end were kept as a device-clock time, it would now lie an hour further away.
    game.AdvanceDeviceClock(engine::TimeSpan::FromHours(-1));
    game.Advance(3.5);
    EXPECT_TRUE(poke.IsRunning()) << "4 s at least";
    // 3.5 s is below the shortest run of 4 s, and 3.5 + 4.6 = 8.1 s is just past the longest run
    // of 8 s.
    game.Advance(4.6);
    EXPECT_FALSE(poke.IsRunning()) << "8 s at most";
}

// ---- Escapes and puff

TEST_F(GenericBehaviourTest, LungingNeedsFourSpheresAndDrivesTheHeadAndItsNeighbours) {
    AmoebaMaker& a = MakeAmoebaWith(1);
    auto& lunge = Get<LungeEscapeBehavior>(a);
    EXPECT_EQ(lunge.GetSelectionWeight(), 0);
    GrowTo(a, 4);
    Manager(a).EndActiveBehaviors();
    EXPECT_EQ(lunge.GetSelectionWeight(), 1);
    // The lunge takes its direction from the head's last movement target, here straight up. Its
    // first move pulls back, so the spheres aim at y = -1.
    a.amoebaController()->lastHeadMovementTargetMode = AmoebaSphere::MovementTargetMode::TargetDirection;
    a.amoebaController()->lastHeadTargetDirection = Vector3(0, 1, 0);
    RunAlone(Manager(a), lunge);
    ASSERT_TRUE(lunge.IsRunning());
    AmoebaSphere& head = Head(a);
    // The head comes first, followed by its two neighbours in the body; the three are driven
    // together.
    ASSERT_EQ(lunge.movingSpheres.size(), 3u);
    EXPECT_EQ(lunge.movingSpheres[0].get(), &head);
    EXPECT_EQ(lunge.movingSpheres[1].get(), head.previousBodySphere.get());
    EXPECT_EQ(lunge.movingSpheres[2].get(), head.nextBodySphere.get());
    EXPECT_FALSE(lunge.movingForward) << "the first move pulls back";
    for (const auto& s : lunge.movingSpheres) {
        EXPECT_FLOAT_EQ(s.get()->overrideMovementToTargetForce, 200);
        EXPECT_NEAR(s.get()->targetDirection.y, -1, 1e-5f);
    }
    // The force depends on the move: 200 for the opening pull back, 500 for the first forward
    // lunge and 1500 for the second.
    lunge.Lunge(true);
    EXPECT_FLOAT_EQ(head.overrideMovementToTargetForce, 500);
    lunge.Lunge(true);
    EXPECT_FLOAT_EQ(head.overrideMovementToTargetForce, 1500);
}

TEST_F(GenericBehaviourTest, ASpeedSpikeEarlyInALungeOrWhilePullingBackIsNotBreakingFree) {
    AmoebaMaker& a = MakeAmoebaWith(4);
    auto& lunge = Get<LungeEscapeBehavior>(a);
    RunAlone(Manager(a), lunge);
    ASSERT_TRUE(lunge.IsRunning());
    engine::Rigidbody2D& tail = *a.amoebaController()->tail.get()->rb.get();
    struct Case {
        bool forward;
        float lasted;
        bool breaksFree;
    };
    // The three cases share the same speed spike. It counts as breaking free only in a forward
    // lunge that has lasted long enough: 0.1 s is too early and 0.2 s is enough.
    const Case cases[] = {{false, 0.3f, false}, {true, 0.1f, false}, {true, 0.2f, true}};
    for (const Case& c : cases) {
        // A value of 0 or more means the amoeba has broken free, so it is cleared before each
        // case.
        lunge.overshootRemain = -1;
        lunge.Lunge(c.forward);
        // A forward lunge lasts 1.5 s and a pull back 0.5 s. The time left is that length minus
        // the time already spent, so 0.2 s into a lunge leaves 1.3 s.
        lunge.timeUntilSwitchDirections = (c.forward ? 1.5f : 0.5f) - c.lasted;
        tail.setVelocity({50, 0});
        // Calling Update directly leaves physics no chance to change the tail's velocity first.
        lunge.Update();
        EXPECT_EQ(lunge.overshootRemain >= 0, c.breaksFree) << c.forward << " " << c.lasted;
    }
}

TEST_F(GenericBehaviourTest, WithoutALastTargetTheLungeGoesOutOfTheHeadsFront) {
    AmoebaMaker& a = MakeAmoebaWith(4);
    auto& lunge = Get<LungeEscapeBehavior>(a);
    AmoebaController& controller = *a.amoebaController();
    controller.lastHeadMovementTargetMode = AmoebaSphere::MovementTargetMode::None;
    // A zero direction cannot be normalised without producing NaN, so the lunge has to fall back
    // on the head's forward direction.
    controller.lastHeadTargetDirection = Vector3(0.0f);
    RunAlone(Manager(a), lunge);
    ASSERT_TRUE(lunge.IsRunning());
    const Vector3 forward = controller.HeadUnitForward();
    EXPECT_NEAR(lunge.lungeDirection.x, forward.x, 1e-4f);
    EXPECT_NEAR(lunge.lungeDirection.y, forward.y, 1e-4f);
    EXPECT_TRUE(std::isfinite(Head(a).targetDirection.x) && std::isfinite(Head(a).targetDirection.y));
}

TEST_F(GenericBehaviourTest, ALungeThatGivesUpHandsOverToTheBackup) {
    AmoebaMaker& a = MakeAmoebaWith(4);
    auto& lunge = Get<LungeEscapeBehavior>(a);
    RunAlone(Manager(a), lunge);
    ASSERT_TRUE(lunge.IsRunning());
    // One millisecond is less than a frame, so the next step runs the time out; two steps are
    // enough for the backup to be running as well.
    lunge.timeRemainToGiveUp = 0.001f;
    game.Step(2);
    EXPECT_FALSE(lunge.IsRunning());
    EXPECT_TRUE(Get<BackupEscapeBehavior>(a).IsRunning());
}

TEST_F(GenericBehaviourTest, TheBackupGoesFortyUnitsAwayFromTheLastTarget) {
    AmoebaMaker& a = MakeAmoebaWith(1);
    auto& backup = Get<BackupEscapeBehavior>(a);
    AmoebaController& controller = *a.amoebaController();
    controller.lastHeadMovementTargetMode = AmoebaSphere::MovementTargetMode::TargetDirection;
    controller.lastHeadTargetDirection = Vector3(1, 0, 0);
    const Vector3 h = HeadAt(a);
    // With 0 the target lies straight opposite the last direction: that was (1, 0), so it is 40
    // units to the left of the head.
    const std::optional<Vector3> straight = backup.BackupTarget(0);
    ASSERT_TRUE(straight);
    EXPECT_NEAR(straight->x, h.x - 40, 1e-3f);
    EXPECT_NEAR(straight->y, h.y, 1e-3f);
    // With 1 a full sideways part is added before normalising, so the distance stays 40 and each
    // coordinate moves by about 28.3.
    const std::optional<Vector3> aside = backup.BackupTarget(1);
    ASSERT_TRUE(aside);
    const Vector3 d = glm::normalize(Vector3(-1, -1, 0)) * 40.0f;  // (-1, 0) plus its turn (0, -1)
    EXPECT_NEAR(aside->x, h.x + d.x, 1e-3f);
    EXPECT_NEAR(aside->y, h.y + d.y, 1e-3f);
    // No last target: out of the head's rear, never a NaN.
    controller.lastHeadMovementTargetMode = AmoebaSphere::MovementTargetMode::None;
    controller.lastHeadTargetDirection = Vector3(0.0f);
    const std::optional<Vector3> rear = backup.BackupTarget(0);
    ASSERT_TRUE(rear);
    const Vector3 forward = controller.HeadUnitForward();
    EXPECT_TRUE(std::isfinite(rear->x) && std::isfinite(rear->y));
    EXPECT_NEAR(rear->x, h.x - 40 * forward.x, 1e-2f);
    EXPECT_NEAR(rear->y, h.y - 40 * forward.y, 1e-2f);
}

TEST_F(GenericBehaviourTest, AReplacedPuffStopsTheAngrySoundAndShrinksTheBody) {
    AmoebaMaker& a = MakeAmoebaWith(4);
    // A voice to hear the angry sound by.
    auto& player = a.gameObject().AddComponent<SoundPlayer>();
    player.setNumAudioSources(2);
    a.soundPlayer = &player;
    ASSERT_NE(a.Sounds(), nullptr);
    // 96000 samples on one channel at 48000 per second make a two-second clip, long enough to be
    // still playing when it is checked.
    auto tone = engine::AudioClip::FromSamples("angry", std::vector<float>(48000 * 2, 0.1f), 1, 48000);
    a.Sounds()->amoebaSounds.emplace_back(
        AmoebaSounds::Sounds::Angry,
        std::make_unique<AmoebaSounds::AmoebaSound>(AmoebaSounds::Sounds::Angry, &a, std::vector{tone}));
    AmoebaSounds::AmoebaSound& angry = *a.Sounds()->GetAmoebaSound(AmoebaSounds::Sounds::Angry);
    auto& puff = Get<PuffBehavior>(a);
    RunAlone(Manager(a), puff);
    ASSERT_TRUE(puff.IsRunning());
    // playId is 0 or more while the sound plays and returns to -1 when it is stopped.
    EXPECT_GE(angry.playId(), 0);
    for (AmoebaSphere* s : a.amoebaController()->LiveSpheres()) EXPECT_TRUE(s->puffing);
    // The puff is replaced before its own time is up, so the sound and the puffing flags must be
    // cleaned up by the common way of ending.
    Manager(a).ReplaceActiveBehaviors<behaviour_test::PlayProbe>(false, static_cast<PlaygroundItem*>(nullptr),
                                                                 true);
    EXPECT_FALSE(puff.IsRunning());
    EXPECT_EQ(angry.playId(), -1);
    for (AmoebaSphere* s : a.amoebaController()->LiveSpheres()) EXPECT_FALSE(s->puffing);
}

TEST_F(GenericBehaviourTest, APuffWhoseEndPassedDuringAPauseEndsNextFrame) {
    AmoebaMaker& a = MakeAmoebaWith(1);
    auto& puff = Get<PuffBehavior>(a);
    RunAlone(Manager(a), puff);
    ASSERT_TRUE(puff.IsRunning());
    // With the time scale at 0 game time stands still while the device clock moves on 7 s. The
    // puff can end here only if its end is measured on the device clock.
    engine::Time::setTimeScale(0);
    game.AdvanceDeviceClock(engine::TimeSpan::FromSeconds(7));
    game.Step();
    // The time scale is shared engine state, so it is restored before the check.
    engine::Time::setTimeScale(1);
    EXPECT_FALSE(puff.IsRunning());
}

// ---- Chasing balls

class ChaseBallTest : public GenericBehaviourTest {
protected:
    // A rolling ball in the enclosure, with a touch handler the player can hold it by.
    RollingBallItem& MakeBall(Vector3 at) {
        auto& go = engine::GameObject::Create("Ball", &enclosure->transform());
        // The object stays inactive until its collider, touch handler and ball component are all
        // attached, so that it becomes active as a whole.
        go.SetActive(false);
        go.transform().setPosition(at);
        go.AddComponent<engine::CircleCollider2D>().setRadius(1);
        go.AddComponent<TouchHandler>();
        auto& ball = go.AddComponent<RollingBallItem>();
        go.SetActive(true);
        enclosure->NotifyChangeListeners(Enclosure::ChangeListenerType::ItemAdded, &ball);
        return ball;
    }
    // Sends a touch-down straight to the ball's handler. The ball then counts as held until its
    // touches are cancelled.
    static void Hold(RollingBallItem& ball) {
        ball.gameObject().GetComponent<TouchHandler>()->HandleTouchDown(
            7, Vector2(0.0f), ball.gameObject().GetComponent<engine::Collider2D>());
    }
};

TEST_F(ChaseBallTest, ABallOrASoapMakesTheChaseSelectable) {
    AmoebaMaker& a = MakeAmoebaWith(1, {{"phy", 1}, {"moo", 1}});
    auto& chase = Get<ChaseBallBehavior>(a);
    EXPECT_EQ(chase.GetSelectionWeight(), 0);
    AddToEnclosure<PlaygroundItem>("Toy", {20, 0, 0});
    // An ordinary item does not make the chase selectable, although it sits in the same enclosure.
    EXPECT_EQ(chase.GetSelectionWeight(), 0);
    AddToEnclosure<SoapItem>("Soap", {-20, 0, 0});
    EXPECT_GT(chase.GetSelectionWeight(), 0);
}

// A kind made from a rolling ball, as the egg is.
class EggLikeBall : public RollingBallItem {};

TEST_F(ChaseBallTest, OnlyBallsRollingBallsAndSoapAreHeardOf) {
    AmoebaMaker& a = MakeAmoebaWith(1);
    auto& chase = Get<ChaseBallBehavior>(a);
    AddToEnclosure<EggLikeBall>("Egg", {20, 0, 0});
    // Kinds are matched by exact class: an item derived from RollingBallItem is passed over,
    // unlike the plain rolling ball below.
    EXPECT_TRUE(chase.balls.empty());
    RollingBallItem& ball = AddToEnclosure<RollingBallItem>("Ball", {-20, 0, 0});
    SoapItem& soap = AddToEnclosure<SoapItem>("Soap", {0, 20, 0});
    ASSERT_EQ(chase.balls.size(), 2u);
    // Balls are kept in the order in which they were announced.
    EXPECT_EQ(chase.balls[0].get(), &ball);
    EXPECT_EQ(chase.balls[1].get(), &soap);
}

TEST_F(ChaseBallTest, AHeldBallKeepsTheChasePastItsTimeAtHighPriority) {
    AmoebaMaker& a = MakeAmoebaWith(1);
    RollingBallItem& ball = MakeBall({25, 0, 0});
    game.Step();
    auto& chase = Get<ChaseBallBehavior>(a);
    RunAlone(Manager(a), chase, WithObject(ball.gameObject()));
    ASSERT_TRUE(chase.IsRunning());
    EXPECT_EQ(chase.currentBall.get(), &ball);
    EXPECT_FALSE(chase.IsHighPriority());
    Hold(ball);
    // Holding the ball is enough to raise the priority, with no step in between.
    EXPECT_TRUE(chase.IsHighPriority());
    chase.IgnoreEscapeIfMinimalMovementExceeds();  // only the time limit is watched here
    game.Step();
    EXPECT_FLOAT_EQ(chase.awardUnitsPerSecondGoodMultiplier, 2.5f) << "touched less than 5 s ago";
    // 16 s exceed both the chase's normal time and the 5 s during which a touch raises the award,
    // so the run survives because the ball is held, at the ordinary rate.
    game.Advance(16);
    EXPECT_TRUE(chase.IsRunning());
    EXPECT_FLOAT_EQ(chase.awardUnitsPerSecondGoodMultiplier, 1) << "held, but touched 16 s ago";
    // Once the ball is let go the expired time limit applies again, and the chase ends within two
    // frames.
    ball.gameObject().GetComponent<TouchHandler>()->CancelAllTouches();
    game.Step(2);
    EXPECT_FALSE(chase.IsRunning());
}

TEST_F(ChaseBallTest, TheFirstTwoHitsNeverEndTheChase) {
    AmoebaMaker& a = MakeAmoebaWith(1);
    RollingBallItem& ball = MakeBall({25, 0, 0});
    game.Step();
    FixDraws(a, 0);  // every chance to stop is taken
    auto& chase = Get<ChaseBallBehavior>(a);
    RunAlone(Manager(a), chase, WithObject(ball.gameObject()));
    engine::Collider2D& collider = *ball.gameObject().GetComponent<engine::Collider2D>();
    for (int hit = 1; hit <= 2; ++hit) {
        // -1 means the amoeba is heading for the ball, and 0 or more that it is bouncing back. The
        // reset makes the next contact count as a hit.
        chase.nextMoveToBall = -1;
        chase.HandleSphereCollision(Head(a), Hit(collider), true, true);
        EXPECT_TRUE(chase.IsRunning()) << hit;
        EXPECT_GE(chase.nextMoveToBall, 0) << "bouncing back";
    }
    chase.HandleSphereCollision(Head(a), Hit(collider), true, true);
    EXPECT_EQ(chase.numBallPokes, 2) << "a contact while bouncing counts for nothing";
    chase.nextMoveToBall = -1;
    // This is the third counted hit, the first that may end the chase, and the draw of 0 takes
    // that chance.
    chase.HandleSphereCollision(Head(a), Hit(collider), true, true);
    EXPECT_FALSE(chase.IsRunning());
}

TEST_F(ChaseBallTest, RemovingTheBallEndsTheChaseAtOnce) {
    AmoebaMaker& a = MakeAmoebaWith(1);
    RollingBallItem& ball = MakeBall({25, 0, 0});
    auto& chase = Get<ChaseBallBehavior>(a);
    // The session names no ball, so the behaviour chooses one by itself.
    RunAlone(Manager(a), chase);
    ASSERT_TRUE(chase.IsRunning());
    EXPECT_EQ(chase.currentSessionInfo()->parameters.gameObjectParam.get(), &ball.gameObject())
        << "the chosen ball is written into the run";
    // The ball still exists and is merely announced as removed. The chase ends inside this call,
    // without a step.
    enclosure->NotifyChangeListeners(Enclosure::ChangeListenerType::ItemRemoved, &ball);
    EXPECT_FALSE(chase.IsRunning());
    // The removed ball was the only one, so the chase can no longer be selected.
    EXPECT_EQ(chase.GetSelectionWeight(), 0);
}

// ---- Chasing flying visitors

class ChaseFlyingTest : public GenericBehaviourTest {
protected:
    FlyingPlaygroundItem& MakeVisitor(Vector3 at) {
        // A visitor is not a child of the enclosure. It is placed first and then handed to the
        // flying manager, through which the behaviour learns of it.
        auto& go = engine::GameObject::Create("Butterfly");
        go.transform().setPosition(at);
        auto& item = go.AddComponent<FlyingPlaygroundItem>();
        flying->AddFlyingItem(item);
        return item;
    }
};

TEST_F(ChaseFlyingTest, TheChasePointCirclesTheVisitorWithinTheInnerRectangle) {
    AmoebaMaker& a = MakeAmoebaWith(1, {{"cur", 1}});
    auto& chase = Get<ChaseFlyingBehavior>(a);
    EXPECT_EQ(chase.GetSelectionWeight(), 0);
    FlyingPlaygroundItem& visitor = MakeVisitor({50, 3, 0});
    EXPECT_GT(chase.GetSelectionWeight(), 0);
    RunAlone(Manager(a), chase);
    ASSERT_TRUE(chase.IsRunning());
    EXPECT_EQ(chase.currentItem.get(), &visitor);
    EXPECT_TRUE(chase.IsChasingItem(&visitor));
    EXPECT_EQ(chase.CurrentTargetPosition(), Vector3(0, 0, 0)) << "no walls: the single point (0, 0)";
    // The test sets the rectangle itself, since without walls it shrinks to a single point.
    chase.bottomLeft = {-10, -10};
    chase.topRight = {10, 10};
    chase.targetOffset = {0, 1, 0};
    // The point lies 10 units from the visitor along the offset: (50, 3) becomes (50, 13), which
    // the rectangle cuts to (10, 10). With the wider rectangle below it remains (50, 13).
    EXPECT_EQ(chase.CurrentTargetPosition(), Vector3(10, 10, 0));
    chase.topRight = {100, 100};
    EXPECT_EQ(chase.CurrentTargetPosition(), Vector3(50, 13, 0));
    game.Step();
    const float turned = std::atan2(chase.targetOffset.y, chase.targetOffset.x) * 180 / 3.14159265f;
    // The offset pointed straight up at 90 degrees, and one frame turns it anticlockwise by about
    // 5.4 degrees.
    EXPECT_NEAR(turned, 90 + 5.39892f, 1e-3f);
}

TEST_F(ChaseFlyingTest, TheAmoebaStopsWithinFiveUnitsAndResumesBeyond) {
    AmoebaMaker& a = MakeAmoebaWith(1);
    FlyingPlaygroundItem& visitor = MakeVisitor({50, 3, 0});
    auto& chase = Get<ChaseFlyingBehavior>(a);
    RunAlone(Manager(a), chase, std::make_shared<BehaviorSessionInfo>(false, &visitor));
    // The centre is read anew for each placement because the amoeba moves between the steps. The
    // distances of 4.9 and 5.1 lie on either side of the limit of 5.
    const auto centre = [&] { return a.GetAmoebaBounds().center; };
    visitor.transform().setPosition(centre() + Vector3(4.9f, 0, 0));
    game.Step();
    EXPECT_EQ(chase.currentState, ChaseFlyingBehavior::ChaseState::StationaryNearItem);
    visitor.transform().setPosition(centre() + Vector3(5.1f, 0, 0));
    game.Step();
    EXPECT_EQ(chase.currentState, ChaseFlyingBehavior::ChaseState::ChasingItem);
}

TEST_F(ChaseFlyingTest, ANamedVisitorEarnsThePlayerInteractionMultipliers) {
    AmoebaMaker& a = MakeAmoebaWith(1);
    FlyingPlaygroundItem& visitor = MakeVisitor({50, 3, 0});
    auto& chase = Get<ChaseFlyingBehavior>(a);
    // Here the behaviour finds the visitor itself, so both multipliers stay at 1. The second run
    // is user-initiated and names the visitor.
    RunAlone(Manager(a), chase);
    EXPECT_FLOAT_EQ(chase.awardUnitsPerSecondGoodMultiplier, 1);
    EXPECT_FLOAT_EQ(chase.awardUnitsPerSecondBadMultiplier, 1);
    RunAlone(Manager(a), chase, std::make_shared<BehaviorSessionInfo>(true, &visitor));
    EXPECT_FLOAT_EQ(chase.awardUnitsPerSecondGoodMultiplier, 2.5f);
    EXPECT_FLOAT_EQ(chase.awardUnitsPerSecondBadMultiplier, 1);
}

TEST_F(ChaseFlyingTest, AVanishedVisitorStopsTheAwardsAndEndsTheChaseAfterAWait) {
    AmoebaMaker& a = MakeAmoebaWith(1);
    FlyingPlaygroundItem& visitor = MakeVisitor({50, 3, 0});
    auto& chase = Get<ChaseFlyingBehavior>(a);
    RunAlone(Manager(a), chase, std::make_shared<BehaviorSessionInfo>(false, &visitor));
    game.Step();
    flying->RemoveFlyingItem(visitor);
    // The state changes inside RemoveFlyingItem, before any step.
    EXPECT_EQ(chase.currentState, ChaseFlyingBehavior::ChaseState::ItemDisappeared);
    EXPECT_EQ(chase.timeSinceLastAwardUnits, -1);
    EXPECT_GE(chase.currentRemain, 1);
    EXPECT_LE(chase.currentRemain, 3);
    // The wait is drawn between 1 and 3 s: 0.9 s is too short for any draw, and 0.9 + 2.2 = 3.1 s
    // is past the longest.
    game.Advance(0.9);
    EXPECT_TRUE(chase.IsRunning());
    game.Advance(2.2);
    EXPECT_FALSE(chase.IsRunning());
}

TEST_F(ChaseFlyingTest, ADestroyedVisitorAlsoTurnsIntoTheWait) {
    AmoebaMaker& a = MakeAmoebaWith(1);
    FlyingPlaygroundItem& visitor = MakeVisitor({50, 3, 0});
    auto& chase = Get<ChaseFlyingBehavior>(a);
    RunAlone(Manager(a), chase, std::make_shared<BehaviorSessionInfo>(false, &visitor));
    // The test does not call RemoveFlyingItem here, so destroying the object must by itself lead
    // to the wait instead of ending the run at once.
    engine::Destroy(visitor.gameObject());
    game.Step(2);
    EXPECT_EQ(chase.currentState, ChaseFlyingBehavior::ChaseState::ItemDisappeared);
    EXPECT_TRUE(chase.IsRunning());
}

}  // namespace
