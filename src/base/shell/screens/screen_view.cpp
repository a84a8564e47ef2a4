/*
 * Each size is looked up afresh on every call, falling back from the camera manager's cached
 * number to a live one, with no state kept here.
 */
#include "base/shell/screens/screen_view.h"

#include "base/shell/input/camera_manager.h"
#include "engine/input/screen.h"
#include "engine/render/camera.h"

engine::Camera* ScreenView::MainCamera() {
    if (engine::Camera* camera = CameraManager::main()) return camera;
    return engine::Camera::main();
}

float ScreenView::ScreenHeight() {
    // Zero or less counts as not cached; no camera is asked, so this may differ from ViewHeight.
    return float(CameraManager::screenHeight() > 0 ? CameraManager::screenHeight()
                                                   : engine::Screen::height());
}

float ScreenView::ViewWidth() {
    // A cached width without a main camera is ignored; a main camera with cached width 0 is asked
    // for its live pixelWidth below.
    if (CameraManager::main() && CameraManager::mainPixelWidth() > 0)
        return float(CameraManager::mainPixelWidth());
    engine::Camera* camera = MainCamera();
    return float(camera ? camera->pixelWidth() : engine::Screen::width());
}

float ScreenView::ViewHeight() {
    if (CameraManager::main() && CameraManager::mainPixelHeight() > 0)
        return float(CameraManager::mainPixelHeight());
    engine::Camera* camera = MainCamera();
    return float(camera ? camera->pixelHeight() : engine::Screen::height());
}
