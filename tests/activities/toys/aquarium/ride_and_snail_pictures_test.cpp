// Pictures of the snail and the spinning ride in play, drawn headless and checked by their facts:
// an amoeba bobbing its head at a snail that looks back, and two amoebas in the turning ride with
// its rim lights lit.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "activities/toys/aquarium/snail/snail_behavior.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/files.h"
#include "engine/render/render_module.h"
#include "engine/render/texture_2d.h"
#include "ride_fixture.h"
#include "snail_fixture.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_sphere.h"

namespace {

using engine::Vector3;

// Adds picture taking to whichever fixture is passed as Base. Base depends on the template
// argument, so its members are reached through this->; without it the names would not be found.
template <class Base>
class Pictures : public Base {
protected:
    // Runs one more frame before capturing, so the picture is one frame later than the state the
    // caller last checked. The result may be null, and callers must test it.
    std::shared_ptr<engine::Texture2D> Picture(const std::string& name) {
        auto& render = this->game.engine().template RequireModule<engine::RenderModule>();
        this->game.Step();
        auto frame = render.CaptureFrame(engine::TextureFormat::RGBA32);
        // The PNG is written only when the environment variable names a folder, so an ordinary run
        // leaves no files behind.
        if (const char* folder = std::getenv("ZINDELO_TEST_PICTURES"); folder && frame)
            engine::Files::WriteAllBytes(std::string(folder) + "/" + name + ".png", frame->EncodeToPNG());
        return frame;
    }
    // Projects with the camera and positions of this moment, so no frame should run between taking
    // the picture and reading it. The point must lie inside the picture.
    engine::Color At(const engine::Texture2D& frame, Vector3 world) const {
        const Vector3 p = this->camera->WorldToScreenPoint(world);
        return frame.GetPixel(int(p.x), int(p.y));
    }
    // Tests the condition before each frame, so one that already holds costs no frames, and once
    // more after the last. A limit of 15 seconds allows 900 frames.
    template <class F>
    bool Until(F done, double seconds) {
        for (int frame = 0; frame < int(seconds * 60); ++frame) {
            if (done()) return true;
            this->game.Step();
        }
        return done();
    }
    // Every colour channel must be within the tolerance; alpha is not compared.
    static bool Near(engine::Color a, engine::Color b, float tolerance) {
        return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance &&
               std::abs(a.b - b.b) < tolerance;
    }
};

class SnailPictures : public Pictures<snail_test::SnailTest> {};
class RidePictures : public Pictures<ride_test::RideTest> {};

TEST_F(SnailPictures, AnAmoebaBobsAtASnailThatLooksBack) {
    SnailItem& snail = MakeSnail(SnailItems::SnailTemplate, {12, 0, 0});
    // The snail stays where it was put, so the amoeba has a fixed goal and the picture a known
    // layout.
    snail.pauseLocomotion = true;
    AmoebaMaker& amoeba = MakeAmoebaAt({-6, -8, 0}, 3);
    amoeba.cannotGrow = true;
    ASSERT_TRUE(snail.ActivateBehavior(amoeba, true));
    game.Step(2);
    auto& play = Get<SnailBehavior>(amoeba);
    ASSERT_TRUE(play.IsRunning());
    play.drawUnit = [] { return 0.4f; };  // a close-up play: bobbing
    // Waits for any state after the approach, not for bobbing itself, so a wrong choice fails on
    // the next line and shows which state came instead.
    ASSERT_TRUE(Until([&] { return play.currentState != SnailBehavior::SnailState::MoveToSnail; }, 15));
    ASSERT_EQ(play.currentState, SnailBehavior::SnailState::BobAtSnail);
    game.Advance(1.5);
    // Checked again after 1.5 seconds, because the bobbing could have ended before the picture is
    // taken.
    ASSERT_EQ(play.currentState, SnailBehavior::SnailState::BobAtSnail);
    auto frame = Picture("snail_bob");
    ASSERT_NE(frame, nullptr);

    // The snail looks at the amoeba's head: its head points there.
    engine::GameObject& head = amoeba.amoebaController()->head.get()->gameObject();
    EXPECT_EQ(snail.lookAtObject.get(), &head);
    Vector3 toAmoeba = head.transform().position() - snail.GetHead()->position();
    toAmoeba.z = 0;
    const Vector3 forward = snail.HeadForwardDirection();
    // Both vectors have length 1, so a dot product above 0.5 means the head points within 60
    // degrees of the amoeba.
    EXPECT_GT(glm::dot(glm::normalize(glm::vec2(forward)), glm::normalize(glm::vec2(toAmoeba))), 0.5f);
    // Its shell and the amoeba's body are drawn where they stand, over the empty floor.
    const engine::Color floor = At(*frame, Vector3(-40, 40, 0));
    EXPECT_FALSE(Near(At(*frame, snail.shell.get()->position()), floor, 0.1f));
    EXPECT_FALSE(Near(At(*frame, amoeba.GetAmoebaBounds().center), floor, 0.1f));
}

TEST_F(RidePictures, TwoAmoebasRideTheTurningRideWithItsLightsLit) {
    SpinningRideItem& ride = MakeRide({0, 0, 0}, [](SpinningRideItem& r) {
        // Gives the ride twelve seconds of silence, 264600 samples at 22050 a second. It is set
        // through the prepare callback, so it is in place before the ride is switched on.
        r.gameObject().GetComponent<engine::AudioSource>()->setClip(
            engine::AudioClip::FromSamples("tune", std::vector<float>(size_t(12 * 22050), 0.0f), 1, 22050));
    });
    AmoebaMaker& a = MakeAmoebaAt({-45, 0, 0}, 2);
    AmoebaMaker& b = MakeAmoebaAt({45, 0, 0}, 2);
    a.cannotGrow = b.cannotGrow = true;
    ASSERT_TRUE(Manager(a).ReplaceActiveBehaviors<SpinningRideBehavior>(true, &ride, true));
    ASSERT_TRUE(Manager(b).ReplaceActiveBehaviors<SpinningRideBehavior>(true, &ride, true));
    ASSERT_TRUE(Until([&] { return ride.IsTurning(); }, 30));
    game.Advance(3.0);
    // A moment with a light at its brightest.
    const SpinningRideItem::Light* lit = nullptr;
    ASSERT_TRUE(Until(
        [&] {
            // Asks for more than 0.15 left because Picture runs another frame: about 0.017 goes
            // by, and the light is still lit when captured. If several qualify, the last one is
            // kept.
            for (const auto& light : ride.lights)
                if (light.litRemain > 0.15f) lit = &light;
            return lit != nullptr;
        },
        2));
    auto frame = Picture("ride_two");
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(ride.IsTurning());
    for (AmoebaMaker* rider : {&a, &b}) {
        SpinningRideItem::RidingAmoeba* seat = ride.SeatOf(rider);
        ASSERT_NE(seat, nullptr);
        const Vector3 c = seat->seatMarker.get()->transform().position();
        const Vector3 h = rider->amoebaController()->head.get()->transform().position();
        // Measured in the plane only, so a difference in depth between head and seat doesn't
        // count.
        EXPECT_LT(glm::length(glm::vec2(h - c)), 8.0f) << "the rider sits in its seat";
    }
    // The light turns with the ride, but no frame has run since the capture, so its present
    // position still matches the picture.
    EXPECT_TRUE(Near(At(*frame, lit->renderer.get()->transform().position()),
                     engine::Color(1, 0.922f, 0.016f, 1), 0.25f));
}

}  // namespace
