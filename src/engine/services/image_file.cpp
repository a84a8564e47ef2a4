#include "engine/services/image_file.h"

#include <cstring>
#include <string>

#include "engine/core/log.h"
#include "engine/render/image_codec.h"

namespace engine {

std::optional<RgbaImage> ImageFile::Load(const std::string& path) {
    codec::ImageLimits limits;
    limits.maxFileBytes = static_cast<size_t>(kMaxFileBytes);
    std::string error;
    auto bytes = codec::ReadImageFile(path, error, limits);
    if (!bytes) {
        Log::Error("Could not read the picture " + path + ": " + error);
        return std::nullopt;
    }
    auto image = Decode(*bytes);
    if (!image) Log::Error("Could not decode the picture " + path);
    return image;
}

// The picture codec keeps rows bottom first, as textures do; pictures here run top row first.
namespace {
void CopyRowsFlipped(const uint8_t* from, uint8_t* to, int width, int height) {
    const size_t rowBytes = size_t(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(to + size_t(height - 1 - y) * rowBytes, from + size_t(y) * rowBytes, rowBytes);
}
}  // namespace

std::optional<RgbaImage> ImageFile::Decode(const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) return std::nullopt;
    codec::DecodedImage decoded;
    std::string error;
    if (!codec::Decode(bytes, decoded, error)) {
        Log::Error("Picture decoding failed: " + error);
        return std::nullopt;
    }
    RgbaImage image(decoded.width, decoded.height);
    CopyRowsFlipped(decoded.rgba.data(), image.bytes().data(), decoded.width, decoded.height);
    return image;
}

std::vector<uint8_t> ImageFile::EncodePng(const RgbaImage& image) {
    if (image.empty()) return {};
    std::vector<uint8_t> bottomFirst(image.bytes().size());
    CopyRowsFlipped(image.bytes().data(), bottomFirst.data(), image.width(), image.height());
    std::string error;
    auto png = codec::EncodePng(bottomFirst.data(), image.width(), image.height(), 4, error);
    if (png.empty()) Log::Error("PNG encoding failed: " + error);
    return png;
}

FileResult ImageFile::SavePng(const std::string& path, const RgbaImage& image) {
    auto png = EncodePng(image);
    if (png.empty()) return FileResult::Fail("Could not encode the picture for " + path);
    return Files::WriteAllBytes(path, png);
}

}  // namespace engine
