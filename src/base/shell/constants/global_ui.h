#pragma once
// What still counts as a tap.

struct GlobalUI {
    static constexpr float MaxTapMovement2 = 10000.0f;  // squared pixels: more than 100 px is no tap
    static constexpr float MaxTapDuration = 0.6f;       // seconds
};
