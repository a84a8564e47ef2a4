#include "engine/services/image_file.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <string>

#include "engine/core/log.h"

namespace engine {

std::optional<RgbaImage> ImageFile::Load(const std::string& path) {
    if (auto size = Files::FileSize(path); size && *size > kMaxFileBytes) {
        Log::Error("The picture " + path + " is larger than " + std::to_string(kMaxFileBytes >> 20) +
                   " MB; it is not read");
        return std::nullopt;
    }
    auto bytes = Files::ReadAllBytes(path);
    if (!bytes) {
        Log::Error("Could not read the picture " + path);
        return std::nullopt;
    }
    auto image = Decode(*bytes);
    if (!image) Log::Error("Could not decode the picture " + path);
    return image;
}

std::optional<RgbaImage> ImageFile::Decode(const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) return std::nullopt;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!rw) return std::nullopt;
    SDL_Surface* loaded = IMG_Load_RW(rw, 1);
    if (!loaded) {
        Log::Error(std::string("Picture decoding failed: ") + IMG_GetError());
        return std::nullopt;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return std::nullopt;
    RgbaImage image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch);
        std::memcpy(&image.bytes()[size_t(y) * size_t(rgba->w) * 4], row, size_t(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

std::vector<uint8_t> ImageFile::EncodePng(const RgbaImage& image) {
    if (image.empty()) return {};
    std::vector<uint8_t> pixels = image.bytes();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), image.width(), image.height(),
                                                              32, image.width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return {};
    // Encode into a growing memory stream, then copy out what was written.
    std::vector<uint8_t> buffer(size_t(image.width()) * size_t(image.height()) * 5 + 4096);
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), int(buffer.size()));
    std::vector<uint8_t> out;
    if (rw) {
        if (IMG_SavePNG_RW(surface, rw, 0) == 0) {
            out.assign(buffer.begin(), buffer.begin() + SDL_RWtell(rw));
        } else {
            Log::Error(std::string("PNG encoding failed: ") + IMG_GetError());
        }
        SDL_RWclose(rw);
    }
    SDL_FreeSurface(surface);
    return out;
}

FileResult ImageFile::SavePng(const std::string& path, const RgbaImage& image) {
    auto png = EncodePng(image);
    if (png.empty()) return FileResult::Fail("Could not encode the picture for " + path);
    return Files::WriteAllBytes(path, png);
}

}  // namespace engine
