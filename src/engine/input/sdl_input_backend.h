#pragma once
// The window side of input: turns SDL's queued events into input happenings, keeps the Screen
// in step with the window, and passes quit requests to the engine. Does nothing without a window.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/input/input_event.h"

namespace engine {

class SdlInputBackend {
public:
    // `fingers` maps SDL's finger ids to the small ids the game sees.
    static void Poll(std::vector<InputEvent>& out, std::unordered_map<int64_t, int>& fingers);
    static void SetTextInput(bool on);
    // Puts a mouse or finger happening into the window system's queue as the OS would deliver
    // it, so it travels the whole window path (self-tests of a windowed program). False when
    // there is no window or the happening is of another kind.
    static bool PostToWindow(const InputEvent& event);
};

}  // namespace engine
