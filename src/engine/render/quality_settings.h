#pragma once
// The engine's drawing quality: the anti-aliasing level (0 off, else the samples per pixel) that
// the game may raise or lower while it runs.

namespace engine {

struct QualitySettings {
    static inline int antiAliasing = 0;
};

}  // namespace engine
