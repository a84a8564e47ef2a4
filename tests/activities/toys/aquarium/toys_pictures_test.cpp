// Pictures of the boombox, the bobble head and the bubble blower in play, drawn headless and
// checked by their facts: an amoeba dancing by the boombox with its lights lit, the figure's limbs
// flung out by a tap with an amoeba on each side, and an amoeba among the bubbles.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "activities/toys/aquarium/bobblehead/bobble_head_behavior.h"
#include "activities/toys/aquarium/boombox/dance_behavior.h"
#include "activities/toys/aquarium/bubbleblower/bubble_blower_behavior.h"
#include "bobble_head_fixture.h"
#include "boombox_fixture.h"
#include "bubble_blower_fixture.h"
#include "engine/core/files.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/render_module.h"
#include "engine/render/texture_2d.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_sphere.h"

namespace {

using engine::Color;
using engine::Vector3;

// The frame drawn now, kept in ZINDELO_TEST_PICTURES when asked for.
template <class Test>
std::shared_ptr<engine::Texture2D> Picture(Test& test, const std::string& name) {
    auto& render = test.Game().engine().template RequireModule<engine::RenderModule>();
    test.Game().Step();
    auto frame = render.CaptureFrame(engine::TextureFormat::RGBA32);
    if (const char* folder = std::getenv("ZINDELO_TEST_PICTURES"); folder && frame)
        engine::Files::WriteAllBytes(std::string(folder) + "/" + name + ".png", frame->EncodeToPNG());
    return frame;
}

Color At(const engine::Camera& camera, const engine::Texture2D& frame, Vector3 world) {
    const Vector3 p = camera.WorldToScreenPoint(world);
    return frame.GetPixel(int(p.x), int(p.y));
}

bool Near(Color a, Color b, float tolerance) {
    return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance &&
           std::abs(a.b - b.b) < tolerance;
}

class BoomboxPictures : public boombox_test::BoomboxTest {
public:
    auto& Game() { return game; }
};

TEST_F(BoomboxPictures, AnAmoebaDancesByTheBoomboxWithItsLightsLit) {
    // A steady level of 0.3: scaled 1.5, shown as 1.15, every light lit.
    BoomboxItem& boombox = MakeBoombox({0, 10, 0}, [](BoomboxItem& b) {
        b.musicInfo.assign(1, BoomboxItem::MusicInfo{Steady(0.3f), 0, {0.19f, 0.2f}});
        b.rb.get()->setBodyType(engine::RigidbodyType2D::Kinematic);
    });
    AmoebaMaker& amoeba = MakeAmoebaAt({0, -15, 0}, 3);
    amoeba.cannotGrow = true;
    boombox.StartMusic(true, true);
    game.Step(60);
    auto* dance = Manager(amoeba).GetActiveBehavior<DanceBehavior>();
    ASSERT_NE(dance, nullptr);
    EXPECT_EQ(dance->currentState, DanceBehavior::DanceState::Dance);
    auto frame = Picture(*this, "boombox_dance");
    ASSERT_NE(frame, nullptr);
    for (auto* column : {&boombox.leftLights, &boombox.rightLights})
        for (const auto& light : *column) {
            const Color shown = At(*camera, *frame, light.get()->transform().position());
            EXPECT_TRUE(Near(shown, Color(1, 1, 0, 1), 0.1f)) << shown.r << " " << shown.g << " " << shown.b;
        }
    // The amoeba below it, not the boombox's case, at its head.
    const Vector3 head = amoeba.amoebaController()->head.get()->transform().position();
    EXPECT_FALSE(Near(At(*camera, *frame, head), Color(0.2f, 0.2f, 0.25f, 1), 0.05f));
}

class BobblePictures : public bobble_test::BobbleHeadTest {
public:
    auto& Game() { return game; }
};

TEST_F(BobblePictures, ATapFlingsTheLimbsWithAnAmoebaOnEachSide) {
    BobbleHeadItem& figure = MakeFigure({0, 5, 0});
    AmoebaMaker& left = MakeAmoebaAt({-35, 5, 0});
    AmoebaMaker& right = MakeAmoebaAt({35, 5, 0});
    left.cannotGrow = right.cannotGrow = true;
    figure.ActivateWithClosestAmoeba(true);
    game.Step(2);
    figure.ActivateWithClosestAmoeba(true);
    game.Step(2);
    EXPECT_EQ(figure.AmoebaPositionNumber(left), 0);
    EXPECT_EQ(figure.AmoebaPositionNumber(right), 1);
    // A tap on the body: one push of level 1 flings the limbs.
    engine::Rigidbody2D* limbs[] = {figure.leftArm.get(), figure.rightArm.get(), figure.leftLeg.get(),
                                    figure.rightLeg.get()};
    float before[4], swing = 0;
    for (int i = 0; i < 4; ++i) before[i] = limbs[i]->rotation();
    TouchHandler::TouchInfo tap = Touch(figure, 0, figure.gameObject().GetComponent<engine::BoxCollider2D>());
    figure.HandleTouchDown(tap);
    for (int f = 0; f < 10; ++f) {
        game.Step();
        for (int i = 0; i < 4; ++i) swing = std::max(swing, std::abs(limbs[i]->rotation() - before[i]));
    }
    EXPECT_GT(swing, 4.0f);
    auto frame = Picture(*this, "bobblehead_flung");
    ASSERT_NE(frame, nullptr);
    // The stand-in parts: skin-coloured head and arms, blue body and legs.
    const Color skin(0.95f, 0.78f, 0.62f, 1), cloth(0.2f, 0.4f, 0.8f, 1);
    EXPECT_TRUE(Near(At(*camera, *frame, figure.head.get()->transform().position()), skin, 0.08f));
    EXPECT_TRUE(Near(At(*camera, *frame, figure.leftArm.get()->transform().position()), skin, 0.08f));
    EXPECT_TRUE(Near(At(*camera, *frame, figure.leftLeg.get()->transform().position()), cloth, 0.08f));
    EXPECT_TRUE(Near(At(*camera, *frame, figure.transform().position()), cloth, 0.08f));
}

class BlowerPictures : public blower_test::BubbleBlowerTest {
public:
    auto& Game() { return game; }
};

TEST_F(BlowerPictures, AnAmoebaChasesAmongTheBubbles) {
    BubbleBlowerItem& blower = MakeBlower({0, -20, 0});
    AmoebaMaker& amoeba = MakeAmoebaAt({-20, 10, 0}, 3);
    amoeba.cannotGrow = true;
    TouchHandler::TouchInfo tap(0, Screen(blower.transform().position()), engine::TouchPhase::Began,
                                &blower.gameObject(), TouchHandler::TouchType::PlaygroundItem, nullptr);
    blower.HandleSingleTap(tap);
    game.Step(60 * 3);
    auto* chase = Manager(amoeba).GetActiveBehavior<BubbleBlowerBehavior>();
    ASSERT_NE(chase, nullptr);
    ASSERT_GE(Count(blower), 3);
    EXPECT_TRUE(blower.HasClosestBubble(amoeba));
    auto frame = Picture(*this, "bubbles_chased");
    ASSERT_NE(frame, nullptr);
    // The bubbles are drawn in their pale blue where they float, see-through over the ground.
    int shown = 0;
    for (const engine::Particle& p : blower.particleSystem.get()->particles()) {
        const Color c = At(*camera, *frame, p.position);
        shown += c.b > c.r + 0.15f && c.g > 0.6f && c.r + c.g + c.b > 1.8f;
    }
    EXPECT_GE(shown, 2);
    // The fish, orange, at the blower.
    EXPECT_TRUE(
        Near(At(*camera, *frame, blower.fishTransform.get()->position()), Color(1, 0.55f, 0.2f, 1), 0.1f));
}

}  // namespace
