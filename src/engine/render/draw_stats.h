#pragma once
// Counts of what the device was asked to draw, for tests, benchmarks and tools: every draw call
// of a camera's list, the screen drawing and blits, and how many of them blended.

#include <cstdint>

namespace engine {

struct DrawStats {
    // Draw calls issued since the program started.
    static uint64_t draws();
    // Of them, the ones drawn with blending on.
    static uint64_t blendedDraws();
};

}  // namespace engine
