#pragma once
// The main camera and the view sizes the screens lay themselves out by: the camera manager's
// cached values, or the live ones while no camera manager has run.

namespace engine {
class Camera;
}

struct ScreenView {
    static engine::Camera* MainCamera();
    // The screen height in pixels.
    static float ScreenHeight();
    // The main camera's view in pixels (the screen when there is no camera).
    static float ViewWidth();
    static float ViewHeight();
};
