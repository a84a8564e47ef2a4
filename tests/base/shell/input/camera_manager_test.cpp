/*
 * Checks the screen sizes and the camera list that CameraManager offers through static calls.
 * Sizes are refreshed by a game step, so each test resizes the device, steps and then reads.
 */
#include <gtest/gtest.h>

#include "base/shell/input/camera_manager.h"
#include "touch_scene.h"

namespace {

class CameraManagerTest : public touch_test::TouchScene {
protected:
    void SetUp() override {
        // The base set-up opens the 1000 x 1000 device and makes the main camera, both of which
        // the manager needs in its first step.
        TouchScene::SetUp();
        engine::GameObject::Create("Cameras").AddComponent<CameraManager>();
        game.Step();
    }
};

TEST_F(CameraManagerTest, SizesFollowTheScreenAtTheNextRefresh) {
    EXPECT_EQ(CameraManager::main(), camera);
    EXPECT_EQ(CameraManager::screenWidth(), 1000);
    EXPECT_EQ(CameraManager::mainPixelHeight(), 1000);
    engine::RenderDevice::Resize(1000, 600);
    game.Step();
    EXPECT_EQ(CameraManager::screenHeight(), 600);
}

TEST_F(CameraManagerTest, SizesHoldForTwoFramesAfterRegainingFocus) {
    // The focus loss takes the first step and the gain the second. The old width of 1000 holds in
    // the gain frame and the one after it, and 800 shows in the third.
    script().Focus(false).NextFrame().Focus(true);
    game.Step();
    engine::RenderDevice::Resize(800, 1000);
    game.Step();  // the frame of the focus gain
    EXPECT_EQ(CameraManager::screenWidth(), 1000);
    game.Step();
    EXPECT_EQ(CameraManager::screenWidth(), 1000);
    game.Step();
    EXPECT_EQ(CameraManager::screenWidth(), 800);
}

TEST_F(CameraManagerTest, AddedCameraIsListedOnceAndSharesTheMainViewport) {
    camera->rect = engine::Rect(0, 0.1f, 1, 0.9f);
    auto& extra = engine::GameObject::Create("ui camera").AddComponent<engine::Camera>();
    CameraManager::AddCamera(extra);
    CameraManager::AddCamera(extra);
    // The main camera is not counted here, although SetAllCamerasRect below changes its viewport
    // too.
    EXPECT_EQ(CameraManager::cameraCount(), 1u);
    EXPECT_FLOAT_EQ(extra.rect.y, 0.1f);
    CameraManager::SetAllCamerasRect(engine::Rect(0, 0, 1, 1));
    EXPECT_FLOAT_EQ(extra.rect.height, 1.0f);
    EXPECT_FLOAT_EQ(camera->rect.height, 1.0f);
    CameraManager::RemoveCamera(extra);
    EXPECT_EQ(CameraManager::cameraCount(), 0u);
}

}  // namespace
