/*
 * Drains SDL's event queue into the engine's own input events, and can push such events back into
 * that queue. Poll first brings Screen in step with the drawing surface, then translates what is
 * queued: quit goes straight to the engine, a resize goes to the drawing device and Screen, and
 * the other recognised events are appended to the caller's list. The caller has to pass the same
 * finger map on each call, because it carries a finger's id from down to up. PostToWindow undoes
 * the coordinate conversion, so a posted event comes out of a later Poll like a real one.
 */
#include "engine/input/sdl_input_backend.h"

#include <SDL.h>

#include "engine/core/engine.h"
#include "engine/input/screen.h"
#include "engine/render/render_device.h"

namespace engine {

namespace {

// Keys without a case give None, which Poll drops; characters are not lost by this, as they arrive
// separately as SDL text input. The back button of a phone shares Escape, while the keypad's Enter
// stays distinct from Return.
KeyCode KeyFromSdl(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_KP_ENTER:
            return KeyCode::KeypadEnter;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        default:
            return KeyCode::None;
    }
}

// The numbering differs from SDL's order, where the middle button comes before the right one.
// Further buttons give -1 and Poll skips them.
int MouseButtonFromSdl(uint8_t button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// Returns the id already held by a known finger, otherwise gives it the lowest number no current
// finger holds. With ids 0 and 2 in the map, a new finger gets 1. Each candidate is checked
// against the whole map, which is cheap for a handful of fingers.
int SmallFingerId(std::unordered_map<int64_t, int>& fingers, int64_t sdlId) {
    if (auto it = fingers.find(sdlId); it != fingers.end()) return it->second;
    int id = 0;
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (auto& [k, v] : fingers)
            if (v == id) taken = true;
        if (!taken) break;
    }
    fingers[sdlId] = id;
    return id;
}

InputEvent FocusEvent(bool focused) {
    InputEvent e = InputEvent::Of(InputEvent::Type::Focus);
    e.focused = focused;
    return e;
}

}  // namespace

void SdlInputBackend::Poll(std::vector<InputEvent>& out, std::unordered_map<int64_t, int>& fingers) {
    // A headless drawing device has no events, but its size is the screen's.
    if (RenderDevice::IsOpen() && RenderDevice::IsHeadless())
        Screen::SetResolution(RenderDevice::width(), RenderDevice::height());
    // Without SDL video there is no queue to read, so a headless run ends here with only the
    // screen size updated.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    auto* window = static_cast<SDL_Window*>(RenderDevice::sdlWindow());
    // The drawing device may have no window of its own to offer; the window of the current GL
    // context then stands in.
    if (!window) window = SDL_GL_GetCurrentWindow();
    float scaleX = 1.0f, scaleY = 1.0f;
    if (window) {
        int ww = 0, wh = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        if (dw > 0 && dh > 0) Screen::SetResolution(dw, dh);
        // Mouse positions arrive in window points but the game works in drawable pixels. A window
        // of 800 x 600 points drawn at 1600 x 1200 pixels gives a scale of 2 both ways. A zero
        // window size keeps the scale at 1 and avoids a division by zero.
        if (ww > 0 && wh > 0) {
            scaleX = float(dw) / float(ww);
            scaleY = float(dh) / float(wh);
        }
        static bool dpiRead = false;
        if (!dpiRead) {
            // Set before the query, so a failed reading is not tried again on later frames and
            // Screen keeps the dpi it had.
            dpiRead = true;
            float ddpi = 0;
            if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &ddpi, nullptr, nullptr) == 0 &&
                ddpi > 0)
                Screen::SetDpi(ddpi);
        }
    }
    int pixelW = 0, pixelH = 0;
    if (window) SDL_GL_GetDrawableSize(window, &pixelW, &pixelH);
    const float height = float(pixelH);
    const float width = float(pixelW);
    // SDL counts y down from the top, the game counts it up from the bottom. At 1600 x 1200 pixels
    // and scale 2, the point (100, 50) becomes (200, 1200 - 100) = (200, 1100).
    auto toScreen = [&](int x, int y) { return Vector2(float(x) * scaleX, height - float(y) * scaleY); };

    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                if (Engine::HasInstance()) Engine::Instance().Quit();
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                    out.push_back(FocusEvent(true));
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    out.push_back(FocusEvent(false));
                else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && window) {
                    // The drawing device resizes its screen first, so listeners see both agree.
                    RenderDevice::HandleWindowResize();
                    // The size is asked for again because the resize event carries window points,
                    // while Screen holds pixels.
                    int dw = 0, dh = 0;
                    SDL_GL_GetDrawableSize(window, &dw, &dh);
                    Screen::SetResolution(dw, dh);
                }
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // fingers arrive as finger events
                out.push_back(
                    InputEvent::Of(InputEvent::Type::MouseMove, 0, toScreen(e.motion.x, e.motion.y)));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // SDL also makes mouse clicks out of touches; letting them through would report
                // one tap twice.
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                int b = MouseButtonFromSdl(e.button.button);
                if (b < 0) break;
                out.push_back(InputEvent::Of(
                    e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp,
                    b, toScreen(e.button.x, e.button.y)));
                break;
            }
            case SDL_MOUSEWHEEL: {
                // With flipped ("natural") scrolling SDL reports the opposite sign, so multiplying
                // by -1 gives the game one convention on both settings.
                float dir = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                InputEvent ev = InputEvent::Of(InputEvent::Type::Scroll);
                ev.scroll = Vector2(float(e.wheel.x) * dir, float(e.wheel.y) * dir);
                out.push_back(ev);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // A motion or up whose down was never seen still gets an id here, so no finger
                // event is dropped.
                int id = SmallFingerId(fingers, int64_t(e.tfinger.fingerId));
                InputEvent ev;
                ev.type = e.type == SDL_FINGERDOWN ? InputEvent::Type::TouchDown
                          : e.type == SDL_FINGERUP ? InputEvent::Type::TouchUp
                                                   : InputEvent::Type::TouchMove;
                ev.id = id;
                // Finger coordinates are fractions of the window, not points, so they are
                // multiplied by the pixel size and the point scale is left out. At 1600 x 1200,
                // (0.25, 0.25) becomes (400, 900).
                ev.position = Vector2(e.tfinger.x * width, (1.0f - e.tfinger.y) * height);
                out.push_back(ev);
                // Erased only after the up event has taken its id; from then on the number is free
                // for the next finger.
                if (e.type == SDL_FINGERUP) fingers.erase(int64_t(e.tfinger.fingerId));
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                KeyCode k = KeyFromSdl(e.key.keysym.sym);
                if (k == KeyCode::None) break;
                out.push_back(InputEvent::Key(
                    e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp, k,
                    e.key.repeat != 0));
                break;
            }
            case SDL_TEXTINPUT: {
                InputEvent ev = InputEvent::Of(InputEvent::Type::Text);
                ev.text = e.text.text;
                out.push_back(ev);
                break;
            }
            default:
                break;
        }
    }
}

void SdlInputBackend::SetTextInput(bool on) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

// Accepts positions in the same pixels that Poll reports and fills in only the SDL fields that
// Poll reads for that kind of event, plus the button state and touch id.
bool SdlInputBackend::PostToWindow(const InputEvent& event) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    auto* window = static_cast<SDL_Window*>(RenderDevice::sdlWindow());
    if (!window) return false;
    // Screen pixels (y up) back to window points (y down), as SDL reports them.
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    // Both sizes are divided by or scaled with below, so a window without area is refused.
    if (ww <= 0 || wh <= 0 || dw <= 0 || dh <= 0) return false;
    const float px = event.position.x, py = float(dh) - event.position.y;
    // The inverse of Poll's conversion: with 800 x 600 points and 1600 x 1200 pixels, (200, 1100)
    // goes back to (100, 50). The cast drops fractions, so a mouse position may return slightly
    // shifted.
    const int x = int(px * float(ww) / float(dw)), y = int(py * float(wh) / float(dh));

    // Zeroing leaves the mouse `which` at 0, which is not SDL_TOUCH_MOUSEID, so Poll does not
    // discard posted mouse events as touch copies.
    SDL_Event e{};
    switch (event.type) {
        case InputEvent::Type::MouseMove:
            e.type = SDL_MOUSEMOTION;
            e.motion.x = x;
            e.motion.y = y;
            break;
        case InputEvent::Type::MouseDown:
        case InputEvent::Type::MouseUp: {
            static constexpr uint8_t kButtons[3] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE};
            // Must come before kButtons is indexed; the table is the reverse of
            // MouseButtonFromSdl.
            if (event.id < 0 || event.id > 2) return false;
            e.type = event.type == InputEvent::Type::MouseDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.button = kButtons[event.id];
            e.button.state = event.type == InputEvent::Type::MouseDown ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = x;
            e.button.y = y;
            break;
        }
        case InputEvent::Type::TouchDown:
        case InputEvent::Type::TouchMove:
        case InputEvent::Type::TouchUp:
            e.type = event.type == InputEvent::Type::TouchDown ? SDL_FINGERDOWN
                     : event.type == InputEvent::Type::TouchUp ? SDL_FINGERUP
                                                               : SDL_FINGERMOTION;
            e.tfinger.touchId = 1;
            // Poll treats this as an SDL id and maps it again, so the game may see another number:
            // finger 5 posted alone comes back as 0.
            e.tfinger.fingerId = event.id;
            e.tfinger.x = px / float(dw);
            e.tfinger.y = py / float(dh);
            break;
        default:
            return false;
    }
    return SDL_PushEvent(&e) >= 0;
}

}  // namespace engine
