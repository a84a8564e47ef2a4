#pragma once
// One decoded picture of a video: RGBA bytes, rows top first, no padding between rows.

#include <cstdint>
#include <vector>

namespace engine {

struct VideoFrame {
    int width = 0;
    int height = 0;
    int64_t index = -1;  // frame number from the start of the video; -1: no picture yet
    double time = 0;     // seconds from the start of the video
    std::vector<uint8_t> rgba;
};

}  // namespace engine
