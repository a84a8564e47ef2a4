#pragma once
// Nine-way placement of text in its box and of children in a layout group.

namespace engine::ui {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// 0 (left) to 1 (right), and 0 (bottom) to 1 (top).
inline float AnchorX(TextAnchor a) {
    return float(int(a) % 3) * 0.5f;
}
inline float AnchorY(TextAnchor a) {
    return 1.0f - float(int(a) / 3) * 0.5f;
}

}  // namespace engine::ui
