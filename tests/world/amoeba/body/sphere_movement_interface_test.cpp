/*
 * Checks how the head sphere is told to move and what force comes out of it. The MoveToTarget
 * calls store a target, a mode, a locomotion style and an optional force; UpdateMoveToTargetDirect
 * then turns a target position into forceToTarget, and EndMoveTo clears the order. Many tests call
 * that update themselves instead of stepping the game, so one result can be compared with exact
 * numbers before physics moves anything. The rest cover the head's slots for local movements such
 * as wagging and stretching, and a full run in which an amoeba has to travel.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "body_test_fixture.h"
#include "world/amoeba/behaviour/amoeba_sphere_movement.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/behaviour/path_finder.h"
#include "world/amoeba/body/amoeba_sphere.h"

namespace body_test {
namespace {

using Style = AmoebaSphere::LocomotionStyle;
using Mode = AmoebaSphere::MovementTargetMode;
using Local = AmoebaSphere::LocalMovement;

// Positive angles turn counterclockwise: (1, 0) turned by 90 degrees becomes (0, 1).
engine::Vector2 Turn(engine::Vector2 v, float degrees) {
    const float r = degrees * 3.14159265f / 180;
    return {v.x * std::cos(r) - v.y * std::sin(r), v.x * std::sin(r) + v.y * std::cos(r)};
}

// The tolerance applies to each component separately. A failure is reported at the lines below,
// not at the caller's, so the values have to tell which check it was.
void ExpectNear(engine::Vector3 a, engine::Vector3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class SphereMovement : public BodyTest {
protected:
    AmoebaSphere& Head(AmoebaMaker& maker) { return *maker.amoebaController()->head.get(); }
    // The force that applies when a move is ordered with an override of -1, meaning none.
    float Force(AmoebaMaker& maker) { return maker.amoebaController()->movementToTargetForce(); }
};

TEST_F(SphereMovement, ADirectHeadStopsPushingNearItsTargetAnInchWormDoesNot) {
    AmoebaMaker& maker = MakeAmoeba();
    AmoebaSphere& head = Head(maker);
    const engine::Vector3 here = head.transform().position();
    const engine::Vector3 target = here + head.TipDirection() * 0.3f;
    head.MoveToTargetPosition(target, true, -1, Style::Direct, false);
    // Any non-zero value will do: the zero expected afterwards then proves that the update cleared
    // the force, not that it had never been set.
    head.forceToTarget = engine::Vector3(7, 7, 0);
    head.UpdateMoveToTargetDirect(target, false, false);
    EXPECT_EQ(head.forceToTarget, engine::Vector3(0.0f));
    EXPECT_NEAR(head.headDistanceToTarget, 0.3f, 1e-4f);

    // Same target and same distance of 0.3; only the style differs, and with it the stop near the
    // target.
    head.MoveToTargetPosition(target, true, -1, Style::InchWorm, false);
    head.UpdateMoveToTargetDirect(target, false, false);
    EXPECT_GT(glm::length(head.forceToTarget), 0.0f);
    EXPECT_TRUE(head.GetLocomotion(Style::InchWorm)->enabled());
}

TEST_F(SphereMovement, ALoneSphereTurnsAtMostByTheLargestAngleAtHalfForce) {
    AmoebaMaker& maker = MakeAmoeba();
    ASSERT_EQ(maker.numberOfSpheres(), 1);
    AmoebaSphere& head = Head(maker);
    const engine::Vector3 here = head.transform().position();
    const engine::Vector2 facing(head.TipDirection());
    const engine::Vector3 target = here + engine::Vector3(Turn(facing, 150) * 3.0f, 0.0f);
    // The target lies 150 degrees off the facing, but the push is held to 110. The look direction
    // is not limited and keeps the full 150, as checked below.
    const engine::Vector3 expected(Turn(facing, 110), 0.0f);

    // Without an override force: half force, then four times.
    head.MoveToTargetPosition(target, true, -1, Style::Direct, false);
    head.UpdateMoveToTargetDirect(target, false, false);
    // A lone sphere has no neighbours to be squeezed between, so the bend across the ring plays no
    // part in these numbers.
    EXPECT_FALSE(head.HeadWasScrunched());
    ExpectNear(head.lastMovementDirection, expected);
    ExpectNear(head.forceToTarget, expected * (0.5f * 4 * Force(maker)), 1e-3f);
    ExpectNear(head.headLookDirection, engine::Vector3(Turn(facing, 150), 0.0f));

    // With an override force: half of it.
    head.MoveToTargetPosition(target, true, 10, Style::Direct, false);
    head.UpdateMoveToTargetDirect(target, false, false);
    // The factor of four belongs to the default force only: an override of 10 is just halved to 5.
    ExpectNear(head.forceToTarget, expected * 5.0f);

    // Up to 90 degrees off the facing the head pushes at full force.
    const engine::Vector3 side = here + engine::Vector3(Turn(facing, 89.9f) * 3.0f, 0.0f);
    head.UpdateMoveToTargetDirect(side, false, false);
    EXPECT_NEAR(glm::length(head.forceToTarget), 10.0f, 1e-3f);
    // Just past 90 degrees the force starts to fall.
    const engine::Vector3 back = here + engine::Vector3(Turn(facing, 100) * 3.0f, 0.0f);
    head.UpdateMoveToTargetDirect(back, false, false);
    // The force falls evenly from full at 90 degrees to half at 110. At 100 degrees it is halfway
    // down, 0.75 * 10 = 7.5.
    EXPECT_NEAR(glm::length(head.forceToTarget), 7.5f, 1e-2f);
}

TEST_F(SphereMovement, AScrunchedHeadPushesAcrossTheRing) {
    AmoebaMaker& maker = MakeAmoeba();
    GrowTo(maker, 4);
    ASSERT_EQ(maker.numberOfSpheres(), 4);
    AmoebaSphere& head = Head(maker);
    AmoebaSphere* previous = head.previousBodySphere.get();
    AmoebaSphere* next = head.nextBodySphere.get();
    ASSERT_TRUE(previous && next);
    // The head sits inside the line between its neighbours: scrunched.
    previous->transform().setPosition(engine::Vector3(-1, 0, 0));
    // With the neighbours at (-1, 0) and (1, 0), the direction across their line is (0, 1),
    // whichever side the head is on.
    next->transform().setPosition(engine::Vector3(1, 0, 0));
    head.transform().setPosition(engine::Vector3(0, -1, 0));
    // The move is set up field by field here, so that the elapsed time and the angle limit are
    // exactly what the expected directions were worked out for.
    head.constrainHeadMovementToTargetAngle = true;
    head.overrideMovementToTargetForce = 1;
    head.currentTargetElapsed = 2;
    head.locomotionStyle = Style::Direct;
    const float M = head.maxMovementAngle;
    head.maxMovementAngle = 180;  // no turning limit for this case
    const engine::Vector3 target(3, -1, 0);
    head.UpdateMoveToTargetDirect(target, false, false);
    EXPECT_TRUE(head.HeadWasScrunched());
    // The target lies along (1, 0). A scrunched head long after the target was set mixes 0.8 of
    // that with 0.2 of the cross direction (0, 1), which pushes it back out through the line
    // between its neighbours.
    ExpectNear(head.lastMovementDirection, glm::normalize(engine::Vector3(0.8f, 0.2f, 0)));

    // Bulging outwards, long after the target was set: the target direction unchanged.
    head.transform().setPosition(engine::Vector3(0, 1, 0));
    head.UpdateMoveToTargetDirect(engine::Vector3(3, 1, 0), false, false);
    EXPECT_FALSE(head.HeadWasScrunched());
    ExpectNear(head.lastMovementDirection, engine::Vector3(1, 0, 0));

    // At a fresh target the cross direction weighs 0.75.
    head.currentTargetElapsed = 0;
    head.UpdateMoveToTargetDirect(engine::Vector3(3, 1, 0), false, false);
    // The cross direction counts for 0.75 here even though the head is not scrunched, leaving 0.25
    // for the target direction. The earlier check at an elapsed time of 2 shows that this share
    // has gone by then.
    ExpectNear(head.lastMovementDirection, glm::normalize(engine::Vector3(0.25f, 0.75f, 0)));
    head.maxMovementAngle = M;
}

TEST_F(SphereMovement, ElapsedTimeRunsOnForADirectionAndRestartsForAPosition) {
    AmoebaMaker& maker = MakeAmoeba();
    AmoebaSphere& head = Head(maker);
    head.MoveToTargetPosition(engine::Vector3(50, 0, 0), true, -1, Style::Direct, false);
    // Set by hand to a value that neither a restart nor a fresh move would give, so each check
    // below can tell whether the time was kept.
    head.currentTargetElapsed = 2;
    head.MoveToTargetPosition(engine::Vector3(60, 0, 0), true, -1, Style::Direct, false);
    EXPECT_EQ(head.currentTargetElapsed, 2.0f);  // same mode
    head.MoveToTargetDirection(engine::Vector3(0, 1, 0), true, -1, Style::Direct, false);
    // Going from a position to a direction keeps the time. The way back, from a direction to a
    // position, restarts it, as the next order shows.
    EXPECT_EQ(head.currentTargetElapsed, 2.0f);
    EXPECT_EQ(head.movementTargetMode, Mode::TargetDirection);
    head.MoveToTargetPosition(engine::Vector3(50, 0, 0), true, -1, Style::Direct, false);
    EXPECT_EQ(head.currentTargetElapsed, 0.0f);
    // Ending the current move first restarts it too.
    head.currentTargetElapsed = 2;
    // The last argument ends the current move before the new one starts. The same change of target
    // without it left the time running.
    head.MoveToTargetDirection(engine::Vector3(0, 1, 0), true, -1, Style::Direct, true);
    EXPECT_EQ(head.currentTargetElapsed, 0.0f);
    // The controller keeps its own record of the head's latest order.
    EXPECT_EQ(maker.amoebaController()->lastHeadMovementTargetMode, Mode::TargetDirection);
    EXPECT_EQ(maker.amoebaController()->lastHeadTargetDirection, engine::Vector3(0, 1, 0));
}

TEST_F(SphereMovement, EndingAMoveResetsItButKeepsTheLastForceAndLook) {
    AmoebaMaker& maker = MakeAmoeba();
    AmoebaSphere& head = Head(maker);
    auto& target = engine::GameObject::Create("Target");
    target.transform().setPosition(head.transform().position() + engine::Vector3(0, 5, 0));
    head.MoveToTargetObject(&target, engine::Vector3(1, 0, 0), true, 3, Style::InchWorm, false);
    EXPECT_EQ(head.headLookObject.get(), &target);
    // Through the path finder when the amoeba has one, else the offset point of the target.
    if (PathFinder* finder = head.pathFinder())
        ExpectNear(head.TargetPosition(), finder->CalculatedPathPoint());
    else
        ExpectNear(head.TargetPosition(), target.transform().position() + engine::Vector3(1, 0, 0));
    // Written by hand so that the value found after EndMoveTo can only be the one that was left
    // alone.
    head.forceToTarget = engine::Vector3(1, 2, 0);
    head.EndMoveTo(true);
    EXPECT_EQ(head.movementTargetMode, Mode::None);
    EXPECT_EQ(head.locomotionStyle, Style::None);
    // -1 stands for no override, so the next move starts from the default force.
    EXPECT_EQ(head.overrideMovementToTargetForce, -1.0f);
    EXPECT_FALSE(head.targetObject);
    EXPECT_FALSE(head.GetLocomotion(Style::InchWorm)->enabled());
    EXPECT_EQ(head.forceToTarget, engine::Vector3(1, 2, 0));
    EXPECT_EQ(head.headLookObject.get(), &target);
    // Without a target mode there is no position to give, and the answer is the zero vector.
    // Callers have to check the mode to tell this from a real target at the origin.
    EXPECT_EQ(head.TargetPosition(), engine::Vector3(0.0f));
    // A target at the own position keeps the last force.
    head.UpdateMoveToTargetDirect(head.transform().position(), false, false);
    // A target at the head's own position gives no direction, and scaling a zero vector to length
    // 1 would produce NaN. The force is left as it was.
    EXPECT_EQ(head.forceToTarget, engine::Vector3(1, 2, 0));
}

TEST_F(SphereMovement, AGoneTargetObjectEndsTheMoveAtTheNextFrame) {
    AmoebaMaker& maker = MakeAmoeba();
    AmoebaSphere& head = Head(maker);
    auto& target = engine::GameObject::Create("Target");
    head.MoveToTargetObject(&target, engine::Vector3(0.0f), true, -1, Style::Direct, false);
    engine::Destroy(target);
    // Two frames give the object time to go and the head time to notice it. The move must then end
    // by itself, without a call to EndMoveTo.
    game.Step(2);
    EXPECT_EQ(head.movementTargetMode, Mode::None);
}

TEST_F(SphereMovement, HeadMovementsStartEndAndOnlyLiveOnTheHead) {
    AmoebaMaker& maker = MakeAmoeba();
    // The amoeba needs more than one sphere here, because the second half of the test uses the
    // head's neighbour.
    GrowTo(maker, 4);
    AmoebaSphere& head = Head(maker);
    AmoebaSphereMovement* wag = head.StartLocalMovement(Local::WagTail);
    ASSERT_NE(wag, nullptr);
    EXPECT_EQ(wag, head.GetLocalMovement(Local::WagTail));
    // Starting a movement does not end the one already running; that takes a separate call.
    head.StartLocalMovement(Local::Dance);
    EXPECT_TRUE(head.IsLocalMovementRunning(Local::WagTail));
    head.EndAllLocalMovementsExcept(Local::Dance);
    EXPECT_FALSE(head.IsLocalMovementRunning(Local::WagTail));
    EXPECT_TRUE(head.IsLocalMovementRunning(Local::Dance));
    head.EndAllLocalMovements();
    EXPECT_FALSE(head.IsLocalMovementRunning(Local::Dance));
    // Ended movements are only switched off: every slot still holds its object and can be started
    // again.
    for (int i = 0; i < AmoebaSphere::localMovementCount; ++i)
        EXPECT_NE(head.GetLocalMovement(Local(i)), nullptr) << i;

    // Another sphere holds no movements: the calls do nothing.
    AmoebaSphere& other = *head.nextBodySphere.get();
    // Callers have to expect null from this call on any sphere that is not the head.
    EXPECT_EQ(other.StartLocalMovement(Local::WagTail), nullptr);
    other.EndLocalMovement(Local::WagTail);
    EXPECT_FALSE(other.IsLocalMovementRunning(Local::WagTail));
    other.MoveToTargetPosition(engine::Vector3(9, 9, 0), true, -1, Style::InchWorm, false);
    other.EndMoveTo(false);
    EXPECT_EQ(other.movementTargetMode, Mode::None);
}

TEST_F(SphereMovement, EndingAllButOneEndsIdleMovementsTooAndEndingAllOnlyRunningOnes) {
    AmoebaMaker& maker = MakeAmoeba();
    GrowTo(maker, 4);
    AmoebaSphere& head = Head(maker);
    auto& seen = engine::GameObject::Create("Seen");
    // The cast gives access to stretchLengthWise, which is specific to this movement. That flag
    // and the head's look object serve as traces: ending the slot changes them, so an unchanged
    // value means the slot was left alone.
    auto* stretch = dynamic_cast<StretchMovement*>(head.GetLocalMovement(Local::Stretch));
    ASSERT_NE(stretch, nullptr);
    // Both slots must be idle to begin with, or ending them would say nothing about how idle ones
    // are treated.
    ASSERT_FALSE(head.IsLocalMovementRunning(Local::LookAt));
    ASSERT_FALSE(head.IsLocalMovementRunning(Local::Stretch));
    // An idle look-at slot forgets the head's look object when it is ended; an idle stretch goes
    // back to lengthwise.
    head.headLookObject = &seen;
    stretch->stretchLengthWise = false;
    head.EndAllLocalMovements();
    EXPECT_EQ(head.headLookObject.get(), &seen) << "idle slots are left alone by EndAllLocalMovements";
    EXPECT_FALSE(stretch->stretchLengthWise);
    head.EndAllLocalMovementsExcept(Local::Dance);
    EXPECT_EQ(head.headLookObject.get(), nullptr) << "idle slots are ended by EndAllLocalMovementsExcept";
    EXPECT_TRUE(stretch->stretchLengthWise);
    // The excepted slot is not ended.
    head.headLookObject = &seen;
    stretch->stretchLengthWise = false;
    head.EndAllLocalMovementsExcept(Local::LookAt);
    EXPECT_EQ(head.headLookObject.get(), &seen);
    // The same call that spared the look-at slot still ended the idle stretch, so only the named
    // slot is exempt.
    EXPECT_TRUE(stretch->stretchLengthWise);
}

TEST_F(SphereMovement, TipAndRearLieOnTheRim) {
    AmoebaMaker& maker = MakeAmoeba();
    AmoebaSphere& head = Head(maker);
    const engine::Vector3 centre = head.transform().position();
    // A contraction of 0.5 gives the point halfway between the centre and the tip.
    ExpectNear(head.TipPositionContracted(0.5f), (centre + head.TipPosition()) * 0.5f);
    EXPECT_NEAR(glm::length(head.TipPosition() - centre), head.CurrentRadius(), 1e-4f);
    ExpectNear(head.RearPosition() - centre, -(head.TipPosition() - centre));
    // The rear is the tip mirrored through the centre, in position as well as direction.
    ExpectNear(head.RearDirection(), -head.TipDirection());
}

TEST_F(SphereMovement, AMoveToAPointBringsTheAmoebaNearer) {
    struct Case {
        int spheres;
        Style style;
    };
    for (const Case& c : {Case{1, Style::InchWorm}, Case{4, Style::InchWorm}, Case{4, Style::Direct}}) {
        SCOPED_TRACE(testing::Message() << c.spheres << " spheres, style " << int(c.style));
        AmoebaMaker& maker = MakeAmoeba();
        GrowTo(maker, c.spheres);
        // No behaviour of its own takes the head elsewhere meanwhile.
        maker.behaviorManager()->setEnabled(false);
        // Half a second for the newly grown body to settle before its centre is taken as the
        // start.
        game.Step(30);
        AmoebaSphere& head = Head(maker);
        const engine::Vector3 start = maker.GetAmoebaWorldCenterPosition(true);
        const engine::Vector3 target = start + engine::Vector3(12, 5, 0);
        head.MoveToTargetPosition(target, true, -1, c.style, true);
        if (c.style == Style::InchWorm) {
            EXPECT_TRUE(head.GetLocomotion(Style::InchWorm)->enabled());
        }
        // Reads the amoeba's centre afresh at each call and ignores z, so it can be used before
        // and after the run.
        auto distance = [&] {
            return glm::length(engine::Vector2(maker.GetAmoebaWorldCenterPosition(true) - target));
        };
        const float before = distance();
        game.Step(180);  // three seconds
        // The target starts 13 away (12 across and 5 up), so after three seconds the amoeba must
        // be within 10. The wide margin leaves room for the differing pace of the styles and body
        // sizes.
        EXPECT_LT(distance(), before - 3.0f);
        head.EndMoveTo(false);
        // All cases share one world, so this amoeba has to be gone before the next is made, or the
        // two could push against each other.
        engine::DestroyImmediate(maker.gameObject());
    }
}

}  // namespace
}  // namespace body_test
