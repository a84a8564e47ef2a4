#pragma once
// Reading and writing pictures as files for the services: PNG (and, reading, JPEG and the other
// formats SDL2_image knows). Writes are atomic through engine::Files.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/services/rgba_image.h"

namespace engine {

class ImageFile {
public:
    // Larger files are not read: a picture the player picks could be anything.
    static constexpr int64_t kMaxFileBytes = 64ll << 20;

    // Nothing (and a logged error) for a missing, damaged, unknown or too large file.
    static std::optional<RgbaImage> Load(const std::string& path);
    static std::optional<RgbaImage> Decode(const std::vector<uint8_t>& bytes);
    static std::vector<uint8_t> EncodePng(const RgbaImage& image);  // empty on failure
    static FileResult SavePng(const std::string& path, const RgbaImage& image);
};

}  // namespace engine
