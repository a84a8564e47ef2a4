#pragma once
// Animated GIF encoding with giflib: each frame gets its own palette of up to 256 colours
// (median-cut quantisation), one delay for all frames, looping forever.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/services/rgba_image.h"

namespace engine {

class GifEncoder {
public:
    // Every frame must have the size of the first. Empty (and `error` set) on failure.
    static std::vector<uint8_t> Encode(const std::vector<RgbaImage>& frames, int delayCentiseconds,
                                       std::string* error = nullptr);
    static FileResult Write(const std::string& path, const std::vector<RgbaImage>& frames,
                            int delayCentiseconds);
};

}  // namespace engine
