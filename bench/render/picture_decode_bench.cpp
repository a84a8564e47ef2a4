// Decoding the playground's and the store's pictures (the enclosure, the amoeba, the wildlife,
// the visitors, the interface and the store: every PNG under those folders of the built assets)
// into textures, one picture after another on one thread. BM_TexturesFromPictures is the
// game's path (Texture2D::FromImageBytes); BM_TexturesFromPicturesCopied is the path it
// replaced, kept here only to compare: SDL's surface converted to a second RGBA surface, its
// rows flipped into a cleared buffer, then copied into a cleared texture (pixel by pixel for RGB).
// The files are read before timing. Run from anywhere: the assets are found from the program.

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/render/image_codec.h"
#include "engine/render/texture_2d.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::vector<uint8_t>> ReadPictures() {
    fs::path sprites = fs::read_symlink("/proc/self/exe").parent_path() / "../../assets/sprites";
    std::vector<fs::path> paths;
    for (const char* name : {"enclosure_background.png", "enclosure_border_fill.png", "enclosure_bubble.png",
                             "enclosure_walls.png"})
        if (fs::exists(sprites / name)) paths.push_back(sprites / name);
    for (const char* folder : {"amoeba", "wildlife", "visitors", "ui", "store"}) {
        if (!fs::is_directory(sprites / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(sprites / folder))
            if (entry.path().extension() == ".png") paths.push_back(entry.path());
    }
    std::sort(paths.begin(), paths.end());
    std::vector<std::vector<uint8_t>> files;
    for (const fs::path& path : paths)
        if (auto bytes = engine::Files::ReadAllBytes(path.string())) files.push_back(std::move(*bytes));
    return files;
}

const std::vector<std::vector<uint8_t>>& Pictures() {
    static const std::vector<std::vector<uint8_t>> files = ReadPictures();
    return files;
}

// The replaced path, step by step.
std::shared_ptr<engine::Texture2D> CopiedTexture(const std::vector<uint8_t>& bytes) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_Surface* loaded = IMG_LoadPNG_RW(rw);
    SDL_RWclose(rw);
    if (!loaded) return nullptr;
    bool alpha = SDL_ISPIXELFORMAT_ALPHA(loaded->format->format) || SDL_HasColorKey(loaded) == SDL_TRUE;
    if (loaded->format->palette)
        for (int i = 0; i < loaded->format->palette->ncolors; ++i)
            alpha |= loaded->format->palette->colors[i].a != 255;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    const int w = rgba->w, h = rgba->h;
    const size_t row = size_t(w) * 4;
    std::vector<uint8_t> pixels;
    pixels.resize(row * size_t(h));
    for (int y = 0; y < h; ++y)
        std::memcpy(pixels.data() + size_t(h - 1 - y) * row,
                    static_cast<uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch), row);
    SDL_FreeSurface(rgba);
    auto texture =
        engine::Texture2D::Create(w, h, alpha ? engine::TextureFormat::RGBA32 : engine::TextureFormat::RGB24);
    if (alpha) {
        texture->LoadRawTextureData(pixels);
    } else {
        std::vector<uint8_t> rgb(size_t(w) * size_t(h) * 3);
        for (size_t i = 0, n = size_t(w) * size_t(h); i < n; ++i) std::memcpy(&rgb[i * 3], &pixels[i * 4], 3);
        texture->LoadRawTextureData(rgb);
    }
    return texture;
}

template <bool copied>
void Textures(benchmark::State& state) {
    const auto& files = Pictures();
    if (files.empty()) {
        state.SkipWithError("no pictures found under the built assets");
        return;
    }
    // Both paths must give the same textures.
    for (const auto& bytes : files) {
        auto a = engine::Texture2D::FromImageBytes(bytes), b = CopiedTexture(bytes);
        if (!a || !b || a->format() != b->format() || a->width() != b->width() ||
            !std::equal(a->GetRawTextureData().begin(), a->GetRawTextureData().end(),
                        b->GetRawTextureData().begin(), b->GetRawTextureData().end())) {
            state.SkipWithError("the two paths made different textures");
            return;
        }
    }
    size_t pixels = 0;
    for (auto _ : state) {
        for (const auto& bytes : files) {
            auto texture = copied ? CopiedTexture(bytes) : engine::Texture2D::FromImageBytes(bytes);
            pixels += size_t(texture->width()) * size_t(texture->height());
            benchmark::DoNotOptimize(texture);
        }
    }
    state.counters["pictures"] = double(files.size());
    state.counters["Mpixels/s"] = benchmark::Counter(double(pixels) * 1e-6, benchmark::Counter::kIsRate);
}

void BM_TexturesFromPictures(benchmark::State& state) {
    Textures<false>(state);
}
void BM_TexturesFromPicturesCopied(benchmark::State& state) {
    Textures<true>(state);
}
BENCHMARK(BM_TexturesFromPicturesCopied)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TexturesFromPictures)->Unit(benchmark::kMillisecond);

}  // namespace
