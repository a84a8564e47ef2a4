/*
 * Drives petting through the maker's touch handlers and BeginPetMovement, and reads the result
 * from the head sphere, where the running movement lives. Time moves just when a test steps the
 * game, so a check right after a call sees that call's own effect. Touches are refused while a
 * running behaviour forbids petting. The last two tests cover the outline point limits on the mesh
 * wrappers and the display mark, which switches an amoeba's monitor off and keeps it from saving
 * or reporting a birth.
 */
#include <gtest/gtest.h>

#include "body_test_fixture.h"
#include "world/amoeba/behaviour/amoeba_sphere_movement.h"
#include "world/amoeba/behaviour/base_behavior.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_mesh_wrapper.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/life/scene/amoeba_monitor.h"

namespace body_test {
namespace {

using Local = AmoebaSphere::LocalMovement;

// A behaviour that forbids petting while it runs.
class NoPettingBehavior : public BaseBehavior {
public:
    using BaseBehavior::BaseBehavior;
    // The sole override. While an instance is active, the manager's CanPet answers false.
    bool AllowPetting() override { return false; }
};

class Petting : public BodyTest {
protected:
    bool PetRunning(AmoebaMaker& maker) {
        return maker.amoebaController()->head->IsLocalMovementRunning(Local::Pet);
    }
    // The phase stays Began even when the record goes to the up and cancel handlers; the tests
    // choose the event by the handler they call.
    TouchHandler::TouchInfo Touch() {
        return TouchHandler::TouchInfo(3, engine::Vector2(0.0f), engine::TouchPhase::Began, nullptr,
                                       TouchHandler::TouchType::Amoeba, nullptr);
    }
};

TEST_F(Petting, AForbiddenTouchStartsNoPetting) {
    AmoebaMaker& maker = MakeAmoeba();
    BehaviorManager& behaviors = *maker.behaviorManager();
    NoPettingBehavior forbidding(behaviors);
    behaviors.StartBehavior(true, forbidding);
    ASSERT_FALSE(behaviors.CanPet());
    auto info = Touch();
    maker.HandleTouchDown(info);
    EXPECT_FALSE(PetRunning(maker));
    // The same touch is sent again once the behaviour has ended. Its success shows that the
    // earlier refusal came from the behaviour and not from the touch itself.
    behaviors.EndActiveBehaviors();
    ASSERT_TRUE(behaviors.CanPet());
    maker.HandleTouchDown(info);
    EXPECT_TRUE(PetRunning(maker));
}

TEST_F(Petting, TouchUpWindsDownCancelEndsAtOnce) {
    AmoebaMaker& maker = MakeAmoeba();
    auto info = Touch();
    maker.HandleTouchDown(info);
    maker.HandleTouchUp(info);
    game.Step(57);  // 0.95 s: still winding down
    EXPECT_TRUE(PetRunning(maker));
    // The two checks bracket the end of the winding down: at 57 steps (57/60 s) it still runs, at
    // 57 + 36 = 93 steps (93/60 s) it is over.
    game.Step(36);  // 1.55 s
    EXPECT_FALSE(PetRunning(maker));

    // A new petting is needed here, as the first has run out. No step follows the cancel, so a
    // winding down would still show as running.
    maker.HandleTouchDown(info);
    maker.HandleTouchCancel(info);
    EXPECT_FALSE(PetRunning(maker));
}

TEST_F(Petting, SoapGivesHalfASecondOrAFullPetting) {
    AmoebaMaker& maker = MakeAmoeba();
    PetMovement* pet = maker.HeadPetMovement();
    ASSERT_NE(pet, nullptr);
    maker.BeginPetMovement(true);  // no petting yet: a full one of 2 to 3.5 s
    EXPECT_TRUE(PetRunning(maker));
    EXPECT_GE(pet->totalRemain, 2.0f);
    EXPECT_LE(pet->totalRemain, 3.5f);
    game.Step(6);
    maker.BeginPetMovement(true);  // running: 0.5 s left at each contact
    EXPECT_FLOAT_EQ(pet->totalRemain, 0.5f);
    // Six steps take 0.1 s, so about 0.4 s would be left; reading 0.5 again shows that the contact
    // sets the remainder afresh and does not add to it.
    game.Step(6);
    maker.BeginPetMovement(true);
    EXPECT_FLOAT_EQ(pet->totalRemain, 0.5f);
}

TEST_F(Petting, WithoutAHeadNothingHappens) {
    AmoebaMaker& maker = MakeAmoeba();
    // With the head gone, each call below has to cope with a null head pointer.
    maker.amoebaController()->head.reset();
    auto info = Touch();
    maker.HandleTouchDown(info);
    maker.BeginPetMovement(true);
    maker.EndPetMovement(false);
    maker.HandleTouchCancel(info);
    EXPECT_EQ(maker.HeadPetMovement(), nullptr);
}

TEST_F(Petting, OverridingOutlinePoints) {
    AmoebaMaker& maker = MakeAmoeba();
    auto wrappers = maker.gameObject().GetComponentsInChildren<AmoebaMeshWrapper>(false);
    ASSERT_FALSE(wrappers.empty());
    // Taken as values before the override, since the override changes these fields in place.
    const int min = wrappers.front()->minBezierPoints, max = wrappers.front()->maxBezierPoints;
    maker.OverrideBezierPoints(-1, -1);
    EXPECT_EQ(maker.overrideMinBezierPoints, -1);
    EXPECT_EQ(wrappers.front()->minBezierPoints, min);
    EXPECT_EQ(wrappers.front()->maxBezierPoints, max);
    // A -1 leaves that limit alone, so the two are overridden independently: the minimum keeps its
    // value while the maximum becomes 5.
    maker.OverrideBezierPoints(-1, 5);
    EXPECT_EQ(wrappers.front()->minBezierPoints, min);
    EXPECT_EQ(wrappers.front()->maxBezierPoints, 5);
}

TEST_F(Petting, ADisplayCopyOfASavedAmoebaWritesNothing) {
    const engine::Guid id = SaveBody(4, 1);
    const auto body = FileBytes(id, AmoebaFile::sphereStateFile);
    // Counted after the body is saved, so that later comparisons show just what the display copies
    // add.
    const int birthsBefore = CountEvents("AmoebaBirthEvent");
    AmoebaMaker& maker = Load(id, [](AmoebaMaker& m) { m.SetAsDisplayAmoeba(); });
    game.Step(30);
    EXPECT_TRUE(maker.isDisplayAmoeba);
    EXPECT_TRUE(maker.amoebaController()->paused);
    // Its monitor is off: a picture raises no warnings and awards nothing.
    ASSERT_NE(maker.amoebaMonitor(), nullptr);
    EXPECT_FALSE(maker.amoebaMonitor()->enabled());
    EXPECT_TRUE(uploads.entries.empty());
    EXPECT_EQ(CountEvents("AmoebaBirthEvent"), birthsBefore);
    EXPECT_EQ(FileBytes(id, AmoebaFile::sphereStateFile), body);
    for (AmoebaMeshWrapper* w : maker.gameObject().GetComponentsInChildren<AmoebaMeshWrapper>(false)) {
        // Equal limits pin the outline of a display copy to 20 points.
        EXPECT_EQ(w->minBezierPoints, 20);
        EXPECT_EQ(w->maxBezierPoints, 20);
    }
    // A new display copy sends no birth event either; an amoeba in play keeps its monitor on.
    AmoebaMaker& copy = MakeAmoeba([](AmoebaMaker& m) {
        GeneticsValues genes = FixedGenes();
        m.Inherit(&genes, nullptr);
        m.SetAsDisplayAmoeba();
    });
    ASSERT_NE(copy.amoebaMonitor(), nullptr);
    EXPECT_FALSE(copy.amoebaMonitor()->enabled());
    EXPECT_EQ(CountEvents("AmoebaBirthEvent"), birthsBefore);
    EXPECT_TRUE(uploads.entries.empty());
    AmoebaMaker& living = MakeAmoeba();
    ASSERT_NE(living.amoebaMonitor(), nullptr);
    EXPECT_TRUE(living.amoebaMonitor()->enabled());
}

}  // namespace
}  // namespace body_test
