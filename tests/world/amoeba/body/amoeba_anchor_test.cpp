/*
 * Checks how an amoeba's anchors get their size, mass and joints. The table tests call the
 * fullness formulas directly. The others grow an amoeba to a chosen number of spheres, take its
 * first anchor, change hunger, scale or position, and compare the result with the planned size or
 * the values recorded beforehand. Some step the whole game, which the once-a-second size update
 * needs. Others call the anchor's own update methods, so that exactly one step of one anchor is
 * measured.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "body_test_fixture.h"
#include "world/amoeba/body/amoeba_anchor.h"
#include "world/amoeba/body/amoeba_maker_records.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/life/amoeba_genetics.h"
#include "world/amoeba/life/amoeba_state_dynamics.h"

namespace body_test {
namespace {

struct FullnessCase {
    int spheres;
    float hunger, pudginess;
    // The expected result, where 1 leaves the size as it was planned.
    float scale;
};

class FullnessTable : public ::testing::TestWithParam<FullnessCase> {};

TEST_P(FullnessTable, ScaleForSpheresHungerAndPudginess) {
    const FullnessCase c = GetParam();
    EXPECT_NEAR(AmoebaAnchor::GetFullnessScale(c.spheres, c.hunger, c.pudginess), c.scale, 1e-5f);
}

// Up to 5 spheres the scale stays 1. From 6 on, hunger pulls it down and pudginess pushes it up:
// at 8 spheres the extremes are 0.75 and 1.25, and halves of both meet at 1.0. Counts past the end
// of the table use its last row, so 40 gives the same 1.65 as 12.
INSTANTIATE_TEST_SUITE_P(Rows, FullnessTable,
                         ::testing::Values(FullnessCase{1, 0, 1, 1}, FullnessCase{5, 1, 0, 1},
                                           FullnessCase{5, 0, 1, 1}, FullnessCase{6, 0, 0, 1},
                                           FullnessCase{6, 0, 1, 1.1f}, FullnessCase{8, 0, 1, 1.25f},
                                           FullnessCase{8, 1, 0, 0.75f}, FullnessCase{8, 0.5f, 0.5f, 1.0f},
                                           FullnessCase{12, 0, 1, 1.65f}, FullnessCase{40, 0, 1, 1.65f},
                                           // out of range hunger and pudginess are clamped
                                           FullnessCase{8, -3, 7, 1.25f}, FullnessCase{8, 4, -2, 0.75f},
                                           // a count below 1 reads the first row
                                           FullnessCase{0, 0, 1, 1}, FullnessCase{-5, 1, 1, 1}));

TEST(AnchorMass, AdjustmentFromFullness) {
    EXPECT_EQ(AmoebaAnchor::GetRealWorldMassAdjustFromFullness(5, 0, 1), 0.0f);
    // The adjustment is a fifth of the distance of the fullness from 1: (1.25 - 1) * 0.2 = 0.05,
    // and with 0.75 the same amount below zero.
    EXPECT_NEAR(AmoebaAnchor::GetRealWorldMassAdjustFromFullness(8, 0, 1), 0.05f, 1e-6f);
    EXPECT_NEAR(AmoebaAnchor::GetRealWorldMassAdjustFromFullness(8, 1, 0), -0.05f, 1e-6f);
}

class Anchors : public BodyTest {
protected:
    // Needs an amoeba that already has an anchor, since front() on an empty list is undefined.
    // Even an amoeba of one sphere has one.
    AmoebaAnchor& FirstAnchor(AmoebaMaker& maker) {
        return *maker.amoebaAnchorsInfo.front()->amoebaAnchor.get();
    }
};

TEST_F(Anchors, ASmallAmoebaKeepsThePlannedSizeCappedByTheHead) {
    AmoebaMaker& maker = MakeAmoeba();
    GrowTo(maker, 4);
    AmoebaAnchor& anchor = FirstAnchor(maker);
    // Strong hunger would shrink the anchor of a larger body; with 4 spheres the fullness is 1
    // whatever the hunger.
    maker.stateDynamics->SetStateValue("hun", 0.9f);
    game.Step(70);  // past the next once-a-second update
    const float planned = 2 * anchor.amoebaAnchorCreationInfo->radius;
    // The limit follows the head's natural size, so it is read after the growth and the steps,
    // when the head has its present size.
    const float cap = 1.5f * maker.amoebaController()->head->naturalTargetScale();
    EXPECT_NEAR(anchor.sphere()->naturalTargetScale(), std::min(planned, cap), 1e-5f);
    EXPECT_NEAR(anchor.sphere()->currentTargetScale, std::min(planned, cap), 1e-5f);
}

TEST_F(Anchors, AboveFiveSpheresFullnessMovesTheDiameterByFourTimesItsChange) {
    AmoebaMaker& maker = MakeAmoeba();
    GrowTo(maker, 8);
    ASSERT_EQ(maker.numberOfSpheres(), 8);
    AmoebaAnchor& anchor = FirstAnchor(maker);
    const float planned = 2 * anchor.amoebaAnchorCreationInfo->radius;
    const float cap = 1.5f * maker.amoebaController()->head->naturalTargetScale();
    struct Case {
        float hunger, pudginess;
        float change;  // of the diameter: (fullness - 1) x 4
    };
    // With 8 spheres, hunger 0 and pudginess 1 give fullness 1.25, and 0.25 * 4 = 1.0. The second
    // case stands for fullness 0.925, and -0.075 * 4 = -0.3.
    for (Case c : {Case{0, 1, 1.0f}, Case{0.5f, 0, -0.3f}}) {
        // These two checks make sure that neither the upper limit nor 0.3 of the planned size is
        // reached. Otherwise a clipped diameter would be compared with an unclipped one.
        ASSERT_LT(planned + c.change, cap);
        ASSERT_GT(planned + c.change, 0.3f * planned);
        maker.genetics->geneticsRawValues.pudginess = c.pudginess;
        // The previous case left the state frozen, so it is released for the write. Freezing it
        // again holds the hunger still during the 70 steps, in which it could drift and change the
        // expected size.
        maker.stateDynamics->UnfreezeState("hun");
        maker.stateDynamics->SetStateValue("hun", c.hunger);
        maker.stateDynamics->FreezeState("hun");
        game.Step(70);  // past the next once-a-second update
        EXPECT_NEAR(anchor.sphere()->naturalTargetScale(), planned + c.change, 1e-4f) << c.hunger;
    }
}

TEST_F(Anchors, FixingTwiceRestoresTheFirstValues) {
    AmoebaMaker& maker = MakeAmoeba();
    AmoebaAnchor& anchor = FirstAnchor(maker);
    engine::Rigidbody2D* body = anchor.rb();
    const float mass = body->mass(), drag = body->drag(), angular = body->angularDrag();
    // A moving body is needed to show that fixing stops it.
    body->setVelocity(engine::Vector2(3, 4));
    anchor.FixAnchor(true);
    EXPECT_EQ(body->velocity(), engine::Vector2(0.0f));
    EXPECT_EQ(body->drag(), 100.0f);
    EXPECT_EQ(body->angularDrag(), 100.0f);
    EXPECT_EQ(body->mass(), maker.amoebaController()->totalMass);
    // The second call must not save the current values again: it would record drag 100 and the
    // total mass, and the release would then restore those.
    anchor.FixAnchor(true);
    anchor.FixAnchor(false);
    EXPECT_EQ(body->mass(), mass);
    EXPECT_EQ(body->drag(), drag);
    EXPECT_EQ(body->angularDrag(), angular);
    // The natural mass is kept apart from the body's mass, which fixing replaces for a while.
    EXPECT_EQ(anchor.NaturalMass(), mass);
}

TEST_F(Anchors, ANewJointGrowsOverThreeSecondsWithoutAJump) {
    AmoebaMaker& maker = MakeAmoeba();
    GrowTo(maker, 4);
    AmoebaAnchor& anchor = FirstAnchor(maker);
    ASSERT_TRUE(anchor.fixedJointToNextAnchor);
    // Growing starts with the joint's point at the anchor's own centre and moves it out to the
    // desired position.
    anchor.BeginScalingFixedJointToDesiredPositions();
    EXPECT_EQ(anchor.fixedJointToNextAnchor->anchor(), engine::Vector2(0.0f));
    game.Step(90);  // 1.5 s
    const engine::Vector2 halfway = anchor.fixedJointToNextAnchor->anchor();
    EXPECT_NEAR(glm::length(halfway), 0.5f * glm::length(anchor.desiredFixedJointSelfAnchorPosition), 0.05f);
    // A scale change replans the points; the growing continues towards them.
    const engine::Vector3 scale = anchor.transform().localScale();
    anchor.transform().setLocalScale(scale * 1.2f);
    game.Step();
    const engine::Vector2 after = anchor.fixedJointToNextAnchor->anchor();
    // Restarting the growth at zero, or jumping to the new end point, would move the joint point
    // by about half its full length. One frame of steady growth stays well under a tenth.
    EXPECT_LT(glm::length(after - halfway),
              0.1f * glm::length(anchor.desiredFixedJointSelfAnchorPosition) + 1e-4f);
    // Together with the 91 frames before, this makes 191 frames or about 3.2 s, just past the
    // three seconds.
    game.Step(100);
    EXPECT_FALSE(anchor.IsScalingFixedJoint());
    const engine::Vector2 end = anchor.fixedJointToNextAnchor->anchor();
    EXPECT_NEAR(end.x, anchor.desiredFixedJointSelfAnchorPosition.x, 1e-4f);
    EXPECT_NEAR(end.y, anchor.desiredFixedJointSelfAnchorPosition.y, 1e-4f);
}

TEST_F(Anchors, SpringsBreatheWithinTheirRange) {
    AmoebaMaker& maker = MakeAmoeba();
    GrowTo(maker, 4);
    AmoebaAnchor& anchor = FirstAnchor(maker);
    ASSERT_FALSE(anchor.springJoints.empty());
    AmoebaAnchor::SpringJointInfo& spring = anchor.springJoints.front();
    const float start = spring.joint->distance();
    // Aiming at the upper end of the range fixes the direction, so the next step must lengthen the
    // spring.
    spring.distanceTarget = spring.initialDistance * 1.25f;
    anchor.FixedUpdate();  // one 0.02 s step
    // The length changes by 0.03 units per second, which is 0.0006 in a step of 0.02 s.
    EXPECT_NEAR(spring.joint->distance(), start + 0.02f * 0.03f, 1e-6f);
    // Reaching the target draws a new one within the range.
    for (int i = 0; i < 20000; ++i) {
        // The loop covers 400 s of breathing. The slack of 1e-3 allows for a step that goes
        // slightly past its target.
        anchor.FixedUpdate();
        const float d = spring.joint->distance() / spring.initialDistance;
        ASSERT_GE(d, 0.95f - 1e-3f);
        ASSERT_LE(d, 1.25f + 1e-3f);
    }
    // A puff stretches the spring and stops the breathing; the release restores it.
    const float before = spring.joint->distance();
    anchor.BeginPuff(true);
    // A factor of 1.5 lies outside the breathing range, so a breathing step during the puff would
    // visibly pull the length back.
    EXPECT_NEAR(spring.joint->distance(), 1.5f * spring.initialDistance, 1e-5f);
    // The push may go to either side, so only its size is checked.
    EXPECT_GE(std::abs(anchor.puffForce.x), 400.0f);
    EXPECT_LE(std::abs(anchor.puffForce.x), 600.0f);
    const engine::Vector2 force = anchor.puffForce;
    anchor.FixedUpdate();
    // The push fades by 1 unit per physics step, whichever way it points.
    EXPECT_NEAR(std::abs(anchor.puffForce.x), std::abs(force.x) - 1.0f, 1e-3f);
    EXPECT_NEAR(spring.joint->distance(), 1.5f * spring.initialDistance, 1e-5f);
    anchor.BeginPuff(false);
    // The length from just before the puff comes back, not the initial one.
    EXPECT_NEAR(spring.joint->distance(), before, 1e-6f);
}

TEST_F(Anchors, AStrayAnchorIsPutBackInside) {
    AmoebaMaker& maker = MakeAmoeba();
    // The body needs several spheres: with a single one the centre and the sphere coincide, and
    // the point worked out below would not lie outside.
    GrowTo(maker, 4);
    AmoebaAnchor& anchor = FirstAnchor(maker);
    engine::Vector3 centre(0.0f);
    for (auto& s : maker.bodySpheres) centre += s->transform().position();
    centre /= float(maker.bodySpheres.size());
    AmoebaSphere& far = *maker.bodySpheres.front().get();
    // Twice the offset is added to the sphere's own, so the point lies three times as far from the
    // centre as that sphere.
    const engine::Vector3 out = far.transform().position() + (far.transform().position() - centre) * 2.0f;
    anchor.transform().setPosition(engine::Vector3(out.x, out.y, anchor.transform().position().z));
    // Called directly, so that no physics step can pull the anchor back through its joints and
    // hide whether this method did it.
    anchor.Update();
    const engine::Vector3 placed = anchor.transform().position();
    EXPECT_LT(glm::length(engine::Vector2(placed - centre)), glm::length(engine::Vector2(out - centre)));
    // It sits beside its nearest sphere at its own diameter plus the sphere's radius.
    float nearest = 1e9f;
    for (auto& s : maker.bodySpheres)
        nearest = std::min(nearest, glm::length(engine::Vector2(s->transform().position() - placed)));
    // The local scale is a diameter, so the anchor's counts in full and half of the sphere's is
    // its radius. The limit is an upper one because another sphere may be closer.
    EXPECT_LE(nearest, anchor.transform().localScale().x + 0.5f * far.transform().localScale().x + 1e-3f);
}

}  // namespace
}  // namespace body_test
