/*
 * Turns PNG and JPEG bytes into bottom-up pixel buffers and writes such buffers out as PNG, JPEG
 * or EXR. Decoding keeps a strict order: the size is read from the header and checked, then
 * SDL_image decodes, the surface's own size is checked, and the pixels are converted if needed and
 * copied with their rows flipped. The PNG and JPEG encoders share a flipped surface and an SDL
 * stream that fills a vector, while EXR builds one float plane per channel. Failures come back as
 * a false or empty result with a message in `error`.
 */
#include "engine/render/image_codec.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <tinyexr.h>

#include "engine/core/files.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace engine::codec {
namespace {

void InitImageLibrary() {
    // Initialising a local static runs the lambda once, even when several threads arrive together.
    static const bool done = [] {
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        return true;
    }();
    (void)done;
}

bool IsPng(std::span<const uint8_t> b) {
    static const uint8_t magic[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The length is tested first so that memcmp does not read past a short input.
    return b.size() >= 8 && std::memcmp(b.data(), magic, 8) == 0;
}
bool IsJpeg(std::span<const uint8_t> b) {
    // The start-of-image marker ff d8, followed by the ff that opens the next marker.
    return b.size() >= 3 && b[0] == 0xff && b[1] == 0xd8 && b[2] == 0xff;
}

// An SDL stream that appends what is written to a byte vector.
Sint64 VectorSize(SDL_RWops* rw) {
    return Sint64(static_cast<std::vector<uint8_t>*>(rw->hidden.unknown.data1)->size());
}
Sint64 VectorSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    auto* out = static_cast<std::vector<uint8_t>*>(rw->hidden.unknown.data1);
    auto* pos = reinterpret_cast<Sint64*>(&rw->hidden.unknown.data2);
    // A seek before the start stops at 0. One past the end is accepted, and the next write fills
    // the gap with zeros.
    Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? *pos : Sint64(out->size());
    *pos = std::max<Sint64>(0, base + offset);
    return *pos;
}
size_t VectorWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto* out = static_cast<std::vector<uint8_t>*>(rw->hidden.unknown.data1);
    auto* pos = reinterpret_cast<Sint64*>(&rw->hidden.unknown.data2);
    size_t bytes = size * count;
    size_t at = size_t(*pos);
    // Grows only when the write passes the end, so an encoder can seek back and patch: with 100
    // bytes held and the position at 8, writing 4 bytes leaves the size at 100.
    if (out->size() < at + bytes) out->resize(at + bytes);
    std::memcpy(out->data() + at, data, bytes);
    *pos += Sint64(bytes);
    return count;
}
size_t VectorRead(SDL_RWops*, void*, size_t, size_t) {
    // The stream is for writing only; 0 says that nothing was read.
    return 0;
}
int VectorClose(SDL_RWops* rw) {
    // Frees the stream object alone; the vector stays with the caller.
    SDL_FreeRW(rw);
    return 0;
}

SDL_RWops* WriteToVector(std::vector<uint8_t>& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->size = VectorSize;
    rw->seek = VectorSeek;
    rw->read = VectorRead;
    rw->write = VectorWrite;
    rw->close = VectorClose;
    rw->type = SDL_RWOPS_UNKNOWN;
    // Only the address is kept, so `out` must outlive the stream.
    rw->hidden.unknown.data1 = &out;
    // This field holds the write position rather than a pointer; null starts it at 0.
    rw->hidden.unknown.data2 = nullptr;
    return rw;
}

// A top-down copy of bottom-up pixels, in a surface SDL can encode.
SDL_Surface* MakeSurface(const uint8_t* pixels, int width, int height, int channels) {
    // Both formats name an order of bytes in memory, R first, whatever the machine's endianness.
    Uint32 format = channels == 4 ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, channels * 8, format);
    if (!surface) return nullptr;
    // The source rows are packed, but SDL may pad its own, so the surface is stepped by its pitch.
    size_t row = size_t(width) * size_t(channels);
    for (int y = 0; y < height; ++y)
        std::memcpy(static_cast<uint8_t*>(surface->pixels) + size_t(y) * size_t(surface->pitch),
                    pixels + size_t(height - 1 - y) * row, row);
    return surface;
}

uint32_t BigEndian(std::span<const uint8_t> b, size_t at, size_t size) {
    // The caller makes sure that at + size lies within the data and that size is at most 4. The
    // bytes 01 2c give 300.
    uint32_t value = 0;
    for (size_t i = 0; i < size; ++i) value = (value << 8) | b[at + i];
    return value;
}

// The frame header of a JPEG: markers are walked from the start until a start-of-frame one.
bool JpegSize(std::span<const uint8_t> b, int& width, int& height, std::string& error) {
    // Skips the two-byte start-of-image marker that IsJpeg has matched.
    size_t at = 2;
    while (at + 4 <= b.size()) {
        if (b[at] != 0xff) {
            error = "damaged JPEG: a marker was expected";
            return false;
        }
        uint8_t marker = b[at + 1];
        if (marker == 0xff) {  // fill byte
            // Moves by one byte only, so the last ff of a run is paired with the marker code after
            // it.
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {  // no length
            at += 2;
            continue;
        }
        uint32_t length = BigEndian(b, at + 2, 2);
        // The length counts its own two bytes, so a smaller value cannot be right.
        if (length < 2) {
            error = "damaged JPEG: a segment is too short";
            return false;
        }
        // c4, c8 and cc fall inside the range but do not start a frame: they are Huffman tables, a
        // reserved code and arithmetic coding conditions.
        bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame) {
            // After the marker come the length (2 bytes), the precision (1), the height (2) and
            // the width (2). That puts the height at 5 and the width at 7, and nine bytes must be
            // present.
            if (length < 7 || at + 9 > b.size()) break;
            height = int(BigEndian(b, at + 5, 2));
            width = int(BigEndian(b, at + 7, 2));
            // JPEG allows a height of 0 here, with the real one given after the first scan, which
            // this walk does not reach.
            if (width == 0 || height == 0) {
                error = "the JPEG does not give its size in its header";
                return false;
            }
            return true;
        }
        if (marker == 0xda || marker == 0xd9) break;  // scan data or the end before any frame
        // Two bytes of marker plus the length: a segment of length 16 moves on by 18.
        at += 2 + length;
    }
    error = "damaged JPEG: no frame header";
    return false;
}

}  // namespace

bool ReadImageSize(std::span<const uint8_t> bytes, int& width, int& height, std::string& error) {
    if (IsPng(bytes)) {
        static const uint8_t ihdr[4] = {'I', 'H', 'D', 'R'};
        // Eight signature bytes and a four-byte chunk length put the chunk type at 12, the width
        // at 16 and the height at 20, so 24 bytes are needed.
        if (bytes.size() < 24 || std::memcmp(bytes.data() + 12, ihdr, 4) != 0) {
            error = "damaged PNG: no image header";
            return false;
        }
        uint32_t w = BigEndian(bytes, 16, 4), h = BigEndian(bytes, 20, 4);
        // Anything above 0x7fffffff would not fit the int results.
        if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) {
            error =
                "damaged PNG: the header gives a size of " + std::to_string(w) + " x " + std::to_string(h);
            return false;
        }
        width = int(w);
        height = int(h);
        return true;
    }
    if (IsJpeg(bytes)) return JpegSize(bytes, width, height, error);
    error = bytes.empty() ? "no image data" : "the data is neither PNG nor JPEG";
    return false;
}

bool CheckImageSize(int64_t width, int64_t height, const ImageLimits& limits, std::string& error) {
    std::string size = std::to_string(width) + " x " + std::to_string(height) + " pixels";
    if (width > limits.maxSide || height > limits.maxSide) {
        error = "the picture is " + size + ", more than " + std::to_string(limits.maxSide) + " on a side";
        return false;
    }
    // Multiplied in 64 bits, where two int sides cannot overflow. With the default limits 16384 x
    // 4096 is exactly the maximum and passes, while 16384 x 4097 is refused.
    if (width * height > limits.maxPixels) {
        error =
            "the picture is " + size + ", more than " + std::to_string(limits.maxPixels) + " pixels in all";
        return false;
    }
    return true;
}

std::optional<std::vector<uint8_t>> ReadImageFile(const std::string& path, std::string& error,
                                                  const ImageLimits& limits) {
    std::string why;
    auto bytes = Files::ReadAllBytes(path, limits.maxFileBytes, &why);
    // `error` is touched only on failure and keeps its earlier text otherwise.
    if (!bytes) error = why;
    return bytes;
}

namespace {

// The rows of `source` (top row first, `pitch` bytes apart, 3 or 4 bytes a pixel) into `out`
// bottom row first with `channels` bytes a pixel; a pixel gains alpha 255 or loses its alpha.
void CopyRowsFlipped(const uint8_t* source, size_t pitch, int sourceChannels, int width, int height,
                     int channels, uint8_t* out) {
    // Output rows are packed, so `out` must hold height * row bytes. With three rows, source row 0
    // goes to output row 2.
    const size_t row = size_t(width) * size_t(channels);
    for (int y = 0; y < height; ++y) {
        const uint8_t* from = source + size_t(y) * pitch;
        uint8_t* to = out + size_t(height - 1 - y) * row;
        if (sourceChannels == channels) {
            std::memcpy(to, from, row);
        } else if (channels == 3) {
            for (int x = 0; x < width; ++x, from += 4, to += 3) std::memcpy(to, from, 3);
        } else {
            for (int x = 0; x < width; ++x, from += 3, to += 4) {
                std::memcpy(to, from, 3);
                to[3] = 255;
            }
        }
    }
}

bool DecodeAs(std::span<const uint8_t> bytes, DecodedImage& image, std::string& error,
              const ImageLimits& limits, bool rgbWithoutAlpha) {
    InitImageLibrary();
    int width = 0, height = 0;
    if (!ReadImageSize(bytes, width, height, error) || !CheckImageSize(width, height, limits, error))
        return false;
    bool png = IsPng(bytes);
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!rw) {
        error = SDL_GetError();
        return false;
    }
    SDL_Surface* loaded = png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
    // The loaders leave the stream open, so it is closed here whether or not decoding worked; the
    // surface has its own pixels.
    SDL_RWclose(rw);
    if (!loaded) {
        error = std::string(png ? "damaged PNG: " : "damaged JPEG: ") + IMG_GetError();
        return false;
    }
    // Format and colour key are read now because the conversion below frees this surface.
    Uint32 sourceFormat = loaded->format->format;
    bool colorKey = SDL_HasColorKey(loaded) == SDL_TRUE;
    bool paletteAlpha = false;
    // A palette's transparency sits in its colours and does not show in the pixel format.
    if (loaded->format->palette)
        for (int i = 0; i < loaded->format->palette->ncolors; ++i)
            paletteAlpha |= loaded->format->palette->colors[i].a != 255;
    // The buffer is sized from the surface, not the header, so the decoder's size has to pass the
    // limits too.
    if (!CheckImageSize(loaded->w, loaded->h, limits, error)) {
        SDL_FreeSurface(loaded);
        return false;
    }
    // Judged by format, not by looking at the pixels: an RGBA picture that is opaque throughout
    // still counts as having alpha.
    bool hasAlpha = SDL_ISPIXELFORMAT_ALPHA(sourceFormat) || colorKey || paletteAlpha;
    // RGBA and RGB pixels without a colour key are taken from the decoder's surface as they are;
    // anything else (a palette, grey, a colour key) is converted to RGBA by SDL first.
    SDL_Surface* pixels = loaded;
    int sourceChannels = 0;
    if (!colorKey && sourceFormat == SDL_PIXELFORMAT_RGBA32) sourceChannels = 4;
    if (!colorKey && sourceFormat == SDL_PIXELFORMAT_RGB24) sourceChannels = 3;
    if (sourceChannels == 0) {
        pixels = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        // The converted copy stands alone, so the original goes whether or not the conversion
        // worked, and `pixels` is then the one surface left to free.
        SDL_FreeSurface(loaded);
        if (!pixels) {
            error = SDL_GetError();
            return false;
        }
        sourceChannels = 4;
    }
    image.width = pixels->w;
    image.height = pixels->h;
    image.hasAlpha = hasAlpha;
    // A grey JPEG has no alpha: it was converted to RGBA above, and with `rgbWithoutAlpha` set the
    // copy drops the fourth byte again.
    image.channels = rgbWithoutAlpha && !hasAlpha ? 3 : 4;
    image.rgba.resize(size_t(image.width) * size_t(image.height) * size_t(image.channels));
    CopyRowsFlipped(static_cast<const uint8_t*>(pixels->pixels), size_t(pixels->pitch), sourceChannels,
                    image.width, image.height, image.channels, image.rgba.data());
    SDL_FreeSurface(pixels);
    return image.width > 0 && image.height > 0;
}

}  // namespace

bool Decode(std::span<const uint8_t> bytes, DecodedImage& image, std::string& error,
            const ImageLimits& limits) {
    return DecodeAs(bytes, image, error, limits, false);
}

bool DecodeForTexture(std::span<const uint8_t> bytes, DecodedImage& image, std::string& error,
                      const ImageLimits& limits) {
    return DecodeAs(bytes, image, error, limits, true);
}

std::vector<uint8_t> EncodePng(const uint8_t* pixels, int width, int height, int channels,
                               std::string& error) {
    InitImageLibrary();
    std::vector<uint8_t> out;
    SDL_Surface* surface = MakeSurface(pixels, width, height, channels);
    SDL_RWops* rw = surface ? WriteToVector(out) : nullptr;
    // The final 1 makes the saver close the stream, so `rw` is not closed here; the surface still
    // has to be freed below.
    if (!surface || !rw || IMG_SavePNG_RW(surface, rw, 1) != 0) {
        error = std::string("PNG encoding failed: ") + SDL_GetError();
        // A failed save may have written part of a file, and callers take an empty result as
        // failure.
        out.clear();
    }
    if (surface) SDL_FreeSurface(surface);
    return out;
}

std::vector<uint8_t> EncodeJpeg(const uint8_t* pixels, int width, int height, int channels, int quality,
                                std::string& error) {
    InitImageLibrary();
    std::vector<uint8_t> out;
    SDL_Surface* surface = MakeSurface(pixels, width, height, channels);
    SDL_RWops* rw = surface ? WriteToVector(out) : nullptr;
    // Quality is brought into range: 0 becomes 1 and 150 becomes 100.
    if (!surface || !rw || IMG_SaveJPG_RW(surface, rw, 1, std::clamp(quality, 1, 100)) != 0) {
        error = std::string("JPEG encoding failed: ") + SDL_GetError();
        out.clear();
    }
    if (surface) SDL_FreeSurface(surface);
    return out;
}

std::vector<uint8_t> EncodeExr(const uint8_t* pixels, int width, int height, int channels,
                               std::string& error) {
    // EXR keeps channels in name order (A, B, G, R) and rows top to bottom.
    const int count = channels == 4 ? 4 : 3;
    const char* names[4] = {"A", "B", "G", "R"};
    // Three channels start at "B", leaving out "A".
    const int first = count == 4 ? 0 : 1;
    std::vector<std::vector<float>> planes(size_t(count), std::vector<float>(size_t(width) * size_t(height)));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t* p =
                pixels + (size_t(height - 1 - y) * size_t(width) + size_t(x)) * size_t(channels);
            size_t i = size_t(y) * size_t(width) + size_t(x);
            for (int c = 0; c < count; ++c) {
                // With four channels c = 0 reads byte 3, the alpha; with three, `first` is 1 and c
                // = 0 reads byte 2, the blue.
                int source = 3 - (c + first);  // A->3, B->2, G->1, R->0
                planes[size_t(c)][i] = float(p[source]) / 255.0f;
            }
        }
    EXRHeader header;
    InitEXRHeader(&header);
    EXRImage image;
    InitEXRImage(&image);
    std::vector<float*> planePointers;
    // These point into `planes`, which must not change before the image is saved.
    for (auto& plane : planes) planePointers.push_back(plane.data());
    image.num_channels = count;
    image.images = reinterpret_cast<unsigned char**>(planePointers.data());
    image.width = width;
    image.height = height;
    std::vector<EXRChannelInfo> infos;
    infos.resize(size_t(count));
    std::vector<int> types(size_t(count), TINYEXR_PIXELTYPE_FLOAT);
    for (int c = 0; c < count; ++c) {
        std::snprintf(infos[size_t(c)].name, sizeof infos[size_t(c)].name, "%s", names[c + first]);
    }
    header.num_channels = count;
    // The header borrows memory that the vectors own, so it must not go to FreeEXRHeader, which
    // would free it a second time.
    header.channels = infos.data();
    header.pixel_types = types.data();
    // Stored and supplied types are the same array, so the floats are written without conversion
    // to half.
    header.requested_pixel_types = types.data();
    header.compression_type = TINYEXR_COMPRESSIONTYPE_ZIP;
    unsigned char* memory = nullptr;
    const char* message = nullptr;
    size_t size = SaveEXRImageToMemory(&image, &header, &memory, &message);
    std::vector<uint8_t> out;
    if (size == 0 || !memory) {
        error = std::string("EXR encoding failed: ") + (message ? message : "unknown reason");
        // The text was copied into `error` above, so the library's message can go.
        if (message) FreeEXRErrorMessage(message);
    } else {
        out.assign(memory, memory + size);
    }
    // The library allocates this buffer with malloc; it has been copied by now, and freeing null
    // after a failure does nothing.
    std::free(memory);
    return out;
}

}  // namespace engine::codec
