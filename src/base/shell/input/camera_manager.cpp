/*
 * Refreshes static copies of the main camera's viewport size and of the screen size on each
 * Update, unless the countdown started by regained focus is still running. The main camera is
 * looked up only in Awake, so a camera that becomes main later is not noticed until a component of
 * this type awakes again.
 */
#include "base/shell/input/camera_manager.h"

#include <algorithm>

#include "engine/input/screen.h"
#include "engine/render/camera.h"

void CameraManager::Awake() {
    main_ = engine::Ref<engine::Camera>(engine::Camera::main());
    UpdateDimensions();
}

void CameraManager::Start() {
    UpdateDimensions();
}

// Focus sets the count to 2, so two calls only count down and the third measures again. Awake and
// Start measure regardless of the count.
void CameraManager::Update() {
    if (receivedFocusFrames_ <= 0)
        UpdateDimensions();
    else
        --receivedFocusFrames_;
}

void CameraManager::OnApplicationFocus(bool focused) {
    if (focused) receivedFocusFrames_ = 2;
}

void CameraManager::UpdateDimensions() {
    // Without a main camera the viewport keeps its last size; the screen is still read.
    if (const engine::Camera* camera = main_.get()) {
        mainPixelWidth_ = camera->pixelWidth();
        mainPixelHeight_ = camera->pixelHeight();
    }
    screenWidth_ = engine::Screen::width();
    screenHeight_ = engine::Screen::height();
}

void CameraManager::AddCamera(engine::Camera& camera) {
    // Emptied references are dropped here; cameraCount only skips them. A camera already listed
    // returns early and keeps its own rectangle.
    std::erase_if(cameras_, [](const engine::Ref<engine::Camera>& c) { return !c; });
    const engine::Ref<engine::Camera> ref(camera);
    if (std::find(cameras_.begin(), cameras_.end(), ref) != cameras_.end()) return;
    cameras_.push_back(ref);
    if (const engine::Camera* m = main_.get()) camera.rect = m->rect;
}

void CameraManager::RemoveCamera(engine::Camera& camera) {
    std::erase(cameras_, engine::Ref<engine::Camera>(camera));
}

void CameraManager::SetAllCamerasRect(const engine::Rect& rect) {
    if (engine::Camera* m = main_.get()) m->rect = rect;
    for (const auto& c : cameras_)
        if (engine::Camera* camera = c.get()) camera->rect = rect;
}

size_t CameraManager::cameraCount() {
    return size_t(std::count_if(cameras_.begin(), cameras_.end(),
                                [](const engine::Ref<engine::Camera>& c) { return bool(c); }));
}

void CameraManager::Reset() {
    main_.reset();
    cameras_.clear();
    mainPixelWidth_ = mainPixelHeight_ = screenWidth_ = screenHeight_ = 0;
    receivedFocusFrames_ = 0;
}
