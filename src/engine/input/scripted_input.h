#pragma once
// Input written by a test or a demo, frame by frame, with no window. Calls queue events into the
// frame being written; NextFrame() starts the following one. Each engine frame consumes one
// written frame (events queued while the engine runs go into the next frame it starts).

#include <deque>
#include <string_view>
#include <vector>

#include "engine/input/input_event.h"

namespace engine {

class ScriptedInput {
public:
    ScriptedInput& TouchDown(int fingerId, Vector2 position);
    ScriptedInput& TouchMove(int fingerId, Vector2 position);
    ScriptedInput& TouchUp(int fingerId);
    ScriptedInput& TouchCancel(int fingerId);
    ScriptedInput& MouseMove(Vector2 position);
    ScriptedInput& MouseDown(int button, Vector2 position);
    ScriptedInput& MouseUp(int button, Vector2 position);
    ScriptedInput& Scroll(Vector2 delta);
    ScriptedInput& KeyDown(KeyCode key);
    ScriptedInput& KeyUp(KeyCode key);
    ScriptedInput& KeyPress(KeyCode key);  // down this frame, up the next
    ScriptedInput& Type(std::string_view utf8);
    ScriptedInput& Focus(bool focused);
    // Starts writing the next frame; `count` > 1 leaves empty frames between.
    ScriptedInput& NextFrame(int count = 1);

    bool empty() const { return frames_.empty(); }
    void Clear() { frames_.clear(); }
    // The events of the next frame (empty when nothing is written); used by the input module.
    std::vector<InputEvent> TakeFrame();

private:
    ScriptedInput& Add(InputEvent event);
    std::vector<InputEvent>& Current();

    std::deque<std::vector<InputEvent>> frames_;
    std::vector<InputEvent> carried_;  // key-ups of KeyPress, for the frame after
};

}  // namespace engine
