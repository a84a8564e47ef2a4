#pragma once
// A texture whose pixels live on the CPU: get and set pixels, Apply() to upload, decode from PNG
// or JPEG bytes and encode to PNG, JPEG, EXR or raw bytes. Rows run bottom to top: pixel (0, 0)
// is the lower-left corner, as drawn with uv (0, 0).

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/render/color.h"
#include "engine/render/texture.h"

namespace engine {

class Texture2D final : public Texture {
public:
    // A texture of the given size cleared to transparent black (sizes below 1 become 1).
    static std::shared_ptr<Texture2D> Create(int width, int height,
                                             TextureFormat format = TextureFormat::RGBA32,
                                             bool mipmaps = false);
    // A texture that keeps `pixels` as they are: width * height * BytesPerPixel(format) bytes, row by
    // row from the bottom. Null (and a logged error) when the bytes do not match the size.
    static std::shared_ptr<Texture2D> FromPixels(int width, int height, TextureFormat format,
                                                 std::vector<uint8_t>&& pixels, bool mipmaps = false);
    // Decodes PNG or JPEG bytes; null (and a logged error) for damaged or unknown data.
    static std::shared_ptr<Texture2D> FromImageBytes(std::span<const uint8_t> bytes, bool mipmaps = false);
    // A 1 x 1 opaque white texture shared by every draw without a texture.
    static const std::shared_ptr<Texture2D>& White();

    // Replaces size and pixels with a decoded image (RGBA32 or RGB24 as the image has alpha).
    // False and unchanged on damaged data.
    bool LoadImage(std::span<const uint8_t> bytes);
    // Changes size and format to the ones given and keeps `pixels` (as FromPixels); false and
    // unchanged when the bytes do not match the size.
    bool ReplacePixels(int width, int height, TextureFormat format, std::vector<uint8_t>&& pixels);
    // Changes size and format; pixels are cleared.
    void Reinitialize(int width, int height, TextureFormat format, bool mipmaps = false);

    bool hasMipmaps() const { return hasMipmaps_; }

    // Pixel access; coordinates outside the texture are clamped (or wrapped when repeating).
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& color);
    Color GetPixelBilinear(float u, float v) const;
    std::vector<Color32> GetPixels32() const;
    // Needs width() * height() colours; false otherwise.
    bool SetPixels32(std::span<const Color32> pixels);
    void Fill(const Color32& color);

    // The raw bytes in the texture's format, row by row from the bottom.
    std::span<const uint8_t> GetRawTextureData() const { return pixels_; }
    std::span<uint8_t> rawData() { return pixels_; }
    // Needs exactly width() * height() * BytesPerPixel(format()) bytes.
    bool LoadRawTextureData(std::span<const uint8_t> bytes);

    // Uploads the pixels at the next draw (and rebuilds mipmaps when the texture has them).
    void Apply(bool updateMipmaps = true);

    // Encoders; an empty result (and a logged error) when the texture is destroyed.
    std::vector<uint8_t> EncodeToPNG() const;
    std::vector<uint8_t> EncodeToJPG(int quality = 75) const;  // quality clamped to 1..100
    std::vector<uint8_t> EncodeToEXR() const;                  // 32-bit float RGBA, ZIP-compressed

    // Whether every pixel has full alpha, so that sampling anywhere gives alpha 1: worked out from
    // the pixels as they were last uploaded, or from the CPU pixels while an upload is pending.
    bool fullyOpaque() const;

    void Destroy() override;
    unsigned BindableName() override;

private:
    Texture2D(int width, int height, TextureFormat format, bool mipmaps);
    Texture2D(int width, int height, TextureFormat format, bool mipmaps, std::vector<uint8_t>&& pixels);
    size_t Offset(int x, int y) const;
    // New pixels to upload at the next draw: what the texture shows changes.
    void PixelsChanged();

    bool ScanOpaque() const;

    std::vector<uint8_t> pixels_;
    bool uploadPending_ = true;
    bool uploadedOpaque_ = false;
};

}  // namespace engine
