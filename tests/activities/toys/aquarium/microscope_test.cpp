// The microscope and the amoeba's look through it: the two outlines, the eyepieces and the lamp,
// the foot's wedge, the taps, the lift's angle test, the look's single tail wag, an abandoned lift
// and a foot that is never touched.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../activity/activity_fixture.h"
#include "activities/toys/aquarium/microscope/microscope_behavior.h"
#include "activities/toys/aquarium/microscope/microscope_item.h"
#include "activities/toys/aquarium/microscope/microscope_templates.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/render/render_module.h"
#include "engine/render/texture_2d.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/body/eye_script.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using State = MicroscopeBehavior::MicroscopeState;

std::vector<Vector2> Box(float halfWidth, float halfHeight) {
    return {{-halfWidth, -halfHeight},
            {halfWidth, -halfHeight},
            {halfWidth, halfHeight},
            {-halfWidth, halfHeight}};
}

// A bare microscope object with outlines of the given half heights, made by hand.
struct Outlines {
    engine::GameObject& object = engine::GameObject::Create("Microscope");
    std::vector<engine::PolygonCollider2D*> colliders;
    explicit Outlines(std::vector<float> halfHeights) {
        object.SetActive(false);
        for (float h : halfHeights) {
            auto& c = object.AddComponent<engine::PolygonCollider2D>();
            c.setPoints(Box(2, h));
            colliders.push_back(&c);
        }
        object.AddComponent<MicroscopeItem>();
        object.SetActive(true);
    }
    MicroscopeItem& item() { return *object.GetComponent<MicroscopeItem>(); }
};

class MicroscopeTest : public activity_test::ToyTest {
protected:
    MicroscopeTest() : ToyTest(50) {}
    void RegisterTemplates() override { MicroscopeTemplates::Register(); }
    MicroscopeItem& MakeMicroscope(Vector3 at = {0, 10, 0}) {
        engine::GameObject* root =
            engine::Templates::Instantiate(MicroscopeTemplates::MicroscopeTemplate, &enclosure->transform());
        EXPECT_NE(root, nullptr);
        root->transform().setPosition(at);
        auto* item = root->GetComponentInChildren<MicroscopeItem>(true);
        root->SetActive(true);
        game.Step();
        enclosure->AddTransientPlaygroundItem(*item, std::string(MicroscopeTemplates::MicroscopeTemplate), at,
                                              false);
        item->SetupForPlayground();
        game.Step();
        return *item;
    }
};

TEST_F(MicroscopeTest, TheTallerOutlineIsTheFullOneAndOnEqualHeightsTheSecond) {
    struct Case {
        std::vector<float> halfHeights;
        int full, look;
        bool logged;
    };
    const Case cases[] = {
        {{6, 3}, 0, 1, false},
        {{3, 6}, 1, 0, false},
        {{4, 4}, 1, 0, false},
        {{6, 3, 9}, 0, 1, true},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        Outlines outlines(c.halfHeights);
        MicroscopeItem& item = outlines.item();
        EXPECT_EQ(item.fullCollider.get(), outlines.colliders[size_t(c.full)]) << c.halfHeights.size();
        EXPECT_EQ(item.lookCollider.get(), outlines.colliders[size_t(c.look)]) << c.halfHeights.size();
        EXPECT_EQ(log.Contains("There should only be two colliders on the MicroscopeItem"), c.logged);
        item.UseFullCollider(false);
        EXPECT_FALSE(item.fullCollider->enabled());
        EXPECT_TRUE(item.lookCollider->enabled());
        engine::DestroyImmediate(outlines.object);
    }
}

TEST_F(MicroscopeTest, OneOutlineServesBothAndStaysOn) {
    engine::LogCapture log;
    Outlines outlines({5});
    MicroscopeItem& item = outlines.item();
    EXPECT_TRUE(log.Contains("There should only be two colliders on the MicroscopeItem"));
    EXPECT_EQ(item.fullCollider.get(), outlines.colliders[0]);
    EXPECT_EQ(item.lookCollider.get(), outlines.colliders[0]);
    item.UseFullCollider(false);
    EXPECT_TRUE(outlines.colliders[0]->enabled());
    item.UseFullCollider(true);
    EXPECT_TRUE(outlines.colliders[0]->enabled());
}

TEST_F(MicroscopeTest, TheEyepiecesMoveApartEquallyAndLandOnTheTarget) {
    MicroscopeItem& microscope = MakeMicroscope();
    const float start = microscope.EyeSeparation();
    EXPECT_FLOAT_EQ(microscope.initialEyeSeparation, start);
    const float middle = (microscope.leftEye->transform().localPosition().x +
                          microscope.rightEye->transform().localPosition().x) /
                         2;
    microscope.targetEyeSeparation = start + 2;
    game.Step(1, 0.05f);
    // Half of the gap in one 0.05 s frame at rate 10.
    EXPECT_NEAR(microscope.EyeSeparation(), start + 1, 1e-4f);
    int frames = 1;
    while (microscope.targetEyeSeparation > 0 && frames < 100) {
        game.Step(1, 0.05f);
        ++frames;
        const float now = (microscope.leftEye->transform().localPosition().x +
                           microscope.rightEye->transform().localPosition().x) /
                          2;
        EXPECT_NEAR(now, middle, 1e-4f);
    }
    EXPECT_FLOAT_EQ(microscope.targetEyeSeparation, -1);
    EXPECT_FLOAT_EQ(microscope.EyeSeparation(), start + 2);
    // Within 0.01 of the target only on the eighth frame (2 / 2^8 < 0.01 < 2 / 2^7).
    EXPECT_EQ(frames, 8);
}

TEST_F(MicroscopeTest, TheLampFadesAndIsNotTouchedWithinItsTolerance) {
    MicroscopeItem& microscope = MakeMicroscope();
    engine::SpriteRenderer& lamp = *microscope.powerLight.get();
    EXPECT_EQ(lamp.color, engine::Color(0, 0, 0, 1));
    const engine::Color near(0.004f, 0.004f, 0.004f, 1);
    lamp.color = near;
    game.Step(1, 0.05f);
    EXPECT_EQ(lamp.color, near);
    microscope.poweredOn = true;
    game.Step(1, 0.05f);
    EXPECT_NEAR(lamp.color.r, 0.004f + (1 - 0.004f) * 0.5f, 1e-4f);
    for (int i = 0; i < 20; ++i) game.Step(1, 0.05f);
    EXPECT_EQ(lamp.color, engine::Color(1, 0.9215686f, 0.0156863f, 1));
}

TEST_F(MicroscopeTest, OnlyPointsInTheFootsDownwardWedgeAreOnTheBottomBase) {
    MicroscopeItem& microscope = MakeMicroscope({0, 10, 0});
    const Vector3 c = microscope.baseBounds->transform().position();
    Vector3 down;
    const Vector3 bottom = microscope.BottomCenterPosition(down);
    EXPECT_NEAR(down.y, -1, 1e-5f);
    // The foot's box is 2.4 high: its bottom centre is 1.2 below its centre.
    EXPECT_NEAR(bottom.y, c.y - 1.2f, 1e-4f);
    struct Case {
        Vector3 offset;
        bool on;
    };
    const Case cases[] = {
        // Straight below, and a little to either side far enough down.
        {{0, -1, 0}, true},
        {{0, -20, 0}, true},
        {{1, -10, 0}, true},
        {{-1, -10, 0}, true},
        // Above, beside, or below a corner but outside the corners' right angles.
        {{0, 1, 0}, false},
        {{7, -0.5f, 0}, false},
        {{-7, 0, 0}, false},
        {{3, -1, 0}, false},
        {{-5, -3, 0}, false},
        {{1.5f, -1.3f, 0}, false},
        {{0.5f, -0.2f, 0}, false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(microscope.IsOnBottomBase(c + k.offset), k.on) << k.offset.x << ", " << k.offset.y;
}

TEST(MicroscopeLift, TheAngleMustBeStrictlyWithinTwoDegrees) {
    struct Case {
        float target, rotation;
        bool upright;
    };
    const Case cases[] = {
        {358, 0, false}, {359, 0, true},    {0, 358, false},   {0, 359, true},   {2, 0, false},
        {1.9f, 0, true}, {90, 88.5f, true}, {-90, 100, false}, {-90, 270, true}, {0, 0, true},
    };
    for (const Case& c : cases) {
        const float angle = MicroscopeBehavior::AngleDifference(c.target, c.rotation);
        EXPECT_EQ(MicroscopeBehavior::IsUprightBeforeEyes(0.5f, angle), c.upright)
            << c.target << " " << c.rotation;
    }
    EXPECT_FLOAT_EQ(MicroscopeBehavior::AngleDifference(358, 0), -2);
    EXPECT_FLOAT_EQ(MicroscopeBehavior::AngleDifference(359, 0), -1);
    // The microscope must also stand within 1 (squared) of the eyes.
    EXPECT_TRUE(MicroscopeBehavior::IsUprightBeforeEyes(0.99f, 0));
    EXPECT_FALSE(MicroscopeBehavior::IsUprightBeforeEyes(1.0f, 0));
}

TEST_F(MicroscopeTest, AnAmoebaCrawlsUnderTheFootLiftsTheMicroscopeAndLooks) {
    MicroscopeItem& microscope = MakeMicroscope({0, 10, 0});
    AmoebaMaker& amoeba = Amoeba({0, -25, 0});
    auto& behavior = Get<MicroscopeBehavior>(amoeba);
    ASSERT_EQ(behavior.microscopeItems.size(), 1u);
    EXPECT_TRUE(microscope.ActivateBehavior(amoeba, true));
    ASSERT_TRUE(RunUntil([&] { return behavior.IsRunning(); }, 5));
    EXPECT_TRUE(microscope.IsInUseByAmoeba(amoeba));
    ASSERT_TRUE(RunUntil([&] { return behavior.currentState == State::MoveMicroscopeToEyes; }, 60 * 20))
        << int(behavior.currentState);
    EXPECT_TRUE(microscope.poweredOn);
    EXPECT_TRUE(microscope.lookCollider->enabled());
    EXPECT_FALSE(microscope.fullCollider->enabled());
    ASSERT_TRUE(
        RunUntil([&] { return behavior.currentState == State::Look || !behavior.IsRunning(); }, 60 * 10))
        << int(behavior.currentState);
    ASSERT_TRUE(behavior.IsAmoebaLooking());
    EXPECT_TRUE(microscope.rb->isKinematic());
    // The eyepieces stand as far apart as the amoeba's first and last eyes.
    RunUntil([&] { return microscope.targetEyeSeparation < 0; }, 60);
    const Vector3 a =
        microscope.transform().InverseTransformPoint(amoeba.amoebaEyes.front()->transform().position());
    const Vector3 b =
        microscope.transform().InverseTransformPoint(amoeba.amoebaEyes.back()->transform().position());
    EXPECT_NEAR(microscope.EyeSeparation(), glm::length(b - a), 0.3f);

    // Ending while looking returns the eyepieces, the full outline and the dark lamp.
    Manager(amoeba).EndActiveBehaviors();
    EXPECT_FALSE(microscope.poweredOn);
    EXPECT_FLOAT_EQ(microscope.targetEyeSeparation, microscope.initialEyeSeparation);
    EXPECT_TRUE(microscope.fullCollider->enabled());
    EXPECT_FALSE(microscope.lookCollider->enabled());
    EXPECT_FALSE(microscope.rb->isKinematic());
    EXPECT_EQ(microscope.NumberInUse(), 0);
}

TEST_F(MicroscopeTest, ALookOfSixSecondsWithTheWagDueAtSevenHasNoWag) {
    MicroscopeItem& microscope = MakeMicroscope({0, 10, 0});
    AmoebaMaker& amoeba = Amoeba({0, -25, 0});
    auto& behavior = Get<MicroscopeBehavior>(amoeba);
    struct Case {
        float wagAt, lookFor;
        int wags;
    };
    const Case cases[] = {{7, 6, 0}, {1, 3, 1}};
    for (const Case& c : cases) {
        // The microscope stands upright a little ahead of the amoeba. A head that does not get
        // under its foot pushes it aside and gives up: it is stood up ahead of the amoeba again.
        for (int lifts = 0; lifts < 3 && !behavior.IsAmoebaLooking(); ++lifts) {
            const Vector3 head = amoeba.amoebaController()->head->transform().position();
            microscope.rb->setVelocity(Vector2(0.0f));
            microscope.rb->setAngularVelocity(0);
            microscope.rb->Teleport(
                Vector2(std::clamp(head.x, -30.0f, 30.0f), std::clamp(head.y + 20, -30.0f, 40.0f)), 0);
            ASSERT_TRUE(microscope.ActivateBehavior(amoeba, false));
            ASSERT_TRUE(RunUntil([&] { return behavior.IsRunning(); }, 5));
            ASSERT_TRUE(
                RunUntil([&] { return behavior.IsAmoebaLooking() || !behavior.IsRunning(); }, 60 * 30))
                << int(behavior.currentState);
        }
        ASSERT_TRUE(behavior.IsAmoebaLooking());
        behavior.subCurrentRemain = c.wagAt;
        behavior.currentRemain = c.lookFor;
        const double begun = engine::Time::time();
        ASSERT_TRUE(RunUntil([&] { return !behavior.IsRunning(); }, 60 * 10));
        EXPECT_NEAR(engine::Time::time() - begun, c.lookFor, 0.1f) << c.wagAt;
        EXPECT_EQ(behavior.wagsThisLook, c.wags) << c.wagAt;
        EXPECT_FALSE(microscope.poweredOn);
        game.Step(10);
    }
}

TEST_F(MicroscopeTest, AnAbandonedLiftPutsTheLampOutAndReturnsTheEyepieces) {
    MicroscopeItem& microscope = MakeMicroscope({0, 10, 0});
    AmoebaMaker& amoeba = Amoeba({0, -25, 0});
    auto& behavior = Get<MicroscopeBehavior>(amoeba);
    ASSERT_TRUE(microscope.ActivateBehavior(amoeba, false));
    ASSERT_TRUE(RunUntil([&] { return behavior.IsRunning(); }, 5));

    // Dragged away by the player during the lift: back to the approach.
    behavior.StartState(State::MoveMicroscopeToEyes);
    EXPECT_TRUE(microscope.poweredOn);
    microscope.numberOfTouches = 1;
    game.Step();
    microscope.numberOfTouches = 0;
    EXPECT_EQ(behavior.currentState, State::Approach);
    EXPECT_FALSE(microscope.poweredOn);
    EXPECT_FLOAT_EQ(microscope.targetEyeSeparation, microscope.initialEyeSeparation);
    EXPECT_TRUE(microscope.fullCollider->enabled());

    // The lift's three seconds run out: the same.
    behavior.StartState(State::MoveMicroscopeToEyes);
    behavior.currentRemain = 0.01f;
    game.Step();
    EXPECT_EQ(behavior.currentState, State::Approach);
    EXPECT_FALSE(microscope.poweredOn);

    // Ended while the hold is being taken.
    ASSERT_TRUE(microscope.ActivateBehavior(amoeba, false));
    game.Step(2);
    behavior.StartState(State::MoveMicroscopeToEyes);
    behavior.StartState(State::PlaceEyes);
    EXPECT_TRUE(microscope.poweredOn);
    Manager(amoeba).EndActiveBehaviors();
    EXPECT_FALSE(microscope.poweredOn);
    EXPECT_FALSE(microscope.rb->isKinematic());
}

TEST_F(MicroscopeTest, TheThirdReturnToTheApproachEndsTheRun) {
    MicroscopeItem& microscope = MakeMicroscope({0, 10, 0});
    AmoebaMaker& amoeba = Amoeba({0, -25, 0});
    auto& behavior = Get<MicroscopeBehavior>(amoeba);
    ASSERT_TRUE(microscope.ActivateBehavior(amoeba, false));
    ASSERT_TRUE(RunUntil([&] { return behavior.IsRunning(); }, 5));
    for (int run = 1; run <= 3; ++run) {
        // The foot is never touched: the four seconds of moving in place run out each time.
        behavior.StartState(State::MoveInPlace);
        behavior.currentRemain = 0.01f;
        amoeba.amoebaController()->head->transform().setPosition(Vector3(40, -40, 0));
        game.Step();
        EXPECT_EQ(behavior.IsRunning(), run < 3) << run;
    }
    EXPECT_EQ(microscope.NumberInUse(), 0);
    EXPECT_EQ(behavior.currentState, State::None);
    // A new run counts afresh.
    ASSERT_TRUE(microscope.ActivateBehavior(amoeba, false));
    ASSERT_TRUE(RunUntil([&] { return behavior.IsRunning(); }, 5));
    EXPECT_EQ(behavior.returnsToApproach, 0);
}

TEST_F(MicroscopeTest, AnApproachPointBeyondTheWallEndsTheRunAfterTwentySeconds) {
    // Upside down under the top wall: the point below its foot, in its own frame, lies beyond the
    // wall. In play the amoeba keeps moving as it pushes towards such a point (into the microscope,
    // along the wall), so the escape watchdog does not end the crawl: it is held off here.
    MicroscopeItem& microscope = MakeMicroscope({0, 50, 0});
    microscope.rb->Teleport(Vector2(0, 50), 180);
    microscope.rb->setBodyType(engine::RigidbodyType2D::Kinematic);
    game.Step();
    AmoebaMaker& amoeba = Amoeba({0, -25, 0});
    auto& behavior = Get<MicroscopeBehavior>(amoeba);
    ASSERT_GT(microscope.ApproachPosition(amoeba).y, 60.0f);
    ASSERT_TRUE(microscope.ActivateBehavior(amoeba, true));
    ASSERT_TRUE(RunUntil([&] { return behavior.IsRunning(); }, 5));
    behavior.IgnoreEscapeIfMinimalMovementExceeds();
    const double begun = engine::Time::time();
    RunUntil([&] { return !behavior.IsRunning(); }, 60 * 19);
    EXPECT_TRUE(behavior.IsRunning()) << engine::Time::time() - begun;
    EXPECT_EQ(behavior.currentState, State::Approach);
    ASSERT_TRUE(RunUntil([&] { return !behavior.IsRunning(); }, 60 * 2));
    EXPECT_NEAR(engine::Time::time() - begun, 20.0f, 0.2f);
    EXPECT_EQ(microscope.NumberInUse(), 0);
    // Free again, it answers the next tap.
    EXPECT_TRUE(microscope.ActivateBehavior(amoeba, true));
}

TEST_F(MicroscopeTest, TapsOpenNothingWithoutAScreenAndCallOnlyAnAmoebaThatMayUseIt) {
    MicroscopeItem& microscope = MakeMicroscope({0, 10, 0});
    AmoebaMaker& near = Amoeba({0, -15, 0});
    AmoebaMaker& far = Amoeba({0, -40, 0});
    TouchHandler::TouchInfo tap(1, Screen(microscope.transform().position()), engine::TouchPhase::Ended,
                                &microscope.gameObject(), TouchHandler::TouchType::PlaygroundItem, nullptr);
    // The closest amoeba is called.
    microscope.HandleSingleTap(tap);
    game.Step(2);
    auto& nearLook = Get<MicroscopeBehavior>(near);
    auto& farLook = Get<MicroscopeBehavior>(far);
    EXPECT_TRUE(nearLook.IsRunning());
    EXPECT_FALSE(farLook.IsRunning());
    // Its user still on the way and one user at most: nobody else is accepted.
    microscope.HandleSingleTap(tap);
    game.Step(2);
    EXPECT_FALSE(farLook.IsRunning());
    EXPECT_TRUE(nearLook.IsRunning());
    // The closest is refused while another may use it: the other is started.
    Manager(near).EndActiveBehaviors();
    microscope.maxAmoebasAtOnce = 2;
    microscope.AddInUse(near);
    microscope.HandleSingleTap(tap);
    game.Step(2);
    EXPECT_TRUE(farLook.IsRunning());
    microscope.RemoveInUse(near);
    // Its user looking but no screen to open: logged, and nothing else starts.
    ASSERT_TRUE(RunUntil([&] { return farLook.IsAmoebaLooking() || !farLook.IsRunning(); }, 60 * 30));
    ASSERT_TRUE(farLook.IsAmoebaLooking());
    engine::LogCapture log;
    microscope.HandleSingleTap(tap);
    game.Step(2);
    EXPECT_TRUE(log.Contains("there is no template for it"));
    EXPECT_FALSE(nearLook.IsRunning());
    EXPECT_TRUE(farLook.IsAmoebaLooking());
}

TEST_F(MicroscopeTest, PictureOfAnAmoebaHoldingTheMicroscopeAtItsEyesWithTheLampLit) {
    MicroscopeItem& microscope = MakeMicroscope({0, 10, 0});
    AmoebaMaker& amoeba = Amoeba({0, -25, 0});
    auto& behavior = Get<MicroscopeBehavior>(amoeba);
    ASSERT_TRUE(microscope.ActivateBehavior(amoeba, false));
    ASSERT_TRUE(RunUntil([&] { return behavior.IsRunning(); }, 5));
    ASSERT_TRUE(RunUntil([&] { return behavior.IsAmoebaLooking() || !behavior.IsRunning(); }, 60 * 30));
    ASSERT_TRUE(behavior.IsAmoebaLooking());
    behavior.currentRemain = 30;
    // Until the eyepieces stand at the eyes and the lamp is fully lit.
    ASSERT_TRUE(RunUntil(
        [&] {
            return microscope.targetEyeSeparation < 0 &&
                   MicroscopeItem::ColorsClose(microscope.powerLight->color, microscope.powerOnColor);
        },
        120));
    // The camera close over the amoeba's head.
    const Vector3 head = amoeba.amoebaController()->head->transform().position();
    camera->transform().setPosition(Vector3(head.x, head.y, -10));
    camera->orthographicSize = 8;
    auto frame = CaptureView("microscope_look.png");
    ASSERT_NE(frame, nullptr);
    const auto at = [&](Vector3 world) {
        const Vector3 p = camera->WorldToScreenPoint(world);
        return frame->GetPixel(int(p.x), int(p.y));
    };
    const auto near = [](engine::Color a, engine::Color b) {
        return std::abs(a.r - b.r) < 0.1f && std::abs(a.g - b.g) < 0.1f && std::abs(a.b - b.b) < 0.1f;
    };
    // The lamp is lit yellow.
    EXPECT_TRUE(near(at(microscope.powerLight->transform().position()), engine::Color(1, 0.92f, 0.02f, 1)));
    // Each eyepiece is drawn over one of the amoeba's eyes, in front of it.
    for (EyeScript* eye : {amoeba.amoebaEyes.front().get(), amoeba.amoebaEyes.back().get()}) {
        const Vector3 e = eye->transform().position();
        float nearest = 1e9f;
        for (engine::SpriteRenderer* piece : {microscope.leftEye.get(), microscope.rightEye.get()}) {
            const Vector3 p = piece->transform().position();
            nearest = std::min(nearest, glm::length(Vector2(p.x - e.x, p.y - e.y)));
            EXPECT_LT(p.z, e.z);
        }
        EXPECT_LT(nearest, 1.0f);
    }
    // The eyepieces' dark barrels stand out from the amoeba's body.
    for (engine::SpriteRenderer* piece : {microscope.leftEye.get(), microscope.rightEye.get()}) {
        const engine::Color c = at(piece->transform().position());
        EXPECT_LT(std::max({c.r, c.g, c.b}), 0.35f);
    }
}

}  // namespace
