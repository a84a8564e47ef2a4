#pragma once
// Reading and writing pictures as files for the services: PNG (and, reading, JPEG and the other
// formats SDL2_image knows). Writes are atomic through engine::Files. Files about to be loaded
// can be decoded ahead on a worker (Prefetch): while the handle is held, Load takes the picture
// decoded from the file, waiting for one being decoded rather than decoding it twice; a file not
// begun or not readable there is loaded as it always is, with the same logs.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/read_ahead.h"
#include "engine/services/rgba_image.h"

namespace engine {

class ImageFile {
public:
    // Larger files are not read: a picture the player picks could be anything.
    static constexpr int64_t kMaxFileBytes = 64ll << 20;

    // Nothing (and a logged error) for a missing, damaged, unknown or too large file.
    static std::optional<RgbaImage> Load(const std::string& path);
    static std::optional<RgbaImage> Decode(const std::vector<uint8_t>& bytes);
    // Starts decoding these files (paths as Load takes them) on `workers` threads; a path being
    // decoded for another handle is left out.
    [[nodiscard]] static ReadAhead<RgbaImage> Prefetch(std::vector<std::string> paths, size_t workers = 1);
    static std::vector<uint8_t> EncodePng(const RgbaImage& image);  // empty on failure
    static FileResult SavePng(const std::string& path, const RgbaImage& image);
};

}  // namespace engine
