/*
 * Pets an amoeba by touch and by soap and checks how long the Pet movement of its head keeps
 * running; further cases cover the outline point limits and display copies. Touches and
 * BeginPetMovement() act on the maker, while PetRunning() reads the result from the head. Time
 * passes in game.Step() at 60 frames a second, so the frame counts place each check just before or
 * after a limit.
 */
#include <gtest/gtest.h>

#include "amoeba/behaviour/amoeba_sphere_movement.h"
#include "amoeba/behaviour/behavior_manager.h"
#include "amoeba/body/amoeba_mesh_wrapper.h"
#include "amoeba/body/amoeba_sphere.h"
#include "body_test_fixture.h"

namespace body_test {
namespace {

using Local = AmoebaSphere::LocalMovement;

class Petting : public BodyTest {
protected:
    bool PetRunning(AmoebaMaker& maker) {
        // Needs a head. The test that takes the head away asks HeadPetMovement() instead.
        return maker.amoebaController()->head->IsLocalMovementRunning(Local::Pet);
    }
    TouchHandler::TouchInfo Touch() {
        return TouchHandler::TouchInfo(3, engine::Vector2(0.0f), engine::TouchPhase::Began, nullptr,
                                       TouchHandler::TouchType::Amoeba, nullptr);
    }
};

TEST_F(Petting, AForbiddenTouchStartsNoPetting) {
    AmoebaMaker& maker = MakeAmoeba();
    maker.behaviorManager()->canPet = false;
    auto info = Touch();
    EXPECT_FALSE(maker.HandleTouchDown(info));
    EXPECT_FALSE(PetRunning(maker));
    // The same touch now works, so it was the flag alone that refused it before.
    maker.behaviorManager()->canPet = true;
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
    game.Step(36);  // 1.55 s
    EXPECT_FALSE(PetRunning(maker));

    maker.HandleTouchDown(info);
    // No frame runs before the check, so the cancel itself has to end the movement.
    maker.HandleTouchCancel(info);
    EXPECT_FALSE(PetRunning(maker));
}

TEST_F(Petting, SoapGivesHalfASecondOrAFullPetting) {
    AmoebaMaker& maker = MakeAmoeba();
    maker.BeginPetMovement(true);  // no petting yet: a full one of 2 to 3.5 s
    game.Step(115);                // 1.92 s
    EXPECT_TRUE(PetRunning(maker));
    // Up to 1.58 s of a full petting may be left here, so the call must also shorten a longer
    // remainder to 0.5 s, not add to it.
    maker.BeginPetMovement(true);  // running: 0.5 s left
    game.Step(27);                 // 0.45 s
    EXPECT_TRUE(PetRunning(maker));
    game.Step(6);  // 0.55 s
    EXPECT_FALSE(PetRunning(maker));
}

TEST_F(Petting, WithoutAHeadNothingHappens) {
    AmoebaMaker& maker = MakeAmoeba();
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
    const int min = wrappers.front()->minBezierPoints, max = wrappers.front()->maxBezierPoints;
    // A limit of -1 leaves the wrappers' own value in place, and each limit is treated by itself:
    // -1 and 5 change the maximum alone.
    maker.OverrideBezierPoints(-1, -1);
    EXPECT_EQ(maker.overrideMinBezierPoints, -1);
    EXPECT_EQ(wrappers.front()->minBezierPoints, min);
    EXPECT_EQ(wrappers.front()->maxBezierPoints, max);
    maker.OverrideBezierPoints(-1, 5);
    EXPECT_EQ(wrappers.front()->minBezierPoints, min);
    EXPECT_EQ(wrappers.front()->maxBezierPoints, 5);
}

TEST_F(Petting, ADisplayCopyOfASavedAmoebaWritesNothing) {
    const engine::Guid id = SaveBody(4, 1);
    // Read before loading, so that any write by the copy during its 30 frames would show as a
    // difference.
    const auto body = FileBytes(id, AmoebaFile::sphereStateFile);
    const int birthsBefore = CountEvents("AmoebaBirthEvent");
    AmoebaMaker& maker = Load(id, [](AmoebaMaker& m) { m.SetAsDisplayAmoeba(); });
    game.Step(30);
    EXPECT_TRUE(maker.isDisplayAmoeba);
    EXPECT_TRUE(maker.amoebaController()->paused);
    EXPECT_TRUE(uploads.entries.empty());
    EXPECT_EQ(CountEvents("AmoebaBirthEvent"), birthsBefore);
    EXPECT_EQ(FileBytes(id, AmoebaFile::sphereStateFile), body);
    for (AmoebaMeshWrapper* w : maker.gameObject().GetComponentsInChildren<AmoebaMeshWrapper>(false)) {
        // A display copy draws its outline with a fixed number of points, so both limits are
        // equal.
        EXPECT_EQ(w->minBezierPoints, 20);
        EXPECT_EQ(w->maxBezierPoints, 20);
    }
    // A new display copy sends no birth event either.
    MakeAmoeba([](AmoebaMaker& m) {
        GeneticsValues genes = FixedGenes();
        m.Inherit(&genes, nullptr);
        m.SetAsDisplayAmoeba();
    });
    EXPECT_EQ(CountEvents("AmoebaBirthEvent"), birthsBefore);
    EXPECT_TRUE(uploads.entries.empty());
}

}  // namespace
}  // namespace body_test
