#pragma once
// Pointer ids shared by the touch code.

struct GlobalValues {
    static constexpr int mouseButtonID = -1;   // the mouse is tracked like a finger under this id
    static constexpr int emptyTouchID = -100;  // a free touch slot
};
