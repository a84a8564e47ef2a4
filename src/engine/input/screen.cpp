#include "engine/input/screen.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include <SDL.h>

#include "engine/render/render_device.h"

namespace engine {

namespace {

struct ScreenState {
    int width = 720;
    int height = 1280;
    float dpi = 160.0f;
    std::optional<ScreenOrientation> orientation;
    std::vector<std::pair<int, Screen::ResizeListener>> listeners;
    int nextToken = 1;
};

ScreenState& State() {
    static ScreenState state;
    return state;
}

}  // namespace

int Screen::width() {
    return State().width;
}
int Screen::height() {
    return State().height;
}
float Screen::dpi() {
    return State().dpi;
}

ScreenOrientation Screen::orientation() {
    auto& s = State();
    if (s.orientation) return *s.orientation;
    return s.width > s.height ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
}

void Screen::SetResolution(int width, int height) {
    auto& s = State();
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == s.width && height == s.height) return;
    s.width = width;
    s.height = height;
    // A copy, so a listener may add or remove listeners while it is told.
    auto listeners = s.listeners;
    for (auto& [token, listener] : listeners)
        if (listener) listener(width, height);
}

void Screen::SetDpi(float dpi) {
    State().dpi = std::max(dpi, 0.0f);
}
void Screen::SetOrientation(ScreenOrientation orientation) {
    auto& s = State();
    s.orientation = orientation;
    // A desktop has no turning device: a portrait request stands the window (or the headless
    // surface) on its side, and a landscape one lays it down again.
    const bool portrait =
        orientation == ScreenOrientation::Portrait || orientation == ScreenOrientation::PortraitUpsideDown;
    if (portrait ? s.width <= s.height : s.width >= s.height) return;
    const int width = s.height, height = s.width;
    if (auto* window = static_cast<SDL_Window*>(RenderDevice::sdlWindow())) {
        SDL_SetWindowSize(window, width, height);
        RenderDevice::HandleWindowResize();
        SetResolution(RenderDevice::width(), RenderDevice::height());
        return;
    }
    if (RenderDevice::IsOpen()) RenderDevice::Resize(width, height);
    SetResolution(width, height);
}
void Screen::ClearOrientation() {
    State().orientation.reset();
}

int Screen::AddResizeListener(ResizeListener listener) {
    auto& s = State();
    int token = s.nextToken++;
    s.listeners.emplace_back(token, std::move(listener));
    return token;
}

void Screen::RemoveResizeListener(int token) {
    auto& l = State().listeners;
    l.erase(std::remove_if(l.begin(), l.end(), [token](auto& e) { return e.first == token; }), l.end());
}

void Screen::Reset() {
    auto& s = State();
    s.width = 720;
    s.height = 1280;
    s.dpi = 160.0f;
    s.orientation.reset();
}

}  // namespace engine
