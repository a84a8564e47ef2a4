// Touch in the real playground, after the first pond: a finger on the ball drags it and it stays
// where it is let go; a finger on an amoeba pets it; the finger taken by either does not pan the
// view. A finger on the empty floor drags the view, two fingers pinch it nearer and the wheel
// zooms it, always inside the enclosure's walls.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "base/shell/input/touch_camera.h"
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

// The view's corners in the world, and the walls' inside as the camera keeps it.
struct ViewArea {
    engine::Vector3 low, high;
};
ViewArea Shown() {
    engine::Camera* camera = engine::Camera::main();
    return {camera->ViewportToWorldPoint({0.0f, 0.0f, 0.0f}),
            camera->ViewportToWorldPoint({1.0f, 1.0f, 0.0f})};
}
void ExpectInsideTheVisibleArea(const TouchCamera& view) {
    const ViewArea shown = Shown();
    const float slack = 0.01f;
    const float width = view.maxVisibleX - view.minVisibleX, height = view.maxVisibleY - view.minVisibleY;
    // A view wider than the area is centred on it; otherwise it shows nothing beyond it.
    if (shown.high.x - shown.low.x <= width) {
        EXPECT_GE(shown.low.x, view.minVisibleX - slack);
        EXPECT_LE(shown.high.x, view.maxVisibleX + slack);
    }
    if (shown.high.y - shown.low.y <= height) {
        EXPECT_GE(shown.low.y, view.minVisibleY - slack);
        EXPECT_LE(shown.high.y, view.maxVisibleY + slack);
    }
}

TEST_F(PlaygroundTouch, OneFingerOnTheFloorDragsTheViewAndTwoFingersPinchIt) {
    AmoebaPlayground* playground = PlaygroundInFront();
    ASSERT_NE(playground, nullptr);
    TouchCamera* view = playground->touchCamera.get();
    ASSERT_NE(view, nullptr);
    engine::Camera* camera = engine::Camera::main();
    ASSERT_EQ(view->cam(), camera);
    ASSERT_TRUE(view->HasVisibleExtents());
    const float start = camera->orthographicSize;

    // Fingers apart from 0.1 to 0.4 of the view's width: the view comes four times nearer, but
    // not nearer than its smallest size, 35.
    ASSERT_TRUE(run.Play("pinch 0.5 0.5 0.1 0.4 12\nwait 5\n"));
    const float pinched = camera->orthographicSize;
    EXPECT_LT(pinched, start * 0.75f) << "the pinch did not zoom the view";
    EXPECT_GE(pinched, 35.0f - 0.01f);
    ExpectInsideTheVisibleArea(*view);

    // Nearer, the walls' inside is larger than the view: one finger on the floor drags it.
    // The floor point is found away from every amoeba and item: the right third, low.
    const engine::Vector3 before = camera->transform().position();
    std::string drag = "down 0 0.8 0.6\nwait 3\n";
    for (int i = 1; i <= 8; ++i)
        drag += "move 0 " + std::to_string(0.8f - 0.05f * float(i)) + " 0.6\nwait 1\n";
    drag += "wait 3\nup 0\nwait 3\n";
    ASSERT_TRUE(run.Play(drag));
    const engine::Vector3 after = camera->transform().position();
    // The finger went left: the view goes right, as far as the walls allow.
    EXPECT_GT(after.x, before.x + 1.0f) << "the drag did not move the view";
    ExpectInsideTheVisibleArea(*view);

    // The wheel turned towards the player zooms out again, at most to the whole enclosure.
    ASSERT_TRUE(run.Play("wheel -2\nwait 3\n"));
    EXPECT_NEAR(camera->orthographicSize, std::min(pinched + 10.0f, view->cameraMaxOrthoSize), 0.01f);
    ASSERT_TRUE(run.Play("wheel -100\nwait 3\n"));
    EXPECT_NEAR(camera->orthographicSize, view->cameraMaxOrthoSize, 0.01f);
    ExpectInsideTheVisibleArea(*view);
}

}  // namespace
