/*
 * Update smooths the frame time, and LateUpdate draws it as text unless time is stopped.
 */
#include "base/ui/effects/fps_display.h"

#include <cmath>
#include <cstdio>

#include "base/shell/input/camera_manager.h"
#include "engine/core/time.h"
#include "engine/ui/ui_overlay.h"

void FPSDisplay::Update() {
    // Moves a tenth of the way to the newest frame time. Starting from 0, a first 20 ms frame
    // reads as 2 ms, so early rates look high.
    deltaTime += (engine::Time::deltaTime() - deltaTime) * 0.1f;
}

int FPSDisplay::FontSize() const {
    // Multiplying first matters in integer arithmetic: 1080 gives 21, while 2 / 100 would be 0.
    return CameraManager::screenHeight() * 2 / 100;
}

std::string FPSDisplay::Label() const {
    char buffer[64];
    double fps = deltaTime > 0.0f ? std::round(1.0 / double(deltaTime)) : 0.0;
    std::snprintf(buffer, sizeof buffer, "%.1f ms (%.0f fps)", double(deltaTime) * 1000.0, fps);
    return buffer;
}

void FPSDisplay::LateUpdate() {
    // The overlay is this engine's immediate-mode drawing pass.
    if (engine::Time::timeScale() <= 0.0f) return;
    engine::ui::UiOverlay::Text({0.0f, float(CameraManager::screenHeight())}, Label(), textColor, FontSize());
}
