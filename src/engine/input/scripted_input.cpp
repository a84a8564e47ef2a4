#include "engine/input/scripted_input.h"

#include <string>

namespace engine {

std::vector<InputEvent>& ScriptedInput::Current() {
    if (frames_.empty()) frames_.emplace_back();
    return frames_.back();
}

ScriptedInput& ScriptedInput::Add(InputEvent event) {
    Current().push_back(std::move(event));
    return *this;
}

ScriptedInput& ScriptedInput::TouchDown(int fingerId, Vector2 position) {
    return Add(InputEvent::Of(InputEvent::Type::TouchDown, fingerId, position));
}
ScriptedInput& ScriptedInput::TouchMove(int fingerId, Vector2 position) {
    return Add(InputEvent::Of(InputEvent::Type::TouchMove, fingerId, position));
}
ScriptedInput& ScriptedInput::TouchUp(int fingerId) {
    return Add(InputEvent::Of(InputEvent::Type::TouchUp, fingerId));
}
ScriptedInput& ScriptedInput::TouchCancel(int fingerId) {
    return Add(InputEvent::Of(InputEvent::Type::TouchCancel, fingerId));
}
ScriptedInput& ScriptedInput::MouseMove(Vector2 position) {
    return Add(InputEvent::Of(InputEvent::Type::MouseMove, 0, position));
}
ScriptedInput& ScriptedInput::MouseDown(int button, Vector2 position) {
    MouseMove(position);
    return Add(InputEvent::Of(InputEvent::Type::MouseDown, button, position));
}
ScriptedInput& ScriptedInput::MouseUp(int button, Vector2 position) {
    MouseMove(position);
    return Add(InputEvent::Of(InputEvent::Type::MouseUp, button, position));
}
ScriptedInput& ScriptedInput::Scroll(Vector2 delta) {
    InputEvent e = InputEvent::Of(InputEvent::Type::Scroll);
    e.scroll = delta;
    return Add(e);
}
ScriptedInput& ScriptedInput::KeyDown(KeyCode key) {
    return Add(InputEvent::Key(InputEvent::Type::KeyDown, key));
}
ScriptedInput& ScriptedInput::KeyUp(KeyCode key) {
    return Add(InputEvent::Key(InputEvent::Type::KeyUp, key));
}
ScriptedInput& ScriptedInput::KeyPress(KeyCode key) {
    KeyDown(key);
    carried_.push_back(InputEvent::Key(InputEvent::Type::KeyUp, key));
    return *this;
}
ScriptedInput& ScriptedInput::Type(std::string_view utf8) {
    InputEvent e = InputEvent::Of(InputEvent::Type::Text);
    e.text = std::string(utf8);
    return Add(e);
}
ScriptedInput& ScriptedInput::Focus(bool focused) {
    InputEvent e = InputEvent::Of(InputEvent::Type::Focus);
    e.focused = focused;
    return Add(e);
}

ScriptedInput& ScriptedInput::NextFrame(int count) {
    Current();
    for (int i = 0; i < count; ++i) {
        frames_.emplace_back(std::move(carried_));
        carried_.clear();
    }
    return *this;
}

std::vector<InputEvent> ScriptedInput::TakeFrame() {
    if (frames_.empty()) {
        std::vector<InputEvent> rest = std::move(carried_);
        carried_.clear();
        return rest;
    }
    std::vector<InputEvent> frame = std::move(frames_.front());
    frames_.pop_front();
    // Key-ups written for "the next frame" of the last written frame go out one frame later.
    if (frames_.empty() && !carried_.empty()) {
        frames_.emplace_back(std::move(carried_));
        carried_.clear();
    }
    return frame;
}

}  // namespace engine
