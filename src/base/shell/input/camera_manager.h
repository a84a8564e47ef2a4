#pragma once
// The one place that keeps the main camera and the pixel sizes of the screen and of the main
// viewport. Layouts read these cached sizes instead of the live ones, so every component sees the
// same numbers within a frame, and the numbers hold still for two frames after the app comes back
// to the foreground. It also keeps cameras that share the main camera's viewport rectangle.
// The state is process-wide; the component in each scene that needs it refreshes it.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/rect.h"

class CameraManager : public engine::Component {
public:
    static engine::Camera* main() { return main_.get(); }
    static int mainPixelWidth() { return mainPixelWidth_; }
    static int mainPixelHeight() { return mainPixelHeight_; }
    static int screenWidth() { return screenWidth_; }
    static int screenHeight() { return screenHeight_; }

    static void AddCamera(engine::Camera& camera);
    static void RemoveCamera(engine::Camera& camera);
    static void SetAllCamerasRect(const engine::Rect& rect);
    static size_t cameraCount();
    // Forgets the camera, the listed cameras and the cached sizes, as in a fresh process (tests).
    static void Reset();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool focused) override;

private:
    static void UpdateDimensions();

    static inline engine::Ref<engine::Camera> main_;
    static inline std::vector<engine::Ref<engine::Camera>> cameras_;
    static inline int mainPixelWidth_ = 0;
    static inline int mainPixelHeight_ = 0;
    static inline int screenWidth_ = 0;
    static inline int screenHeight_ = 0;
    static inline int receivedFocusFrames_ = 0;
};
