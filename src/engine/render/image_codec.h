#pragma once
// Image files in and out of pixel buffers: PNG and JPEG through SDL2_image, EXR through
// tinyexr. Buffers here run bottom row first, as textures keep them.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine::codec {

// How large a picture from outside may be. The size is read from the file's header and checked
// before any pixel memory is taken; a file is checked against its byte limit before it is read.
struct ImageLimits {
    int maxSide = 16384;                     // the largest texture side
    int64_t maxPixels = 64ll * 1024 * 1024;  // width * height
    size_t maxFileBytes = 64u << 20;
};

struct DecodedImage {
    int width = 0, height = 0;
    bool hasAlpha = false;
    int channels = 4;           // 4 (RGBA), or 3 (RGB) from DecodeForTexture
    std::vector<uint8_t> rgba;  // width * height * channels, bottom row first
};

// False and `error` set for anything but an intact PNG or JPEG within the limits.
bool Decode(std::span<const uint8_t> bytes, DecodedImage& image, std::string& error,
            const ImageLimits& limits = {});
// As Decode, but a picture without alpha comes as RGB, the bytes a texture keeps for it, so the
// pixels can be moved into the texture as they are.
bool DecodeForTexture(std::span<const uint8_t> bytes, DecodedImage& image, std::string& error,
                      const ImageLimits& limits = {});

// The picture's size as its PNG or JPEG header gives it, without decoding anything.
bool ReadImageSize(std::span<const uint8_t> bytes, int& width, int& height, std::string& error);
// False with the size and the limit it passes in `error`.
bool CheckImageSize(int64_t width, int64_t height, const ImageLimits& limits, std::string& error);
// The bytes of a picture file; nothing (with `error`) when it is missing, unreadable or larger
// than the limit, which is checked before reading.
std::optional<std::vector<uint8_t>> ReadImageFile(const std::string& path, std::string& error,
                                                  const ImageLimits& limits = {});

// `channels` is 3 (RGB) or 4 (RGBA). An empty result and `error` set on failure.
std::vector<uint8_t> EncodePng(const uint8_t* pixels, int width, int height, int channels,
                               std::string& error);
std::vector<uint8_t> EncodeJpeg(const uint8_t* pixels, int width, int height, int channels, int quality,
                                std::string& error);
// 32-bit float channels from bytes (value / 255).
std::vector<uint8_t> EncodeExr(const uint8_t* pixels, int width, int height, int channels,
                               std::string& error);

}  // namespace engine::codec
