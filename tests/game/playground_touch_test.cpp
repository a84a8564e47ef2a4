// Touch in the real playground, after the first pond: a finger on the ball drags it and it stays
// where it is let go; a finger on an amoeba pets it; the finger taken by either does not pan the
// view.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "base/shell/input/touch_handler.h"
#include "base/shell/screens/screen_manager.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "game_run/game_run.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/ball_items.h"

namespace {

using game_run::GameRun;
using game_run::InPlay;
using game_run::PlaygroundInFront;
using game_run::ScreenInFront;

const auto At = game_run::ScriptPoint;

class PlaygroundTouch : public ::testing::Test {
protected:
    void SetUp() override {
        run.Start();
        ASSERT_TRUE(run.PlayFirstPond());
        ball = engine::GameObject::FindObjectOfType<BallItem>();
        ASSERT_NE(ball, nullptr) << "the first enclosure has its ball";
    }
    GameRun run;
    BallItem* ball = nullptr;
};

TEST_F(PlaygroundTouch, ADraggedBallFollowsTheFingerAndStaysWhereItIsLetGo) {
    const engine::Vector3 start = ball->transform().position();
    // Toward the middle of the enclosure, wherever the ball rolled to.
    const engine::Vector3 target(start.x * 0.3f + 10.0f, start.y * 0.3f - 10.0f, start.z);
    const engine::Vector3 camera = engine::Camera::main()->transform().position();
    // Down on the ball, a slow drag in ten steps, then held still before lifting: no throw.
    std::string script = "down 0 " + At(start) + "\nwait 5\n";
    for (int i = 1; i <= 10; ++i)
        script += "move 0 " + At(start + (target - start) * (float(i) / 10.0f)) + "\nwait 3\n";
    script += "move 0 " + At(target) + "\nwait 30\nup 0\n";
    ASSERT_TRUE(run.Play(script));
    const engine::Vector3 end = ball->transform().position();
    EXPECT_NEAR(end.x, target.x, 3.0f);
    EXPECT_NEAR(end.y, target.y, 3.0f);
    // Let go, it stays in play inside the walls (an amoeba may chase it: the ball was touched).
    run.Frames(120);
    EXPECT_TRUE(ball->gameObject().activeInHierarchy());
    EXPECT_LT(std::abs(ball->transform().position().x), 120.0f);
    EXPECT_LT(std::abs(ball->transform().position().y), 90.0f);
    EXPECT_EQ(engine::Camera::main()->transform().position(), camera);
}

TEST_F(PlaygroundTouch, AFingerOnAnAmoebaPetsIt) {
    AmoebaMaker* amoeba = PlaygroundInFront()->LiveAmoebas().at(0);
    AmoebaSphere* head = amoeba->amoebaController()->head.get();
    ASSERT_NE(head, nullptr);
    ASSERT_TRUE(run.Play("down 1 " + At(head->transform().position()) + "\n"));
    run.Frames(20);
    EXPECT_TRUE(head->IsLocalMovementRunning(AmoebaSphere::LocalMovement::Pet));
    EXPECT_TRUE(amoeba->amoebaController()->paused);
    ASSERT_TRUE(run.Play("up 1\n"));
    EXPECT_FALSE(amoeba->GetComponent<TouchHandler>()->HasTouches());
    // It holds a little longer, then ends by itself.
    run.Frames(150);
    EXPECT_FALSE(head->IsLocalMovementRunning(AmoebaSphere::LocalMovement::Pet));
}

}  // namespace
