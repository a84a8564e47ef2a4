#pragma once
// What the shell's touch code needs to know of the in-store display mode, which lives in a higher
// layer (the economy): that layer fills the two questions in when its manager starts and clears
// them when it goes. While they are empty there is no display mode: play as normal.

#include <functional>

struct InStoreDisplayGate {
    static inline std::function<bool()> isInPlayMode;     // the kiosk lets the player play
    static inline std::function<bool()> isInDisplayMode;  // the kiosk shows its demo or sleep mode

    // The display mode is absent or in play mode.
    static bool AbsentOrInPlayMode() { return !isInPlayMode || isInPlayMode(); }
    static bool InDisplayMode() { return isInDisplayMode && isInDisplayMode(); }
};
