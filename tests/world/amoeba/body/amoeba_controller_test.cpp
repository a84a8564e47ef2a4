/*
 * Checks the controller that ties an amoeba's parts together, and the lookup through which parts
 * find each other. Spheres, anchors and eyes register with the controller, which keeps totals, the
 * head, layers and the pause flag, and hands out only the live parts. The tests change one of
 * these, step the game where the effect is passed on or a destroyed object has to go, and read the
 * result from the controller or the parts. The last two cover finding collaborators through the
 * object tree and copying them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "body_test_fixture.h"
#include "engine/core/log.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_anchor.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/body/eye_script.h"
#include "world/amoeba/life/amoeba_genetics.h"
#include "world/amoeba/life/amoeba_state_dynamics.h"
#include "world/amoeba/life/scene/amoeba_exposure.h"
#include "world/playground/transient_playground_items.h"

namespace body_test {
namespace {

TEST_F(BodyTest, MovementForceFromMassAndDragWithItsOverride) {
    AmoebaMaker& maker = MakeAmoeba();
    AmoebaController* c = maker.amoebaController();
    // Setting the three inputs by hand makes the expected force independent of the genes and size
    // of the amoeba built here.
    c->speedMultiplier = 1;
    c->totalMass = 10;
    c->totalDrag = 10;
    // One sphere: 1.4 times (10 + 1.5 * 10).
    EXPECT_FLOAT_EQ(c->defaultMovementToTargetForce(), 35.0f);
    EXPECT_FLOAT_EQ(c->movementToTargetForce(), 35.0f);
    // Zero is a real override and gives no force; a negative value removes the override and brings
    // the default back.
    c->setMovementToTargetForce(0);
    EXPECT_FLOAT_EQ(c->movementToTargetForce(), 0.0f);
    c->setMovementToTargetForce(-1);
    EXPECT_FLOAT_EQ(c->movementToTargetForce(), 35.0f);
    maker.setNumberOfSpheres(2);
    // With two spheres the factor is 1 instead of 1.4, so the sum 10 + 1.5 * 10 = 25 is the force
    // itself.
    EXPECT_FLOAT_EQ(c->defaultMovementToTargetForce(), 25.0f);
}

TEST_F(BodyTest, AllLayersHasABitForEachLayerTheAmoebaGot) {
    AmoebaController* c = MakeAmoeba().amoebaController();
    const struct {
        int skeletal, body, mask;
    } cases[] = {{8, 9, 0x300}, {12, 12, 0x1000}, {-1, 9, 0x200}, {8, -1, 0x100}, {-1, -1, 0}};
    // Layers 8 and 9 give 0x100 | 0x200 = 0x300. The same layer twice sets its bit once, and -1
    // stands for no layer and adds no bit; shifting by it would be undefined.
    for (const auto& k : cases) {
        c->skeletalLayer = k.skeletal;
        c->bodyLayer = k.body;
        EXPECT_EQ(c->AllLayers(), k.mask) << k.skeletal << ", " << k.body;
    }
}

// The registry's three layer pairs serve three amoebas; a fourth in the same scene is told of once
// and keeps its parts on their own layer, and leaving frees nothing.
TEST_F(BodyTest, AFourthAmoebaBeyondTheThreeLayerPairsIsToldOfOnce) {
    // Must be created before the amoebas, since the message is logged while the fourth one is
    // being made.
    engine::LogCapture log;
    std::vector<AmoebaMaker*> amoebas;
    for (int i = 0; i < 4; ++i) amoebas.push_back(&MakeAmoeba());
    for (int i = 0; i < 3; ++i) {
        AmoebaController& c = *amoebas[size_t(i)]->amoebaController();
        EXPECT_EQ(c.amoebaLayerNumber, i);
        EXPECT_EQ(c.skeletalLayer, engine::Layers::NameToLayer("Skeletal" + std::to_string(i)));
        EXPECT_EQ(amoebas[size_t(i)]->bodySpheres.front()->gameObject().layer(), c.skeletalLayer);
    }
    AmoebaMaker& fourth = *amoebas[3];
    EXPECT_EQ(fourth.amoebaController()->amoebaLayerNumber, -1);
    EXPECT_EQ(fourth.amoebaController()->AllLayers(), 0);
    EXPECT_EQ(fourth.bodySpheres.front()->gameObject().layer(), 0);
    EXPECT_EQ(fourth.anchorSpheres.front()->gameObject().layer(), 0);
    // An amoeba without a pair has number -1, and its removal must cope with having nothing to
    // give back.
    engine::DestroyImmediate(fourth.gameObject());
    game.Step();
    std::vector<std::string> errors;
    for (const auto& entry : log.entries())
        if (entry.level == engine::LogLevel::Error) errors.push_back(entry.message);
    // Comparing the whole list also shows that neither the making nor the removal logged any
    // further error.
    EXPECT_EQ(errors,
              std::vector<std::string>{"ERROR: All amoeba layers are used! Total number of layers is: 3"});
}

TEST_F(BodyTest, RegistrationKeepsTheTotalsAndRoles) {
    AmoebaMaker& maker = MakeAmoeba();
    AmoebaController* c = maker.amoebaController();
    const float mass = c->totalMass;
    auto& stray = engine::GameObject::Create("Stray");
    auto& strange = stray.AddComponent<AmoebaSphere>();  // never registered: no controller above it
    // Taking out a sphere that was not registered must leave the total alone; subtracting its mass
    // would make the movement force wrong from then on.
    c->UnregisterSphere(strange);
    EXPECT_FLOAT_EQ(c->totalMass, mass);
    AmoebaSphere* only = maker.bodySpheres.front().get();
    EXPECT_EQ(c->head.get(), only);
    // Losing the role clears the controller's head and takes the local movements away, so code
    // that asks for one must expect null. Gaining the role again brings both back.
    only->setIsHead(false);
    EXPECT_EQ(c->head.get(), nullptr);
    EXPECT_EQ(only->GetLocalMovement(AmoebaSphere::LocalMovement::Pet), nullptr);
    only->setIsHead(true);
    EXPECT_EQ(c->head.get(), only);
    EXPECT_NE(only->GetLocalMovement(AmoebaSphere::LocalMovement::ShakeHead), nullptr);
}

TEST_F(BodyTest, ThePausePushReachesSpheresRegisteredLater) {
    AmoebaMaker& maker = MakeAmoeba();
    AmoebaController* c = maker.amoebaController();
    c->paused = true;
    // The flag reaches the spheres during a step, not at the moment it is set on the controller.
    game.Step();
    EXPECT_TRUE(maker.bodySpheres.front()->paused);
    GrowTo(maker, 4);  // nothing grows while paused
    EXPECT_EQ(maker.numberOfSpheres(), 1);
    c->paused = false;
    GrowTo(maker, 4);
    c->paused = true;
    // Three of these spheres joined after the first pause, so the flag must go to the current list
    // and not to one remembered from then.
    game.Step();
    for (const auto& ref : maker.bodySpheres) EXPECT_TRUE(ref->paused);
}

TEST_F(BodyTest, DestroyedPartsAreSkipped) {
    AmoebaMaker& maker = MakeAmoeba();
    GrowTo(maker, 5);
    AmoebaController* c = maker.amoebaController();
    ASSERT_EQ(c->LiveAnchors().size(), 2u);
    ASSERT_FALSE(c->LiveEyes().empty());
    engine::Destroy(c->LiveAnchors().front()->gameObject());
    engine::Destroy(c->LiveEyes().front()->gameObject());
    game.Step();
    EXPECT_EQ(c->LiveAnchors().size(), 1u);
    // The registered list still holds the destroyed anchor, so loops should go through the live
    // list or test each reference.
    EXPECT_EQ(c->sphereAnchors().size(), 2u);  // anchors are never unregistered
    // These calls run while dead references are still in the lists; the test passes over them if
    // each is skipped.
    c->FixAnchors(true);
    c->FreezeAnchors(true);
    c->ClearAllVelocities(false);
    c->ClearAllVelocities(true);
    game.Step();
    // The centre is the mean over live anchors, so with one left it is exactly that anchor's
    // position. Counting the dead one would shift it.
    EXPECT_EQ(maker.AnchorCenter(), c->LiveAnchors().front()->transform().position());
}

TEST_F(BodyTest, TheLastHeadTargetGivesADirection) {
    AmoebaMaker& maker = MakeAmoeba();
    AmoebaController* c = maker.amoebaController();
    AmoebaSphere* head = c->head.get();
    head->MoveToTargetDirection(engine::Vector3(0, 2, 0), AmoebaSphere::LocomotionStyle::Direct);
    // A given direction comes back as it was set, with its length of 2, while a target object
    // yields a unit vector towards it.
    EXPECT_EQ(c->GetLastTargetHeadDirectionVector(), engine::Vector3(0, 2, 0));
    auto& target = engine::GameObject::Create("Target");
    target.transform().setPosition(maker.transform().position() + engine::Vector3(3, 0, 0));
    head->MoveToTargetObject(&target, engine::Vector3(0.0f), AmoebaSphere::LocomotionStyle::InchWorm);
    EXPECT_NEAR(c->GetLastTargetHeadDirectionVector().x, 1.0f, 1e-5f);
    engine::Destroy(target);
    game.Step();
    // With the target object gone there is nothing to point at, and the answer is a zero vector.
    // Callers must be ready for that.
    EXPECT_EQ(c->GetLastTargetHeadDirectionVector(), engine::Vector3(0.0f));
}

TEST_F(BodyTest, TravelIsPaidInHungerAboveOneUnit) {
    AmoebaMaker& maker = MakeAmoeba();
    AmoebaController* c = maker.amoebaController();
    // The target is far enough away that the head keeps travelling through all the steps.
    c->head->MoveToTargetPosition(maker.transform().position() + engine::Vector3(1000, 0, 0),
                                  AmoebaSphere::LocomotionStyle::InchWorm);
    c->movementAwardNumUnits = 0;
    game.Step(8, 0.25f);  // 2 s of inch-worm travel
    // Inch-worm travel earns 0.5 units per second, so 2 s give exactly 1. That is not yet above
    // the limit, and only the next quarter second triggers the payment and resets the count.
    EXPECT_NEAR(c->movementAwardNumUnits, 1.0f, 1e-5f);
    const float hunger = maker.stateDynamics->GetStateValue("hun");
    game.Step(1, 0.25f);
    EXPECT_FLOAT_EQ(c->movementAwardNumUnits, 0.0f);
    EXPECT_NE(maker.stateDynamics->GetStateValue("hun"), hunger);
    c->head->MoveToTargetPosition(engine::Vector3(1000, 0, 0), AmoebaSphere::LocomotionStyle::Direct);
    game.Step(8, 0.25f);
    // Direct travel earns half as much, 0.25 units per second.
    EXPECT_NEAR(c->movementAwardNumUnits, 0.5f, 1e-5f);
}

TEST_F(BodyTest, TheFirstEyeIsTheMaster) {
    AmoebaMaker& maker = MakeAmoeba();
    std::vector<EyeScript*> eyes = maker.amoebaController()->LiveEyes();
    ASSERT_EQ(eyes.size(), 2u);
    // The first eye is its own master, so code can follow the link from any of these eyes without
    // a special case.
    EXPECT_EQ(eyes[0]->masterEye.get(), eyes[0]);
    EXPECT_EQ(eyes[1]->masterEye.get(), eyes[0]);
}

TEST_F(BodyTest, EyesAreStackedOnTheHeadAndGlideWhenItGrows) {
    GeneticsValues genes = FixedGenes();
    genes.numberOfEyes = 3;
    AmoebaMaker& maker = MakeAmoebaWithGenes(genes);
    ASSERT_EQ(maker.amoebaEyesInfo.size(), 3u);
    const float s = maker.genetics->EyeSeparation();
    std::vector<float> ys;
    std::vector<bool> left;
    for (const auto& info : maker.amoebaEyesInfo) {
        ys.push_back(info->position.y);
        left.push_back(info->isLeftEye);
    }
    // The stack is centred on the head: three eyes with separation s lie at s, 0 and -s.
    EXPECT_NEAR(ys[0], s, 1e-5f);
    EXPECT_NEAR(ys[1], 0, 1e-5f);
    EXPECT_NEAR(ys[2], -s, 1e-5f);
    EXPECT_EQ(left, (std::vector<bool>{true, false, false}));
    EyeScript* eye = maker.amoebaEyes.front().get();
    EXPECT_EQ(eye->transform().parent(), &maker.bodySpheres.front()->transform());
    GrowTo(maker, 4);
    EXPECT_EQ(maker.amoebaEyes.size(), 3u);
    // The eye moves sideways as the body grows. Depending on how far the glide has come, it is
    // either still under way or has already left the middle, and both are accepted.
    EXPECT_TRUE(eye->IsAnimating() || eye->transform().localPosition().x < 0);
    game.Step(30);
    EXPECT_NEAR(eye->transform().localPosition().x, maker.amoebaEyesInfo.front()->position.x, 1e-5f);
}

// ---- The locator

class Probe : public AmoebaObject {};

TEST_F(BodyTest, TheLocatorFindsItsCollaboratorsUpAndDown) {
    AmoebaMaker& maker = MakeAmoeba();
    EXPECT_EQ(maker.amoebaMaker(), &maker);
    AmoebaSphere* sphere = maker.bodySpheres.front().get();
    EXPECT_EQ(sphere->amoebaMaker(), &maker);
    EXPECT_EQ(sphere->enclosure(), enclosure);
    EXPECT_EQ(sphere->amoebaMaster(), master);
    // The playground object finds the enclosure below it.
    auto& probe = master->gameObject().AddComponent<Probe>();
    // This object sits above the enclosure, so looking only at ancestors would not find it.
    EXPECT_EQ(probe.enclosure(), enclosure);
    EXPECT_EQ(probe.amoebaController(), nullptr);
    // Inactive ancestors are searched too.
    auto& hidden = engine::GameObject::Create("Hidden");
    auto& holder = hidden.AddComponent<AmoebaController>();
    auto& child = engine::GameObject::Create("Child", &hidden.transform());
    auto& inner = child.AddComponent<Probe>();
    // Nothing has been looked up yet, so the first search has to pass through the inactive parent.
    hidden.SetActive(false);
    EXPECT_EQ(inner.amoebaController(), &holder);
    // A destroyed collaborator is searched again.
    engine::DestroyImmediate(holder);
    // The found controller is remembered, so its end must be noticed and a new search made; the
    // old pointer must not be handed out.
    EXPECT_EQ(inner.amoebaController(), nullptr);
}

TEST_F(BodyTest, CopiedReferencesLeaveTheRestToResolve) {
    AmoebaMaker& maker = MakeAmoeba();
    AmoebaSphere* sphere = maker.bodySpheres.front().get();
    // This lookup also makes sure that the sphere has found its controller before its references
    // are copied.
    ASSERT_NE(sphere->amoebaController(), nullptr);
    auto& loose = engine::GameObject::Create("Loose");
    auto& copy = loose.AddComponent<Probe>();
    copy.CopyAmoebaObjects(*sphere);
    EXPECT_EQ(copy.amoebaController(), maker.amoebaController());
    EXPECT_EQ(copy.amoebaMaker(), &maker);
    EXPECT_EQ(copy.enclosure(), enclosure);
    EXPECT_EQ(copy.amoebaExposure(), nullptr);
    EXPECT_EQ(copy.transientItems(), nullptr);  // not copied, and nothing above the loose object
    EXPECT_EQ(AmoebaObject::LayerMaskToNumber(0), 0);
    // The number is that of the lowest set bit: 0x300 has bits 8 and 9, and 8 is returned. An
    // empty mask also gives 0, so the result alone cannot tell it from layer 0.
    EXPECT_EQ(AmoebaObject::LayerMaskToNumber(0x300), 8);
    EXPECT_EQ(sphere->gameObject().layer(), maker.amoebaController()->skeletalLayer);
}

}  // namespace
}  // namespace body_test
