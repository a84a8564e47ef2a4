#pragma once
// The pixels of a picture as the storage layer saves and loads them: RGBA, 8 bits a channel, rows
// bottom to top. This is the minimal stand-in for the render module's texture (which keeps its
// pixels on the CPU as well); the image saves take and release it the same way.

#include <cstdint>
#include <vector>

struct ImageTexture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4 bytes
    bool mipmaps = false;
    bool linear = false;
    bool destroyed = false;

    ImageTexture() = default;
    ImageTexture(int w, int h)
        : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {}

    // Releases the pixels; a destroyed texture is not to be used again.
    void Destroy() {
        pixels.clear();
        pixels.shrink_to_fit();
        destroyed = true;
    }
};
