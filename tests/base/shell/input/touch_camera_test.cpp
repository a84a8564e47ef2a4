/*
 * Checks how TouchCamera turns fingers, mouse and wheel into panning, zooming and twisting of an
 * orthographic camera, and how it keeps the camera within limits. MakeCamera puts the component on
 * the main camera, and the tests then script input and read the camera back after a step. Gestures
 * work on the difference between frames, so a press needs its own step before the first move
 * counts. Several expected numbers depend on the limits at size 45, where the camera centre may
 * reach 65 units sideways and 50 up or down.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "base/shell/input/touch_camera.h"
#include "touch_scene.h"

namespace {

class TouchCameraTest : public touch_test::TouchScene {
protected:
    TouchCamera& MakeCamera(float size = 45) {
        // The size is set before the component is added, so it is the starting size that
        // ResetPosition later returns to.
        camera->orthographicSize = size;
        auto& touchCamera = camera->gameObject().AddComponent<TouchCamera>();
        game.Step();
        return touchCamera;
    }
    engine::Vector3 Position() const { return camera->transform().position(); }
};

TEST_F(TouchCameraTest, OneFingerDragMovesByPixelsTimesSizeOverHeight) {
    MakeCamera(45);
    script().TouchDown(0, {500, 500});
    game.Step();
    EXPECT_FLOAT_EQ(Position().x, 0.0f) << "the first frame only remembers";
    script().TouchMove(0, {600, 500});
    game.Step();
    // The view is 2 * 45 = 90 units high on 1000 pixels, so 100 pixels are 9 units. The camera
    // goes against the finger, which keeps the scene under it.
    EXPECT_NEAR(Position().x, -9.0f, 1e-4f);
    EXPECT_NEAR(Position().y, 0.0f, 1e-4f);
}

struct PinchCase {
    float startSize;
    float expectedSize;
};

class PinchTest : public TouchCameraTest, public ::testing::WithParamInterface<PinchCase> {};

TEST_P(PinchTest, HalvingTheFingerDistanceDoublesTheSizeUpToTheMaximum) {
    MakeCamera(GetParam().startSize);
    script().TouchDown(0, {300, 500}).TouchDown(1, {700, 500});
    game.Step();
    script().TouchMove(0, {400, 500}).TouchMove(1, {600, 500});
    game.Step();
    // The distance shrinks from 400 to 200 pixels, a factor of 2: 40 becomes 80 and 45 becomes 90,
    // while 60 would become 120 and stops at the maximum of 90.
    EXPECT_NEAR(camera->orthographicSize, GetParam().expectedSize, 1e-3f);
    EXPECT_NEAR(Position().x, 0.0f, 1e-3f) << "the point between the fingers stays under them";
}

INSTANTIATE_TEST_SUITE_P(Pinch, PinchTest,
                         ::testing::Values(PinchCase{40, 80}, PinchCase{45, 90}, PinchCase{60, 90}),
                         [](const ::testing::TestParamInfo<PinchCase>& pinch) {
                             // Test names may hold only letters, digits and underscores, so the
                             // size is cast to int to avoid a decimal point.
                             return "FromSize" + std::to_string(int(pinch.param.startSize));
                         });

TEST_F(TouchCameraTest, TwoFingersAtOnePointLeaveTheCameraPut) {
    MakeCamera(45);
    script().TouchDown(0, {500, 500}).TouchDown(1, {500, 500});
    game.Step();
    script().TouchMove(0, {500, 500}).TouchMove(1, {500, 500});
    game.Step();
    script().TouchMove(0, {400, 500}).TouchMove(1, {600, 500});
    game.Step();
    // The fingers go from 0 to 200 pixels apart, and a ratio with a zero distance would give
    // infinity or NaN. The zoom waits for a frame that starts with the fingers apart.
    EXPECT_FLOAT_EQ(camera->orthographicSize, 45.0f);
    EXPECT_FALSE(std::isnan(Position().x));
    EXPECT_FLOAT_EQ(Position().x, 0.0f);
    script().TouchMove(0, {300, 500}).TouchMove(1, {700, 500});
    game.Step();
    // Going from 200 to 400 pixels would halve 45 to 22.5, but zooming in stops at 35.
    EXPECT_NEAR(camera->orthographicSize, 35.0f, 1e-3f) << "zooms once the fingers have parted";
}

TEST_F(TouchCameraTest, OneScrollNotchZoomsByFive) {
    SetMobile(false);
    MakeCamera(45);
    script().Scroll({0, 1});
    game.Step();
    EXPECT_FLOAT_EQ(camera->orthographicSize, 40.0f);
    // Negative scrolling zooms out, and notches add up within a frame: 40 + 2 * 5 = 50.
    script().Scroll({0, -2});
    game.Step();
    EXPECT_FLOAT_EQ(camera->orthographicSize, 50.0f);
}

TEST_F(TouchCameraTest, RightButtonTwistsAboutTheScreenCentreUnlessAVisibleAreaIsSet) {
    SetMobile(false);
    auto& touchCamera = MakeCamera(45);
    script().MouseDown(1, {800, 500});
    game.Step();
    script().MouseMove({500, 800});  // a quarter turn around the centre
    game.Step();
    const float twisted = camera->transform().localEulerAngles().z;
    // Euler angles may report a turn the other way as 270, so the smaller of the angle and its
    // complement to 360 is compared.
    EXPECT_NEAR(std::min(twisted, 360.0f - twisted), 90.0f, 1e-2f);
    EXPECT_FLOAT_EQ(Position().x, 0.0f) << "twisting does not drag";
    script().MouseUp(1, {500, 800});
    game.Step();

    // The reset has to undo the quarter turn from above, as the last check expects an angle of 0
    // after the same mouse movement.
    touchCamera.ResetPosition();
    touchCamera.minVisibleX = -200;
    touchCamera.maxVisibleX = 200;
    touchCamera.minVisibleY = -200;
    touchCamera.maxVisibleY = 200;
    script().MouseDown(1, {800, 500});
    game.Step();
    script().MouseMove({500, 800});
    game.Step();
    EXPECT_NEAR(camera->transform().localEulerAngles().z, 0.0f, 1e-3f);
}

TEST_F(TouchCameraTest, PerspectiveCompanionShowsWhatTheOrthographicCameraShows) {
    // The companion is a child of the main camera and exists before MakeCamera adds the component
    // and runs its first step.
    auto& companion =
        engine::GameObject::Create("perspective", &camera->transform()).AddComponent<engine::Camera>();
    companion.orthographic = false;
    MakeCamera(10);
    // Half the view height over the distance from z = -10 to the plane z = 0 is 10 / 10, so the
    // angle is 2 * 45 = 90 degrees.
    EXPECT_NEAR(companion.fieldOfView, 2.0f * std::atan(10.0f / 10.0f) * 57.29578f, 1e-3f);
}

TEST_F(TouchCameraTest, StolenFingerDoesNotPanUntilLifted) {
    auto& touchCamera = MakeCamera(45);
    script().TouchDown(0, {500, 500});
    game.Step();
    touchCamera.StealTouchID(0);
    script().TouchMove(0, {600, 500});
    game.Step();
    EXPECT_FLOAT_EQ(Position().x, 0.0f);
    // Lifting the finger ends the theft, so the same drag with the same id moves the camera by 9
    // units again.
    script().TouchUp(0);
    game.Step();
    script().TouchDown(0, {500, 500});
    game.Step();
    script().TouchMove(0, {600, 500});
    game.Step();
    EXPECT_NEAR(Position().x, -9.0f, 1e-4f);
}

TEST_F(TouchCameraTest, PositionOutsideTwoEdgesSnapsToTheirCorner) {
    auto& touchCamera = MakeCamera(45);
    touchCamera.CalculateCameraLimits();
    const engine::Vector3 clamped = touchCamera.ClampPosition({100, 80, -10});
    EXPECT_NEAR(clamped.x, 65.0f, 1e-4f);
    EXPECT_NEAR(clamped.y, 50.0f, 1e-4f);
    EXPECT_FLOAT_EQ(clamped.z, -10.0f);
    // The clamp is recorded as result minus request: 65 - 100 = -35.
    EXPECT_NEAR(touchCamera.GetLastCumulativeClamp().x, -35.0f, 1e-4f);
    const engine::Vector3 edge = touchCamera.ClampPosition({10, 80, -10});
    EXPECT_NEAR(edge.x, 10.0f, 1e-4f);
    EXPECT_NEAR(edge.y, 50.0f, 1e-4f);
}

TEST_F(TouchCameraTest, TwistedCameraTwistsItsLimitRectangle) {
    auto& touchCamera = MakeCamera(45);
    const engine::Quaternion turn = engine::QuaternionAngleAxis(30.0f, engine::Vector3(0, 0, 1));
    camera->transform().setLocalRotation(turn);
    touchCamera.CalculateCameraLimits();
    // Turned by 30 degrees, the corner (65, 50) lies at about (31.3, 75.8). Clamping along the
    // world axes would miss it.
    const engine::Vector3 corner = turn * engine::Vector3(65, 50, 0);
    EXPECT_NEAR(touchCamera.limitsTopRight.x, corner.x, 1e-3f);
    EXPECT_NEAR(touchCamera.limitsTopRight.y, corner.y, 1e-3f);
    const engine::Vector3 beyond = turn * engine::Vector3(100, 80, 0);
    const engine::Vector3 clamped = touchCamera.ClampPosition({beyond.x, beyond.y, -10});
    EXPECT_NEAR(clamped.x, corner.x, 1e-3f);
    EXPECT_NEAR(clamped.y, corner.y, 1e-3f);
    const engine::Vector3 above = turn * engine::Vector3(10, 80, 0);
    // A point beyond one edge must drop at right angles onto the turned edge, keeping its 10 units
    // along it.
    const engine::Vector3 onTop = turn * engine::Vector3(10, 50, 0);
    const engine::Vector3 projected = touchCamera.ClampPosition({above.x, above.y, -10});
    EXPECT_NEAR(projected.x, onTop.x, 1e-3f);
    EXPECT_NEAR(projected.y, onTop.y, 1e-3f);
}

TEST_F(TouchCameraTest, VisibleAreaSetsTheMaximumSize) {
    // A 200 x 100 area on a square view: the view fits inside it up to size 50, and the whole area
    // is in view from size 100.
    for (bool fitAll : {false, true}) {
        auto& touchCamera = MakeCamera(45);
        touchCamera.minVisibleX = -100;
        touchCamera.maxVisibleX = 100;
        touchCamera.minVisibleY = -50;
        touchCamera.maxVisibleY = 50;
        touchCamera.fitVisibleLimitsAtMaxOrthoSize = fitAll;
        touchCamera.CalculateCameraLimits();
        EXPECT_NEAR(touchCamera.cameraMaxOrthoSize, fitAll ? 100.0f : 50.0f, 1e-3f);
        // The next round adds a new TouchCamera to the same camera object, so the old one is
        // destroyed and a step is run first.
        engine::Destroy(touchCamera);
        game.Step();
    }
}

TEST_F(TouchCameraTest, ResetPositionReconstrainsForThreeSteps) {
    auto& touchCamera = MakeCamera(45);
    camera->transform().setPosition({30, 20, -10});
    touchCamera.ResetPosition();
    EXPECT_FLOAT_EQ(Position().x, 0.0f);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 45.0f);
    for (int step = 0; step < 3; ++step) {
        // The camera is pushed out again before each step, because the step before has pulled it
        // back to 65.
        camera->transform().setPosition({500, 0, -10});
        game.Step();
        EXPECT_NEAR(Position().x, 65.0f, 1e-4f) << "step " << step;
    }
    camera->transform().setPosition({500, 0, -10});
    game.Step();
    EXPECT_FLOAT_EQ(Position().x, 500.0f) << "no re-constraining after the three steps";
}

TEST_F(TouchCameraTest, BottomLimitWithNegativePaddingIsExact) {
    auto& touchCamera = MakeCamera(45);
    camera->transform().setPosition({0, -50, -10});
    // A negative padding is not used as a distance: with -1 added to the limit, -50 would fail
    // against -51.
    EXPECT_TRUE(touchCamera.IsAtBottomLimit(-1));
    camera->transform().setPosition({0, -49.99f, -10});
    EXPECT_FALSE(touchCamera.IsAtBottomLimit(-1));
    // With 0.1 of padding the limit reaches up to -49.9, so -49.99 counts as being at the bottom.
    EXPECT_TRUE(touchCamera.IsAtBottomLimit(0.1f));
}

}  // namespace
