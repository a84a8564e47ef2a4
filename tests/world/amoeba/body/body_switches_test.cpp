/*
 * Flips the amoeba's body-wide switches for eyes, outline meshes, sphere physics and sounds, and
 * checks how the growth clock reacts to edited dates. Calls go in through the maker, and the
 * effect is mostly read back from the parts themselves: eye components, mesh wrappers and rigid
 * bodies. The amoeba is grown first where a switch has to reach several parts.
 */
#include <gtest/gtest.h>

#include "body_test_fixture.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody2d.h"
#include "world/amoeba/body/amoeba_anchor.h"
#include "world/amoeba/body/amoeba_mesh_wrapper.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/body/eye_script.h"

namespace body_test {
namespace {

using BodySwitches = BodyTest;

TEST_F(BodySwitches, TheEyesCloseTogetherAndReportTheirMaster) {
    AmoebaMaker& maker = MakeAmoeba();
    ASSERT_GE(maker.amoebaEyes.size(), 2u);
    maker.ForceEyesClosed(true);
    EXPECT_TRUE(maker.IsForceEyesClosed());
    maker.ForceEyesClosed(false);
    EXPECT_FALSE(maker.IsForceEyesClosed());
    // Both levels must arrive at each eye in the list, not just one; the -1 is stored as given,
    // without clamping.
    maker.SetOverrideEyeLevels(0.8f, -1);
    for (auto& eye : maker.amoebaEyes) {
        EXPECT_FLOAT_EQ(eye->overrideAngerLevel, 0.8f);
        EXPECT_FLOAT_EQ(eye->overrideSadLevel, -1.0f);
    }

    // With the list empty there is no eye to ask, so the query has to answer false and log instead
    // of reading a first element.
    maker.amoebaEyes.clear();
    engine::LogCapture log;
    EXPECT_FALSE(maker.IsForceEyesClosed());
    EXPECT_TRUE(log.Contains("No master eye found in IsForceEyesClosed"));
}

TEST_F(BodySwitches, PausingTheOutlineSwitchesEveryMeshOffAndOn) {
    AmoebaMaker& maker = MakeAmoeba();
    GrowTo(maker, 3);
    const auto wrappers = maker.gameObject().GetComponentsInChildren<AmoebaMeshWrapper>(false);
    // A single wrapper could not show that the switch reaches them all.
    ASSERT_GT(wrappers.size(), 1u);
    maker.PauseAmoebaMeshWrapper(true);
    for (AmoebaMeshWrapper* w : wrappers) EXPECT_FALSE(w->enabled());
    maker.PauseAmoebaMeshWrapper(false);
    for (AmoebaMeshWrapper* w : wrappers) EXPECT_TRUE(w->enabled());
}

TEST_F(BodySwitches, PausedSpherePhysicsHoldsTheBodyStill) {
    AmoebaMaker& maker = MakeAmoeba();
    GrowTo(maker, 4);
    maker.PauseSpherePhysics(true);
    for (AmoebaSphere* s : maker.amoebaController()->LiveSpheres()) EXPECT_FALSE(s->rb->simulated());
    for (AmoebaAnchor* a : maker.amoebaController()->LiveAnchors())
        EXPECT_FALSE(a->GetComponent<engine::Rigidbody2D>()->simulated());
    AmoebaSphere& head = *maker.amoebaController()->head.get();
    const engine::Vector3 before = head.transform().position();
    head.MoveToTargetDirection(engine::Vector3(10, 0, 0), AmoebaSphere::LocomotionStyle::Direct);
    // The head still has a move order during these frames, so exact equality shows that neither
    // the order nor physics shifts it.
    game.Step(30);
    EXPECT_EQ(head.transform().position(), before);
    maker.PauseSpherePhysics(false);
    for (AmoebaSphere* s : maker.amoebaController()->LiveSpheres()) EXPECT_TRUE(s->rb->simulated());
    game.Step(30);
    EXPECT_NE(head.transform().position(), before);
}

TEST_F(BodySwitches, SoundsNeedASoundComponent) {
    AmoebaMaker& maker = MakeAmoeba();
    ASSERT_TRUE(maker.amoebaSounds);
    maker.StartAmoebaSound(AmoebaSounds::Sounds::Purr);
    maker.StopAmoebaSound(AmoebaSounds::Sounds::Purr);
    // From here the calls run without a sound component. Nothing is compared: reaching SUCCEED
    // shows that none of them needs the component to exist.
    maker.amoebaSounds.reset();
    maker.StartAmoebaSound(AmoebaSounds::Sounds::Purr);
    maker.StartAmoebaSoundWithAutoFadeOut(AmoebaSounds::Sounds::Happy, 1);
    maker.PlayShortEffortSound();
    maker.StopAmoebaSound(AmoebaSounds::Sounds::Purr);
    SUCCEED();
}

TEST_F(BodySwitches, TheNextGrowthTimeFollowsEditedCreationDates) {
    AmoebaMaker& maker = MakeAmoeba();
    const double before = maker.nextAnchorSphereIncrease;
    maker.lastCreationDate = maker.lastCreationDate + engine::TimeSpan::FromDays(1);
    EXPECT_DOUBLE_EQ(maker.nextAnchorSphereIncrease, before);
    // Editing the date leaves the stored time alone until this call. One day later then gives 24 *
    // 60 * 60 = 86400 more, so the value counts in seconds.
    maker.RecalculateNextGrowTime();
    EXPECT_NEAR(maker.nextAnchorSphereIncrease - before, 86400.0, 1e-3);
}

}  // namespace
}  // namespace body_test
