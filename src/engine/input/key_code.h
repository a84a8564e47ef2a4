#pragma once
// The keys the game and its text fields read. Escape is the desktop's back key.

namespace engine {

enum class KeyCode {
    None,
    Escape,
    Return,
    KeypadEnter,
    Backspace,
    Delete,
    Tab,
    Space,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    Home,
    End,
    Count
};

}  // namespace engine
