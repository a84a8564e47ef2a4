// The rotating cube and gate: the four ways of turning that taps step through, the saved way
// read back before the first frame (and another class's record ignored), damaged values that stop
// the motor, the hinge let go while dragged, and saves kept on the device.

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "../../activity/activity_fixture.h"
#include "activities/toys/aquarium/rotating/rotating_cube_item.h"
#include "activities/toys/aquarium/rotating/rotating_gate_item.h"
#include "activities/toys/aquarium/rotating/rotating_templates.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/files.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using CubeType = RotatingCubeItem::RotateType;

// Each toy gets an owned instance, because its state is filed and loaded under that instance's
// guid. Taps and saves are called directly on the toy, and AmoebaFile::FlushPendingSaves then
// brings the queued saves to disk before a test looks for them.
class RotatingToyTest : public activity_test::ActivityTest {
protected:
    void RegisterTemplates() override { RotatingTemplates::Register(); }
    // The parsed guid is dereferenced without a check, so the argument must be a well-formed guid
    // literal.
    static std::shared_ptr<SingleOwnedItemInstance> Owned(const char* guid) {
        auto owned = std::make_shared<SingleOwnedItemInstance>();
        owned->guid = *engine::Guid::Parse(guid);
        return owned;
    }
    // The owned instance is attached after MakeItem has returned, so a test that wants the stored
    // state has to call LoadStateFromDisk itself. A toy that saves needs this guid, as it names
    // the folder of its file.
    template <class Toy>
    Toy& Make(std::string_view name, const char* guid, Vector3 at = {0, 0, 0}) {
        Toy& toy = MakeItem<Toy>(name, at, nullptr);
        toy.ownedInstance = Owned(guid);
        return toy;
    }
    // Every save of a toy's state goes to the queue with priority Never, which uploads nothing.
    void ExpectNoUploadAsked() const {
        // Entries for other files are skipped. The check also passes when no item state is queued
        // at all, so callers prove separately that a save took place.
        for (const UploadRequest& entry : uploads.entries)
            if (entry.fileName == "itemstate.dat") {
                EXPECT_EQ(entry.priority, UploadPriority::Never);
            }
    }
    // The touch is built in its Ended phase and handed straight to the toy, so the new way and
    // motor values can be checked at once, without stepping the game.
    static void Tap(PlaygroundItem& toy) {
        TouchHandler::TouchInfo tap(1, {0, 0}, engine::TouchPhase::Ended, &toy.gameObject(),
                                    TouchHandler::TouchType::PlaygroundItem, nullptr);
        toy.HandleSingleTap(tap);
    }
};

// The two guids differ so that the cube and the gate save into separate folders. The text is also
// pasted into the expected file path, so it must be spelled as the save code spells the folder
// name.
constexpr const char* cubeGuid = "0b1f6a52-7d8e-4c3a-9f10-2a3b4c5d6e7f";
constexpr const char* gateGuid = "1c2f6a52-7d8e-4c3a-9f10-2a3b4c5d6e80";

// A new cube already turns slowly clockwise, so the first tap leads to the second way and the
// fourth tap closes the round.
TEST_F(RotatingToyTest, FourTapsStepThroughTheWaysOfTurningBackToTheFirstAndEachSaves) {
    auto& cube = Make<RotatingCubeItem>(RotatingTemplates::CubeTemplate, cubeGuid);
    EXPECT_FLOAT_EQ(cube.baseSpeed, 40.0f);
    EXPECT_FLOAT_EQ(cube.baseTorque, 20000.0f);
    EXPECT_FLOAT_EQ(cube.hingeJoint.get()->motor().motorSpeed, 40.0f);
    struct Step {
        CubeType type;
        float speed, torque;
    };
    // Rows stand in tap order. Fast is four times the base, 40 * 4 = 160 and 20000 * 4 = 80000.
    // Counterclockwise negates the speed alone; the torque is a maximum and stays positive.
    const std::vector<Step> steps = {
        {CubeType::FastClockwise, 160, 80000},
        {CubeType::SlowCounterClockwise, -40, 20000},
        {CubeType::FastCounterClockwise, -160, 80000},
        {CubeType::SlowClockwise, 40, 20000},
    };
    const std::string file =
        engine::Files::DataFolder() + "/p2/12345/itemstates/" + cubeGuid + "/itemstate.dat";
    // The rounds build on each other: each tap starts from the way the previous one left, so rows
    // cannot be reordered or dropped.
    for (const Step& step : steps) {
        Tap(cube);
        EXPECT_EQ(cube.stateInfo.rotateType, step.type);
        EXPECT_FLOAT_EQ(cube.hingeJoint.get()->motor().motorSpeed, step.speed);
        EXPECT_FLOAT_EQ(cube.hingeJoint.get()->motor().maxMotorTorque, step.torque);
        // Saves wait in a queue, so without the flush the load below could miss this tap. From the
        // second round on the file exists anyway, and it is the value read back that proves the
        // new save.
        AmoebaFile::FlushPendingSaves();
        EXPECT_TRUE(engine::Files::FileExists(file));
        auto loaded = AmoebaFile::LoadPlaygroundItemState(cube.ownedInstance->guid);
        ASSERT_TRUE(loaded);
        // The pointer form of any_cast gives null instead of throwing when the record holds
        // another type. The result points into loaded and is valid for this round only.
        const auto* saved = std::any_cast<RotatingCubeStateInfo>(&*loaded);
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(saved->rotateType, step.type);
    }
    ExpectNoUploadAsked();
}

// The caller asks for High, yet the queue must show Never: the toy's own rule wins over the
// priority passed in.
TEST_F(RotatingToyTest, ASaveAskedAtHighPriorityIsStillNotUploaded) {
    auto& gate = Make<RotatingGateItem>(RotatingTemplates::GateTemplate, gateGuid);
    ASSERT_NE(gate.hingeJoint.get(), nullptr) << "the gate's own hinge";
    gate.SaveStateToDisk(UploadPriority::High);
    AmoebaFile::FlushPendingSaves();
    // The file shows that the save really happened; otherwise the upload check below would pass on
    // an empty queue.
    EXPECT_TRUE(engine::Files::FileExists(engine::Files::DataFolder() + "/p2/12345/itemstates/" + gateGuid +
                                          "/itemstate.dat"));
    ExpectNoUploadAsked();
}

// Both records written here are the cube's class, one under each guid. The cube must take its
// record, while the gate must notice the wrong class and keep its default way.
TEST_F(RotatingToyTest, TheSavedWayIsReadBackAndAnotherClasssRecordIsIgnored) {
    RotatingCubeStateInfo saved;
    saved.rotateType = CubeType::FastCounterClockwise;
    ASSERT_TRUE(
        AmoebaFile::SavePlaygroundItemState(saved, *engine::Guid::Parse(cubeGuid), UploadPriority::Never));
    RotatingCubeStateInfo foreign;
    // This differs from the gate's default, SlowClockwise, so a gate that wrongly took the record
    // would show it.
    foreign.rotateType = CubeType::FastClockwise;
    ASSERT_TRUE(
        AmoebaFile::SavePlaygroundItemState(foreign, *engine::Guid::Parse(gateGuid), UploadPriority::Never));
    AmoebaFile::FlushPendingSaves();

    auto& cube = Make<RotatingCubeItem>(RotatingTemplates::CubeTemplate, cubeGuid);
    cube.LoadStateFromDisk();
    // With false the current way is put on the motor without stepping to the next one; with true
    // it steps first. It has to follow the load, or the motor would get the old way.
    cube.UpdateRotation(false);
    EXPECT_EQ(cube.stateInfo.rotateType, CubeType::FastCounterClockwise);
    EXPECT_FLOAT_EQ(cube.hingeJoint.get()->motor().motorSpeed, -160.0f);

    auto& gate = Make<RotatingGateItem>(RotatingTemplates::GateTemplate, gateGuid);
    gate.LoadStateFromDisk();
    EXPECT_EQ(gate.stateInfo.rotateType, RotatingGateItem::RotateType::SlowClockwise) << "a cube's record";
}

// Values out of 0 to 3 stop the motor; taps bring them back, also from the integer limit.
TEST_F(RotatingToyTest, AnOutOfRangeWayStopsTheMotorUntilTapsBringItBack) {
    auto& cube = Make<RotatingCubeItem>(RotatingTemplates::CubeTemplate, cubeGuid);
    struct Case {
        int32_t stored, afterTap;
    };
    // A value above 3 goes to 0 on a tap, INT_MAX included, where a plain increment would
    // overflow. Negative values climb by one: -1 becomes 0, but -3 becomes -2 and is still out of
    // range. The row with -3 must stay last, because the steps after the loop go on from its -2.
    const std::vector<Case> cases = {{7, 0}, {INT_MAX, 0}, {-1, 0}, {-3, -2}};
    for (const Case& c : cases) {
        cube.stateInfo.rotateType = CubeType(c.stored);
        cube.UpdateRotation(false);
        EXPECT_FLOAT_EQ(cube.hingeJoint.get()->motor().motorSpeed, 0.0f) << c.stored;
        EXPECT_FLOAT_EQ(cube.hingeJoint.get()->motor().maxMotorTorque, 0.0f) << c.stored;
        cube.UpdateRotation(true);
        EXPECT_EQ(int32_t(cube.stateInfo.rotateType), c.afterTap) << c.stored;
    }
    // From -2 this step reaches -1, which still stops the motor; the next one reaches 0 and the
    // base speed of 40 returns.
    cube.UpdateRotation(true);
    EXPECT_FLOAT_EQ(cube.hingeJoint.get()->motor().motorSpeed, 0.0f) << "-1 still stands";
    cube.UpdateRotation(true);
    EXPECT_EQ(cube.stateInfo.rotateType, CubeType::SlowClockwise);
    EXPECT_FLOAT_EQ(cube.hingeJoint.get()->motor().motorSpeed, 40.0f);
}

TEST_F(RotatingToyTest, TheToyTurnsAboutItsPlacedPointAndNotWhileDragged) {
    auto& cube = Make<RotatingCubeItem>(RotatingTemplates::CubeTemplate, cubeGuid, {12, -6, 0});
    // Put down as the playground puts a bought item down, which freezes its turning meanwhile.
    cube.rb.get()->setConstraints(engine::RigidbodyConstraints2D::FreezeRotation);
    // The body is frozen at this point, so the turning seen below also proves that putting the toy
    // down lifts the freeze.
    cube.SetupForPlayground();
    cube.SetPlaygroundPosition({12, -6, 0}, true);
    // The hinge must be pinned at the placed point, so that the cube turns in place and does not
    // swing round some other point.
    EXPECT_EQ(cube.hingeJoint.get()->connectedAnchor(), Vector2(12, -6));
    game.Step(30);
    EXPECT_NE(cube.transform().eulerAngles().z, 0.0f) << "the motor turns it";
    TouchHandler::TouchInfo touch(2, Screen(cube.transform().position()), engine::TouchPhase::Began,
                                  &cube.gameObject(), TouchHandler::TouchType::PlaygroundItem, nullptr);
    cube.HandleTouchDown(touch);
    // While held, the hinge is off; left on, it would pull the toy back to its anchor against the
    // finger.
    EXPECT_FALSE(cube.hingeJoint.get()->enabled());
    cube.HandleTouchUp(touch);
    EXPECT_TRUE(cube.hingeJoint.get()->enabled());
    // The touch did not move the cube, so letting go must give exactly the same anchor as before.
    EXPECT_EQ(cube.hingeJoint.get()->connectedAnchor(), Vector2(12, -6));
}

}  // namespace
