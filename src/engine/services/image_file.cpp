/*
 * Loads, decodes and writes RGBA pictures, turning the rows over between the codec's order and the
 * one used here. Load first asks a process-wide set of pictures decoded ahead, which Prefetch
 * fills through worker jobs, and otherwise reads and decodes the file itself. Both ways share
 * DecodeQuietly, but only the direct one logs failures.
 */
#include "engine/services/image_file.h"

#include <cstring>
#include <mutex>
#include <string>

#include "engine/core/log.h"
#include "engine/render/image_codec.h"

namespace engine {

namespace {

codec::ImageLimits FileLimits() {
    codec::ImageLimits limits;
    limits.maxFileBytes = static_cast<size_t>(ImageFile::kMaxFileBytes);
    return limits;
}

// The pictures decoded ahead; Load may be called from any thread.
struct Prefetched {
    // Guards set: Load and Prefetch both lock it before they touch the set.
    std::mutex mutex;
    ReadAheadSet<RgbaImage> set;
};

Prefetched& Ahead() {
    // Built on first use; the language makes that initialisation happen once even when several
    // threads arrive together.
    static Prefetched ahead;
    return ahead;
}

// The picture codec keeps rows bottom first, as textures do; pictures here run top row first.
void CopyRowsFlipped(const uint8_t* from, uint8_t* to, int width, int height) {
    // With a height of 3, row 0 goes to row 2, row 1 stays and row 2 goes to row 0. Flipping twice
    // restores the picture, so decoding and encoding share this. The buffers must not overlap, as
    // memcpy is used.
    const size_t rowBytes = size_t(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(to + size_t(height - 1 - y) * rowBytes, from + size_t(y) * rowBytes, rowBytes);
}

// Decode without its logs; empty, with `error`, when the bytes give no picture.
std::optional<RgbaImage> DecodeQuietly(const std::vector<uint8_t>& bytes, std::string& error) {
    // error stays empty here, and Decode logs nothing for empty input.
    if (bytes.empty()) return std::nullopt;
    codec::DecodedImage decoded;
    if (!codec::Decode(bytes, decoded, error)) return std::nullopt;
    RgbaImage image(decoded.width, decoded.height);
    CopyRowsFlipped(decoded.rgba.data(), image.bytes().data(), decoded.width, decoded.height);
    return image;
}

// A file as Load would give it; false for one Load would log about.
bool DecodeFile(const std::string& path, RgbaImage& image) {
    // The reason is dropped on purpose of the contract above: Load repeats the work for such a
    // file and logs it then.
    std::string error;
    auto bytes = codec::ReadImageFile(path, error, FileLimits());
    auto decoded = bytes ? DecodeQuietly(*bytes, error) : std::nullopt;
    if (decoded) image = std::move(*decoded);
    return decoded.has_value();
}

}  // namespace

std::optional<RgbaImage> ImageFile::Load(const std::string& path) {
    {
        // The lock covers just the look-up and ends with this block, so reading and decoding below
        // can run on several threads at once.
        Prefetched& ahead = Ahead();
        std::lock_guard lock(ahead.mutex);
        std::optional<RgbaImage> image;
        ahead.set.Take(path, image);
        if (image) return image;
    }
    std::string error;
    auto bytes = codec::ReadImageFile(path, error, FileLimits());
    if (!bytes) {
        Log::Error("Could not read the picture " + path + ": " + error);
        return std::nullopt;
    }
    auto image = Decode(*bytes);
    // Decode has already logged the reason without the path; this line adds which file it was, and
    // is the only one for an empty file.
    if (!image) Log::Error("Could not decode the picture " + path);
    return image;
}

std::optional<RgbaImage> ImageFile::Decode(const std::vector<uint8_t>& bytes) {
    std::string error;
    auto image = DecodeQuietly(bytes, error);
    if (!image && !bytes.empty()) Log::Error("Picture decoding failed: " + error);
    return image;
}

ReadAhead<RgbaImage> ImageFile::Prefetch(std::vector<std::string> paths, size_t workers) {
    Prefetched& ahead = Ahead();
    std::lock_guard lock(ahead.mutex);
    auto job = std::make_shared<ReadAheadJob<RgbaImage>>(DecodeFile);
    // Names drops a path listed twice in this call, Holds one that another job already has. Both
    // are asked under the lock, so two calls cannot both add the same path.
    for (std::string& path : paths)
        if (!job->Names(path) && !ahead.set.Holds(path)) job->Add(path, path);
    return ahead.set.Start(std::move(job), workers);
}

std::vector<uint8_t> ImageFile::EncodePng(const RgbaImage& image) {
    // An empty picture gives empty bytes without a log; SavePng turns them into a failed result
    // and writes no file.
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
