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
};

}  // namespace engine
