/*
 * Checks how an amoeba finds its place on a nest, settles, sleeps, wakes and lets the nest go, and
 * how a bed carries its amoeba. NestBeside places a nest relative to the amoeba's outline centre,
 * and StartSleep runs the sleeping behaviour alone with that nest as the session's item. Tests
 * then often jump to a later state with EnterState, which skips the walk, and step one frame to
 * see which state follows. The nest keeps its own record of sleepers and users, so the tests that
 * end a sleep also check that this record is cleared.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "care_fixture.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/care/bed_item.h"
#include "world/care/build_nest_behavior.h"

using engine::Vector3;
using State = SleepOnNestBehavior::NestState;

namespace {

class SleepTest : public care_test::CareTest {
protected:
    // A nest of `units` units, `offset` from the amoeba's outline centre.
    AmoebaNestItem& NestBeside(AmoebaMaker& amoeba, Vector3 offset, int units = 4) {
        // The outline centre is used, not the transform, because the settling distance is measured
        // from it too. The frame at the end lets the nest start up before a behaviour uses it.
        const Vector3 centre = amoeba.GetAmoebaWorldCenterPosition(false);
        AmoebaNestItem& nest = MakeNest(Vector3(centre.x + offset.x, centre.y + offset.y, 0));
        nest.numberOfMaterials = units;
        game.Step();
        return nest;
    }
    // The behaviour may end itself at once, as it does for an unfinished nest, so a caller must
    // not assume that the returned one is running.
    SleepOnNestBehavior& StartSleep(AmoebaMaker& amoeba, AmoebaNestItem& nest, bool userInitiated = false) {
        auto& sleep = Get<SleepOnNestBehavior>(amoeba);
        auto session =
            std::make_shared<BehaviorSessionInfo>(userInitiated, static_cast<PlaygroundItem*>(&nest));
        RunAlone(Manager(amoeba), sleep, session);
        return sleep;
    }
    static float HeadMass(AmoebaMaker& amoeba) { return amoeba.amoebaController()->head->rb->mass(); }
};

// One sphere has no direction from tail to head, so there is nothing to shift along and the target
// is the nest's own centre.
TEST_F(SleepTest, ASingleSphereAmoebaSleepsOnTheCentre) {
    AmoebaMaker& amoeba = MakeAmoebaWith(1);
    AmoebaNestItem& nest = NestBeside(amoeba, Vector3(5, 3, 0));
    const Vector3 at = nest.GetSleepPosition(amoeba);
    EXPECT_FLOAT_EQ(at.x, nest.transform().position().x);
    EXPECT_FLOAT_EQ(at.y, nest.transform().position().y);
}

TEST_F(SleepTest, ALongerAmoebaAimsItsHeadHalfABodyBeyondTheCentre) {
    AmoebaMaker& amoeba = MakeAmoebaWith(6);
    AmoebaNestItem& nest = NestBeside(amoeba, Vector3(5, 0, 0));
    AmoebaController& controller = *amoeba.amoebaController();
    // The axis runs from tail to head. Moving the head's target half a body along it brings the
    // middle of the body over the nest: an amoeba 10 long aims its head 5 units beyond the centre.
    const Vector3 axis = CareMath::PlanarNormalized(controller.head->transform().position() -
                                                    controller.tail->transform().position());
    const Vector3 expected = nest.transform().position() + axis * (amoeba.amoebaLength() * 0.5f);
    const Vector3 at = nest.GetSleepPosition(amoeba);
    EXPECT_NEAR(at.x, expected.x, 1e-4);
    EXPECT_NEAR(at.y, expected.y, 1e-4);
    // With a length of zero the expected point would be the centre itself and the test would prove
    // nothing.
    EXPECT_GT(amoeba.amoebaLength(), 0);
}

TEST_F(SleepTest, NoOtherSleeperIsDrawnFromAnEmptyList) {
    AmoebaMaker& amoeba = MakeAmoebaWith(1);
    AmoebaNestItem& nest = NestBeside(amoeba, Vector3(5, 0, 0));
    EXPECT_EQ(nest.GetOtherSleepingAmoeba(&amoeba), nullptr);
    nest.AddSleeping(amoeba);
    // Adding the same amoeba twice counts once. It is also never its own companion, so the draw
    // has no candidates both with an empty list and with only itself in it.
    nest.AddSleeping(amoeba);
    EXPECT_EQ(nest.NumSleeping(), 1);
    EXPECT_EQ(nest.GetOtherSleepingAmoeba(&amoeba), nullptr);
}

TEST(CareMathTest, AZeroVectorNormalisesToZero) {
    const Vector3 zero = CareMath::PlanarNormalized(Vector3(0, 0, 5));
    EXPECT_EQ(zero, Vector3(0.0f));
    // The z part is dropped before the length is taken: (3, 4) has length 5, which gives 0.6 and
    // 0.8. In the case above only z is set, so the flat length is zero and dividing by it has to
    // be avoided.
    const Vector3 unit = CareMath::PlanarNormalized(Vector3(3, 4, 9));
    EXPECT_FLOAT_EQ(unit.x, 0.6f);
    EXPECT_FLOAT_EQ(unit.y, 0.8f);
    EXPECT_EQ(unit.z, 0);
}

TEST_F(SleepTest, WithoutAnySleepPlaceTheWeightIsZero) {
    // Both states are set to 1, yet with no nest or bed in the enclosure the weight must still be
    // zero, or the amoeba could choose a behaviour it cannot carry out.
    AmoebaMaker& amoeba = MakeAmoebaWith(1, {{"bor", 1}, {"hun", 1}});
    EXPECT_EQ(Get<SleepOnNestBehavior>(amoeba).GetSelectionWeight(), 0);
}

// The settling limit on the outline centre: 8 units from an empty nest, 12 beside a sleeper.
TEST_F(SleepTest, SettlingStartsWithinSixtyFourOrOneHundredFortyFour) {
    struct Case {
        float distance;
        bool withSleeper;
        bool settles;
    };
    // The limits are on squared distances: 7.8 gives 60.84 and 8.2 gives 67.24, on either side of
    // 64. With a sleeper 11.8 gives 139.24 and 12.2 gives 148.84, on either side of 144.
    for (const Case& c : {Case{7.8f, false, true}, Case{8.2f, false, false}, Case{11.8f, true, true},
                          Case{12.2f, true, false}}) {
        SCOPED_TRACE(c.distance);
        AmoebaMaker& amoeba = MakeAmoebaWith(1);
        AmoebaNestItem& nest = NestBeside(amoeba, Vector3(0, c.distance, 0));
        // A radius of 40 covers all the tested distances, so the collider's size does not decide
        // the outcome.
        nest.GetComponent<engine::CircleCollider2D>()->setRadius(40);
        AmoebaMaker& other = MakeAmoebaWith(1);
        if (c.withSleeper) nest.AddSleeping(other);
        SleepOnNestBehavior& sleep = StartSleep(amoeba, nest);
        sleep.EnterState(State::PositionInNest);
        // The amoeba may have drifted since the nest was made, so the nest is placed again from a
        // fresh centre. The margin to the limit is only 0.2 units.
        const Vector3 centre = amoeba.GetAmoebaWorldCenterPosition(false);
        nest.transform().setPosition(Vector3(centre.x, centre.y + c.distance, 0));
        game.Step();
        EXPECT_EQ(sleep.currentState == State::PrepareToSleep, c.settles);
        // The behaviour ends while its nest and amoeba still exist, and only then are they
        // destroyed. Leftovers would otherwise be extra nests or sleepers in the next case.
        Manager(amoeba).EndActiveAndSelfEndedBehaviors();
        engine::DestroyImmediate(nest.container->gameObject());
        engine::DestroyImmediate(amoeba.gameObject());
        engine::DestroyImmediate(other.gameObject());
    }
}

TEST_F(SleepTest, ANestDraggedMoreThanOneUnitSendsTheAmoebaBack) {
    for (const float moved : {0.9f, 1.1f}) {
        SCOPED_TRACE(moved);
        AmoebaMaker& amoeba = MakeAmoebaWith(1);
        AmoebaNestItem& nest = NestBeside(amoeba, Vector3(0, 2, 0));
        SleepOnNestBehavior& sleep = StartSleep(amoeba, nest);
        sleep.EnterState(State::PrepareToSleep);
        // The nest moves after PrepareToSleep was entered, so the shift counts against where it
        // stood then. The two distances lie just below and just above the limit of 1.
        nest.transform().setPosition(nest.transform().position() + Vector3(moved, 0, 0));
        game.Step();
        EXPECT_EQ(sleep.currentState, moved > 1 ? State::MoveToNest : State::PrepareToSleep);
        Manager(amoeba).EndActiveAndSelfEndedBehaviors();
        engine::DestroyImmediate(nest.container->gameObject());
        engine::DestroyImmediate(amoeba.gameObject());
    }
}

TEST_F(SleepTest, ASleeperIsHeavyRefusesRequestsAndATouchWakesItForTwoToFourSeconds) {
    AmoebaMaker& amoeba = MakeAmoebaWith(1);
    AmoebaNestItem& nest = NestBeside(amoeba, Vector3(0, 2, 0));
    const float natural = amoeba.amoebaController()->head->NaturalMass();
    SleepOnNestBehavior& sleep = StartSleep(amoeba, nest);
    sleep.EnterState(State::Sleep);
    // Twenty times the natural mass makes a sleeper hard to push aside. Waking must restore the
    // natural value, which is why it was read before the sleep began.
    EXPECT_FLOAT_EQ(HeadMass(amoeba), natural * 20);
    EXPECT_TRUE(sleep.IsHighPriority());

    // Not asked by the player: refused, still asleep.
    EXPECT_FALSE(sleep.RequestEndSelfEndedBehavior(std::nullopt, false, nullptr));
    EXPECT_EQ(sleep.currentState, State::Sleep);
    // Asked by the player: refused too, but the amoeba wakes for a moment.
    EXPECT_FALSE(sleep.RequestEndSelfEndedBehavior(std::nullopt, true, nullptr));
    EXPECT_EQ(sleep.currentState, State::TemporaryAwake);
    // Back to sleep, so the touch is tested from the same state as the request.
    sleep.EnterState(State::Sleep);

    TouchHandler::TouchInfo touch(0, engine::Vector2(0.0f), engine::TouchPhase::Began, nullptr,
                                  TouchHandler::TouchType::Amoeba, nullptr);
    // The touch wakes the amoeba but is reported as not handled. The waking time varies, so only
    // its bounds of 2 and 4 seconds are checked.
    EXPECT_FALSE(sleep.HandleTouchDown(touch));
    EXPECT_EQ(sleep.currentState, State::TemporaryAwake);
    EXPECT_GE(sleep.currentRemain, 2);
    EXPECT_LE(sleep.currentRemain, 4);
    EXPECT_FLOAT_EQ(HeadMass(amoeba), natural);
    EXPECT_FALSE(sleep.IsHighPriority());
    // A second touch while awake ends the sleep altogether. The nest must then drop the amoeba
    // both as a sleeper and as a user, or it would stay occupied.
    sleep.HandleTouchDown(touch);
    EXPECT_FALSE(sleep.IsRunning());
    EXPECT_EQ(nest.NumSleeping(), 0);
    EXPECT_FALSE(nest.IsInUseByAmoeba(amoeba));
}

TEST_F(SleepTest, AnUnfinishedNestSendsTheAmoebaToBuildIt) {
    AmoebaMaker& amoeba = MakeAmoebaWith(1);
    // Three units where the other tests use four, which leaves the nest one short of being usable.
    AmoebaNestItem& nest = NestBeside(amoeba, Vector3(0, 10, 0), 3);
    StartSleep(amoeba, nest);
    EXPECT_FALSE(Get<SleepOnNestBehavior>(amoeba).IsRunning());
    // The building behaviour may have started already or still be waiting in the queue, and both
    // count as sent.
    bool building = Manager(amoeba).IsActiveBehaviorOfType<BuildNestBehavior>();
    for (const auto& queued : Manager(amoeba).behaviorQueue())
        building = building || dynamic_cast<BuildNestBehavior*>(queued->behavior);
    EXPECT_TRUE(building);
}

TEST_F(SleepTest, TheNestRemovedFromTheEnclosureEndsTheSleep) {
    AmoebaMaker& amoeba = MakeAmoebaWith(1);
    AmoebaNestItem& nest = NestBeside(amoeba, Vector3(0, 2, 0));
    SleepOnNestBehavior& sleep = StartSleep(amoeba, nest);
    sleep.EnterState(State::Sleep);
    // The nest object still exists and only the notice is sent, so it is the listener that must
    // end the sleep, release the nest and forget it.
    enclosure->NotifyChangeListeners(Enclosure::ChangeListenerType::ItemRemoved, &nest);
    EXPECT_FALSE(sleep.IsRunning());
    EXPECT_FALSE(nest.IsInUseByAmoeba(amoeba));
    EXPECT_TRUE(sleep.allNests.empty());
}

TEST_F(SleepTest, ABedSizesItsRingOnceTheOutlineExistsAndCarriesItsAmoeba) {
    engine::GameObject* root =
        engine::Templates::Instantiate(CareItems::BedTemplate, &enclosure->transform());
    BedItem& bed = *root->GetComponentInChildren<BedItem>(true);
    EXPECT_EQ(bed.gameObject().tag(), "AmoebaStartPosition");
    EXPECT_FALSE(bed.IsExplorable());
    // Without an amoeba there is no outline to measure, so the resize reports failure and the
    // request stays pending. It is met in a later frame, once the amoeba is assigned.
    EXPECT_FALSE(bed.ResizeSelectionMesh());
    EXPECT_TRUE(bed.requiresResizeForPlacement);

    AmoebaMaker& amoeba = MakeAmoebaWith(4);
    bed.amoeba = &amoeba;
    game.Step();
    EXPECT_FALSE(bed.requiresResizeForPlacement);
    const float r = bed.containerCollider->radius();
    EXPECT_GT(r, 0);
    // The ring is scaled by the diameter, so a collider radius of 3 gives a scale of 6.
    EXPECT_FLOAT_EQ(bed.selectionMeshRenderer->transform().localScale().x, 2 * r);

    bed.transform().setPosition(amoeba.GetSphereAveragePosition() + Vector3(6, 0, 0));
    // The bed now lies 6 units away. Pausing the controller keeps the amoeba from moving by
    // itself, so reaching the bed within half a unit shows that the bed carried it.
    amoeba.amoebaController()->paused = true;
    game.Step(30);
    EXPECT_NEAR(amoeba.GetSphereAveragePosition().x, bed.transform().position().x, 0.5f);

    // In play this bed switches itself off.
    bed.SetupForPlayground();
    EXPECT_FALSE(bed.gameObject().activeSelf());
}

}  // namespace
