#pragma once
// Image files in and out of pixel buffers: PNG and JPEG through SDL2_image, EXR through
// tinyexr. Buffers here run bottom row first, as textures keep them.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine::codec {

struct DecodedImage {
    int width = 0, height = 0;
    bool hasAlpha = false;
    std::vector<uint8_t> rgba;  // width * height * 4, bottom row first
};

// False and `error` set for anything but an intact PNG or JPEG.
bool Decode(std::span<const uint8_t> bytes, DecodedImage& image, std::string& error);

// `channels` is 3 (RGB) or 4 (RGBA). An empty result and `error` set on failure.
std::vector<uint8_t> EncodePng(const uint8_t* pixels, int width, int height, int channels,
                               std::string& error);
std::vector<uint8_t> EncodeJpeg(const uint8_t* pixels, int width, int height, int channels, int quality,
                                std::string& error);
// 32-bit float channels from bytes (value / 255).
std::vector<uint8_t> EncodeExr(const uint8_t* pixels, int width, int height, int channels,
                               std::string& error);

}  // namespace engine::codec
