// Poo: where it comes out, its size, its layers and mass, the pool's limit and being collected.

#include <cmath>

#include "base/shell/constants/global_layers.h"
#include "poo_fixture.h"
#include "world/playground/playground_placement.h"

using engine::Vector3;

namespace care_test {
namespace {

// InitWithAmoeba chooses the sphere that pushes the poo out. With the tail handle cleared it has
// to fall back to the head instead of failing on a null tail.
TEST_F(PooTest, AnAmoebaWithoutATailPushesItsPooOutOfItsHeadsBackSide) {
    AmoebaMaker& amoeba = MakeAmoebaAt(Vector3(0, 0, 0));
    AmoebaController* controller = amoeba.amoebaController();
    ASSERT_TRUE(controller && controller->head.get());
    // No tail sphere.
    controller->tail.reset();
    AmoebaSphere& head = *controller->head;
    PooItem* poo = NewPoo(Vector3(20, 20, 0));
    ASSERT_TRUE(poo);
    poo->InitWithAmoeba(&amoeba);
    EXPECT_EQ(poo->expelSphere.get(), &head);
    // The head's back is its local -x direction, so one radius along it from the centre lands on
    // the sphere's edge. Using the transform keeps this right whichever way the head faces.
    const Vector3 back = head.transform().TransformDirection(Vector3(-1, 0, 0));
    const Vector3 expected = head.transform().position() + back * head.CurrentRadius();
    EXPECT_NEAR(poo->transform().position().x, expected.x, 1e-3);
    EXPECT_NEAR(poo->transform().position().y, expected.y, 1e-3);
    // No frame has run since InitWithAmoeba, so both timers still hold their full length and the
    // mass its full tenfold value.
    EXPECT_FLOAT_EQ(poo->expelRemain, 0.5f);
    EXPECT_FLOAT_EQ(poo->massRemain, 1.5f);
    EXPECT_NEAR(poo->rb->mass(), poo->initialPooMass * 10, 1e-4);
}

TEST_F(PooTest, ThePushEndsOnTheFinalLayerAndTheMassEasesBack) {
    AmoebaMaker& amoeba = MakeAmoebaAt(Vector3(0, 0, 0));
    PooItem* poo = NewPoo(Vector3(20, 20, 0));
    ASSERT_TRUE(poo);
    poo->InitWithAmoeba(&amoeba);
    EXPECT_EQ(poo->gameObject().layer(), poo->initialLayerNumber);
    // 0.46 s of steps: still pushed, on the initial layer.
    game.Step(28);
    EXPECT_EQ(poo->gameObject().layer(), poo->initialLayerNumber);
    // 28 + 4 = 32 steps are about 0.53 seconds, just past the push of 0.5. The mass timer of 1.5
    // seconds is still running, so the poo stays heavier than normal; the 70 steps below bring the
    // total to 1.7 seconds and end that too.
    game.Step(4);
    EXPECT_EQ(poo->gameObject().layer(), poo->finalLayerNumber);
    EXPECT_GT(poo->rb->mass(), poo->initialPooMass);
    game.Step(70);
    EXPECT_NEAR(poo->rb->mass(), poo->initialPooMass, 1e-5);
    // If the two layers were equal, the layer checks above would pass without any change having
    // happened.
    EXPECT_NE(poo->initialLayerNumber, poo->finalLayerNumber);
}

TEST_F(PooTest, RelativeScaleIsClampedBetweenTheTwoLimits) {
    PooItem* poo = NewPoo(Vector3(0, 0, 0));
    ASSERT_TRUE(poo);
    struct Case {
        float in, out;
    };
    // The values sit just on either side of both limits. NAN needs its own handling, because
    // comparisons with it are false and std::clamp would hand it straight back; here it must
    // become the lower limit. The z scale stays 1 throughout.
    for (const Case c : {Case{0.1f, 0.28f}, Case{0.279f, 0.28f}, Case{0.281f, 0.281f}, Case{0.399f, 0.399f},
                         Case{0.401f, 0.4f}, Case{5.0f, 0.4f}, Case{NAN, 0.28f}}) {
        poo->ApplyClampedRelativeScale(c.in);
        EXPECT_FLOAT_EQ(poo->relativeScale().x, c.out) << c.in;
        EXPECT_FLOAT_EQ(poo->relativeScale().y, c.out) << c.in;
        EXPECT_FLOAT_EQ(poo->relativeScale().z, 1) << c.in;
    }
    // An amoeba's poo: 0.028 to 0.032 of its width, clamped.
    AmoebaMaker& amoeba = MakeAmoebaAt(Vector3(0, 0, 0));
    // The factor varies between calls, so several draws are checked against the bounds. A width of
    // 12 allows 0.336 to 0.384, while a width of 8 gives 0.224 to 0.256, which both clamp to 0.28.
    for (int i = 0; i < 10; ++i) {
        poo->ScaleForAmoeba(amoeba);
        const float w = amoeba.amoebaWidth();
        const float lo = std::clamp(0.028f * w, 0.28f, 0.4f), hi = std::clamp(0.032f * w, 0.28f, 0.4f);
        EXPECT_GE(poo->relativeScale().x, lo - 1e-6f);
        EXPECT_LE(poo->relativeScale().x, hi + 1e-6f);
    }
}

TEST_F(PooTest, TheThirteenthPooIsRefused) {
    for (int i = 0; i < 12; ++i) ASSERT_TRUE(NewPoo(Vector3(float(i * 3 - 18), 0, 0))) << i;
    // At the limit the pool returns no container, which NewPoo passes on as null. The count below
    // shows that no older poo was recycled to make room.
    EXPECT_EQ(NewPoo(Vector3(0, 10, 0)), nullptr);
    EXPECT_TRUE(Logged("Reached maximum of 12 for item PooItem"));
    EXPECT_EQ(ActivePoos(), 12);
}

TEST_F(PooTest, ALoadedPooTakesTheFinalLayerAndKeepsItsMass) {
    PooItem* poo = NewPoo(Vector3(5, 5, 0));
    ASSERT_TRUE(poo);
    // InitWithAmoeba is not called, so no push is under way, just as for a poo restored from a
    // save. The initial layer is set by hand to show that the next frames move it to the final one
    // without touching the mass.
    poo->gameObject().setLayer(poo->initialLayerNumber);
    game.Step(2);
    EXPECT_EQ(poo->gameObject().layer(), poo->finalLayerNumber);
    EXPECT_FLOAT_EQ(poo->rb->mass(), poo->initialPooMass);
}

TEST_F(PooTest, TheColliderIsATriggerForTheFirstFrameOnly) {
    PooItem* poo = NewPoo(Vector3(5, 5, 0));
    ASSERT_TRUE(poo);
    // The frame inside NewPoo has already used up the trigger phase, so Regenerate starts it
    // again.
    poo->Regenerate();
    EXPECT_TRUE(poo->collider->isTrigger());
    game.Step();
    EXPECT_FALSE(poo->collider->isTrigger());
}

TEST_F(PooTest, APooIsCollectedOncePerHandOut) {
    PooItem* poo = NewPoo(Vector3(5, 5, 0));
    ASSERT_TRUE(poo);
    // Claimed, then two taps: one shrink-out, one removal.
    poo->isIgnored = true;
    poo->BeginScalingOut(true);
    poo->BeginScalingOut(true);
    game.Step(60);
    EXPECT_EQ(collected, 1);
    EXPECT_EQ(ActivePoos(), 0);
    // Already back in its pool: a second removal (a flush ending the same frame) does nothing.
    poo->RemovePoo();
    EXPECT_EQ(collected, 1);
    // Handed out again: unclaimed, on the initial layer, a trigger; and collectable once more. In
    // play the playground's placement controller takes it out of its container, which stays off.
    enclosure->placement =
        &engine::GameObject::Create("Placement", &enclosure->transform()).AddComponent<PlaygroundPlacement>();
    // NewItem is called directly because NewPoo would step a frame, and that would end the trigger
    // phase checked below. The same object must come back, or the checks would say nothing about
    // state left over from its first use.
    PlaygroundItemContainer* container = coins->NewItem<PooItem>(Vector3(0, 5, 0), false, true);
    auto* again = container ? dynamic_cast<PooItem*>(container->playgroundItem.get()) : nullptr;
    ASSERT_EQ(again, poo);
    EXPECT_TRUE(again->gameObject().activeInHierarchy());
    EXPECT_FALSE(container->gameObject().activeSelf());
    EXPECT_FALSE(again->isIgnored);
    EXPECT_EQ(again->gameObject().layer(), again->initialLayerNumber);
    EXPECT_TRUE(again->collider->isTrigger());
    // Removing it directly scores at once, with no shrink to wait for.
    again->RemovePoo();
    EXPECT_EQ(collected, 2);
}

TEST_F(PooTest, ThePooForTimeAwayIsSizedForTheAmoeba) {
    AmoebaMaker& amoeba = MakeAmoebaAt(Vector3(0, 0, 0));
    // This path sizes the poo like a fresh one but does not push it out, so no expelling sphere is
    // set.
    PooItem* poo = PooItem::NewPooForAmoebaAfterTimeAway(*coins, amoeba);
    ASSERT_TRUE(poo);
    EXPECT_EQ(ActivePoos(), 1);
    const float w = amoeba.amoebaWidth();
    EXPECT_GE(poo->relativeScale().x, std::clamp(0.028f * w, 0.28f, 0.4f) - 1e-6f);
    EXPECT_LE(poo->relativeScale().x, std::clamp(0.032f * w, 0.28f, 0.4f) + 1e-6f);
    EXPECT_EQ(poo->expelSphere.get(), nullptr);
}

}  // namespace
}  // namespace care_test
