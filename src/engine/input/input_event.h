#pragma once
// A raw input happening, as the window backend or a test script hands it to the input module.
// Positions are screen pixels, y up from the bottom-left.

#include <string>

#include "engine/core/transform.h"
#include "engine/input/key_code.h"

namespace engine {

struct InputEvent {
    enum class Type {
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        MouseMove,
        MouseDown,
        MouseUp,
        Scroll,
        KeyDown,
        KeyUp,
        Text,
        Focus,
    };
    Type type = Type::MouseMove;
    int id = 0;  // finger id or mouse button
    Vector2 position{0.0f};
    Vector2 scroll{0.0f};
    KeyCode key = KeyCode::None;
    std::string text;  // UTF-8, for Text
    bool focused = true;

    static InputEvent Of(Type type, int id = 0, Vector2 position = Vector2(0.0f)) {
        InputEvent e;
        e.type = type;
        e.id = id;
        e.position = position;
        return e;
    }
    static InputEvent Key(Type type, KeyCode key, bool repeat = false) {
        InputEvent e = Of(type, repeat ? 1 : 0);
        e.key = key;
        return e;
    }
};

}  // namespace engine
