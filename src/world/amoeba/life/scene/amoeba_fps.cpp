/*
 * Measures frame times in real seconds and shows them in two independent ways. One component
 * smooths the frame time and writes it to a UI text on each running frame; the other averages the
 * rate over half-second intervals in Update and draws the last finished result in LateUpdate.
 */
#include "world/amoeba/life/scene/amoeba_fps.h"

#include "base/shell/input/camera_manager.h"
#include "engine/core/number_format.h"
#include "engine/core/time.h"
#include "engine/render/screen_draw.h"
#include "engine/render/text_layout.h"

std::string AmoebaFPS::FrameText(float dt) {
    return engine::StringFormat("{0:0.0} ms ({1:0.} fps)", dt * 1000.0f, 1.0f / dt);
}

void AmoebaFPS::Step(float frameTime, float timeScale) {
    // While the game is paused the text keeps its last reading.
    if (timeScale <= 0) return;
    if (useWeighted)
        deltaTime += (frameTime - deltaTime) * 0.1f;
    else
        deltaTime = frameTime;
    if (engine::ui::Text* text = fpsText.get()) text->setText(FrameText(deltaTime));
}

void AmoebaFPS::Awake() {
    if (!fpsText.get())
        if (auto* text = GetComponent<engine::ui::Text>()) fpsText = *text;
}

void AmoebaFPS::Update() {
    Step(engine::Time::unscaledDeltaTime(), engine::Time::timeScale());
}

std::string AmoebaFPSDisplay::FramesText(float framesPerSecond) {
    return engine::StringFormat("{0:0.} FPS", framesPerSecond);
}

void AmoebaFPSDisplay::Step(float frameTime, float timeScale) {
    timeleft -= frameTime;
    // A frame of zero length adds no rate, which avoids dividing by zero, but is still counted
    // below.
    if (frameTime > 0) accum += timeScale / frameTime;
    ++frames;
    if (timeleft > 0) return;
    lastFPSString = FramesText(accum / static_cast<float>(frames));
    timeleft = updateInterval;
    accum = 0;
    frames = 0;
}

void AmoebaFPSDisplay::PlaceLabel(int screenWidth, int screenHeight) {
    // Whole pixels: a height of 1080 gives 21. Below 50 it gives 0, and LateUpdate then draws
    // nothing.
    const int h = screenHeight / 50;
    rect = engine::Rect(0, static_cast<float>(h), static_cast<float>(screenWidth), static_cast<float>(h));
    fontSize = h;
}

void AmoebaFPSDisplay::Start() {
    // Without this the first frame would already end an interval.
    timeleft = updateInterval;
}

void AmoebaFPSDisplay::Update() {
    Step(engine::Time::unscaledDeltaTime(), engine::Time::timeScale());
}

void AmoebaFPSDisplay::LateUpdate() {
    PlaceLabel(CameraManager::screenWidth(), CameraManager::screenHeight());
    // The string is empty until the first interval has ended.
    if (!font || lastFPSString.empty() || fontSize <= 0) return;
    engine::TextSettings settings;
    settings.font = font;
    settings.fontSize = fontSize;
    settings.alignment = engine::TextAlignment::UpperLeft;
    settings.boxSize = {rect.width, rect.height};
    // Screen pixels run up from the bottom: the label's top edge is one label height below the top.
    const float bottom = static_cast<float>(CameraManager::screenHeight()) - rect.y - rect.height;
    engine::ScreenDraw::Text(engine::LayoutText(lastFPSString, settings), {rect.x, bottom}, textColor);
}
