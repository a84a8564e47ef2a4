// The pachinko board in play, drawn headless and checked by its facts: an amoeba waiting below
// the board while the ball falls among the pins.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "activities/toys/activity/pachinko/pachinko_behavior.h"
#include "engine/core/files.h"
#include "engine/render/render_module.h"
#include "engine/render/texture_2d.h"
#include "pachinko_fixture.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_sphere.h"

namespace {

using engine::Vector3;

class PachinkoPictures : public pachinko_test::PachinkoTest {
protected:
    std::shared_ptr<engine::Texture2D> Picture(const std::string& name) {
        auto& render = game.engine().RequireModule<engine::RenderModule>();
        game.Step();
        auto frame = render.CaptureFrame(engine::TextureFormat::RGBA32);
        if (const char* folder = std::getenv("ZINDELO_TEST_PICTURES"); folder && frame)
            engine::Files::WriteAllBytes(std::string(folder) + "/" + name + ".png", frame->EncodeToPNG());
        return frame;
    }
    engine::Color At(const engine::Texture2D& frame, Vector3 world) const {
        const Vector3 p = camera->WorldToScreenPoint(world);
        return frame.GetPixel(int(p.x), int(p.y));
    }
};

TEST_F(PachinkoPictures, AnAmoebaWaitsBelowTheBoardWhileTheBallFallsAmongThePins) {
    board->transform().setPosition({0, 20, 0});
    board->rb.get()->setPosition({0, 20});
    AmoebaMaker& amoeba = MakeAmoebaAt({0, -20, 0}, 3);
    amoeba.cannotGrow = true;
    auto& behavior = Get<PachinkoBehavior>(amoeba);
    ASSERT_TRUE(board->ActivateBehavior(amoeba, true));
    bool arrived = false;
    for (int frame = 0; frame < 60 * 15 && !arrived; ++frame) {
        game.Step();
        arrived = behavior.IsRunning() && behavior.currentState != PachinkoBehavior::State::Approach;
    }
    ASSERT_TRUE(arrived);
    // The ball from the top, a moment into its fall.
    board->RestartBall();
    game.Step(20);
    const Vector3 local = BallLocal();
    ASSERT_TRUE(board->IsBallShown());
    ASSERT_TRUE(ball->BallIsInside());
    EXPECT_LT(local.y, 9.0f);
    EXPECT_GT(local.y, -8.0f) << "among the pins";
    auto frame = Picture("pachinko_played");
    ASSERT_NE(frame, nullptr);
    // The ball's light grey over the board's dark blue.
    const engine::Color ballShown = At(*frame, ball->rb.get()->transform().position());
    EXPECT_GT(ballShown.r, 0.8f);
    EXPECT_GT(ballShown.b, 0.8f);
    const engine::Color field = At(*frame, board->transform().TransformPoint({-5.1f, -8.5f, 0}));
    EXPECT_LT(field.r, 0.3f);
    EXPECT_GT(field.b, field.r + 0.1f);
    // The amoeba's head below the board's bottom edge.
    EXPECT_LT(amoeba.amoebaController()->head.get()->transform().position().y, board->GetBottomLeft().y);
}

}  // namespace
