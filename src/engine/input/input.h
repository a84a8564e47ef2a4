#pragma once
// What the player does this frame: touches, the mouse, keys and typed text. Read from any
// component; the input module fills it at the start of each frame. Without an input module
// everything reads as idle.

#include <span>
#include <string>

#include "engine/core/transform.h"
#include "engine/input/key_code.h"
#include "engine/input/touch.h"

namespace engine {

class Input {
public:
    // Touches of this frame, in the order the fingers went down.
    static int touchCount();
    static Touch GetTouch(int index);  // a default Touch for an index out of range
    static std::span<const Touch> touches();

    // Mouse buttons 0 (left), 1 (right), 2 (middle).
    static bool GetMouseButtonDown(int button);  // went down this frame
    static bool GetMouseButton(int button);      // held
    static bool GetMouseButtonUp(int button);    // came up this frame
    static Vector2 mousePosition();              // pixels, y up from the bottom-left
    static Vector2 mouseScrollDelta();           // wheel steps this frame; y > 0 is away from the user
    static bool mousePresent();

    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // The back key (Escape on the desktop) went down this frame.
    static bool backKeyPressed() { return GetKeyDown(KeyCode::Escape); }

    // Text typed this frame (UTF-8), while text input is on.
    static const std::string& inputString();
    static void StartTextInput();
    static void StopTextInput();
    static bool textInputActive();

    // The first finger also drives mouse button 0, so mouse-reading code works on a touch screen.
    static bool simulateMouseWithTouches();
    static void setSimulateMouseWithTouches(bool simulate);
    // The touch whose finger drives the simulated mouse; -1 when none does.
    static int mouseFinger();
};

}  // namespace engine
