/*
 * Holds a texture's pixels in main memory and copies them to GL when the texture is next bound.
 * SetPixel, SetPixels32 and Fill change only the memory copy, so Apply must follow them to show
 * the result; loading raw data, loading an image and reinitialising mark the upload themselves.
 * While the texture is not destroyed, the buffer holds exactly width * height * bytes per pixel
 * with no padding between rows, and the index arithmetic relies on that.
 */
#include "engine/render/texture_2d.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/log.h"
#include "engine/render/gl.h"
#include "engine/render/image_codec.h"

namespace engine {
namespace {

uint8_t ToByte(float v) {
    // Rounds to the nearest byte after clamping: 0.5 gives 127.5, stored as 128.
    return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

int WrapCoordinate(int v, int size, TextureWrapMode wrap) {
    // The remainder of a negative number is negative in C++, hence the second step: -1 in a size
    // of 4 gives -1, then 3.
    if (wrap == TextureWrapMode::Repeat) return ((v % size) + size) % size;
    return std::clamp(v, 0, size - 1);
}

// RGB or RGBA bytes of any texture format, for the encoders.
std::vector<uint8_t> EncoderPixels(const Texture2D& t, int& channels) {
    auto raw = t.GetRawTextureData();
    if (t.format() == TextureFormat::Alpha8) {
        channels = 4;
        // Starting from 255 leaves the colour white; only each fourth byte is then replaced by the
        // stored alpha, as GetPixel reports it.
        std::vector<uint8_t> out(raw.size() * 4, 255);
        for (size_t i = 0; i < raw.size(); ++i) out[i * 4 + 3] = raw[i];
        return out;
    }
    channels = BytesPerPixel(t.format());
    return {raw.begin(), raw.end()};
}

}  // namespace

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipmaps)
    : Texture(width, height, format) {
    hasMipmaps_ = mipmaps;
    // Uses the members rather than the parameters, since the base class may have clamped the size.
    pixels_.assign(size_t(width_) * size_t(height_) * size_t(BytesPerPixel(format_)), 0);
}

// Takes the buffer without checking its length; FromPixels runs PixelsFit first.
Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipmaps, std::vector<uint8_t>&& pixels)
    : Texture(width, height, format), pixels_(std::move(pixels)) {
    hasMipmaps_ = mipmaps;
}

namespace {

bool PixelsFit(int width, int height, TextureFormat format, size_t bytes) {
    // The range is tested before the product, so a negative size is never converted to a huge
    // unsigned one, and the largest product is 16384 * 16384 * 4 = 1073741824 bytes.
    if (width < 1 || height < 1 || width > Texture::maxSize || height > Texture::maxSize ||
        bytes != size_t(width) * size_t(height) * size_t(BytesPerPixel(format))) {
        Log::Error("Texture: the pixels do not match the texture's size and format.");
        return false;
    }
    return true;
}

}  // namespace

std::shared_ptr<Texture2D> Texture2D::FromPixels(int width, int height, TextureFormat format,
                                                 std::vector<uint8_t>&& pixels, bool mipmaps) {
    if (!PixelsFit(width, height, format, pixels.size())) return nullptr;
    auto texture =
        std::shared_ptr<Texture2D>(new Texture2D(width, height, format, mipmaps, std::move(pixels)));
    texture->PixelsChanged();
    return texture;
}

// Refused input leaves the texture as it was. Accepted input also revives a destroyed texture, and
// holders of the pointer see the new picture. The mipmap setting is kept.
bool Texture2D::ReplacePixels(int width, int height, TextureFormat format, std::vector<uint8_t>&& pixels) {
    if (!PixelsFit(width, height, format, pixels.size())) return false;
    // The GL texture must go when the format may change: BindableName sets the Alpha8 swizzle but
    // does not reset it for other formats, so a reused name would keep it.
    ReleaseGpu();
    destroyed_ = false;
    width_ = width;
    height_ = height;
    format_ = format;
    pixels_ = std::move(pixels);
    PixelsChanged();
    return true;
}

std::shared_ptr<Texture2D> Texture2D::Create(int width, int height, TextureFormat format, bool mipmaps) {
    return std::shared_ptr<Texture2D>(new Texture2D(width, height, format, mipmaps));
}

std::shared_ptr<Texture2D> Texture2D::FromImageBytes(std::span<const uint8_t> bytes, bool mipmaps) {
    // The single pixel is a placeholder that LoadImage replaces; if decoding fails it is dropped
    // with the texture.
    auto texture = Create(1, 1, TextureFormat::RGBA32, mipmaps);
    if (!texture->LoadImage(bytes)) return nullptr;
    return texture;
}

const std::shared_ptr<Texture2D>& Texture2D::White() {
    // Made on first use and then shared by all callers, so editing or destroying it would affect
    // each of them.
    static const std::shared_ptr<Texture2D> white = [] {
        auto t = Create(1, 1, TextureFormat::RGBA32);
        t->Fill({255, 255, 255, 255});
        return t;
    }();
    return white;
}

bool Texture2D::LoadImage(std::span<const uint8_t> bytes) {
    codec::DecodedImage image;
    std::string error;
    if (!codec::DecodeForTexture(bytes, image, error)) {
        Log::Error("Texture: the image could not be read (" + error + ").");
        return false;
    }
    // ReplacePixels would refuse this size too, but here the message can give the image's
    // dimensions.
    if (image.width > maxSize || image.height > maxSize) {
        Log::Error("Texture: the image could not be read (" + std::to_string(image.width) + " x " +
                   std::to_string(image.height) + " pixels is larger than a texture can be).");
        return false;
    }
    return ReplacePixels(image.width, image.height,
                         image.channels == 4 ? TextureFormat::RGBA32 : TextureFormat::RGB24,
                         std::move(image.rgba));
}

// Unlike ReplacePixels, it clamps a bad size instead of refusing it, and the old pixels are
// replaced by zeros. It too revives a destroyed texture.
void Texture2D::Reinitialize(int width, int height, TextureFormat format, bool mipmaps) {
    ReleaseGpu();
    destroyed_ = false;
    width_ = ClampSize(width);
    height_ = ClampSize(height);
    format_ = format;
    hasMipmaps_ = mipmaps;
    pixels_.assign(size_t(width_) * size_t(height_) * size_t(BytesPerPixel(format_)), 0);
    PixelsChanged();
}

size_t Texture2D::Offset(int x, int y) const {
    x = WrapCoordinate(x, width_, wrap_);
    y = WrapCoordinate(y, height_, wrap_);
    // In an RGB24 texture 4 pixels wide, (1, 2) lies at (2 * 4 + 1) * 3 = 27.
    return (size_t(y) * size_t(width_) + size_t(x)) * size_t(BytesPerPixel(format_));
}

Color Texture2D::GetPixel(int x, int y) const {
    if (pixels_.empty()) return Color::clear();
    const uint8_t* p = &pixels_[Offset(x, y)];
    switch (format_) {
        case TextureFormat::RGBA32:
            return Color32(p[0], p[1], p[2], p[3]).ToColor();
        case TextureFormat::RGB24:
            return Color32(p[0], p[1], p[2], 255).ToColor();
        case TextureFormat::Alpha8:
            return {1, 1, 1, float(p[0]) / 255.0f};
    }
    return Color::clear();
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
    if (pixels_.empty()) return;
    uint8_t* p = &pixels_[Offset(x, y)];
    switch (format_) {
        case TextureFormat::RGBA32:
            // Only alpha is particular to RGBA32; the colour bytes are written by the RGB24 case
            // below.
            p[3] = ToByte(color.a);
            [[fallthrough]];
        case TextureFormat::RGB24:
            p[0] = ToByte(color.r);
            p[1] = ToByte(color.g);
            p[2] = ToByte(color.b);
            break;
        case TextureFormat::Alpha8:
            p[0] = ToByte(color.a);
            break;
    }
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    // Pixel centres lie at half positions: with a width of 4, u = 0.5 gives 1.5, an even mix of
    // pixels 1 and 2.
    float fx = u * float(width_) - 0.5f, fy = v * float(height_) - 0.5f;
    // Floor, not a plain cast, because u = 0 gives -0.5: the left pixel must be -1 with a weight
    // of 0.5, and GetPixel then resolves -1 by the wrap mode.
    int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
    float tx = fx - float(x0), ty = fy - float(y0);
    Color bottom = Color::Lerp(GetPixel(x0, y0), GetPixel(x0 + 1, y0), tx);
    Color top = Color::Lerp(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), tx);
    return Color::Lerp(bottom, top, ty);
}

std::vector<Color32> Texture2D::GetPixels32() const {
    std::vector<Color32> out;
    if (pixels_.empty()) return out;
    size_t n = size_t(width_) * size_t(height_);
    out.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* p;
        switch (format_) {
            case TextureFormat::RGBA32:
                p = &pixels_[i * 4];
                out[i] = {p[0], p[1], p[2], p[3]};
                break;
            case TextureFormat::RGB24:
                p = &pixels_[i * 3];
                out[i] = {p[0], p[1], p[2], 255};
                break;
            case TextureFormat::Alpha8:
                out[i] = {255, 255, 255, pixels_[i]};
                break;
        }
    }
    return out;
}

bool Texture2D::SetPixels32(std::span<const Color32> pixels) {
    size_t n = size_t(width_) * size_t(height_);
    // The destroyed test cannot be left to the count: Destroy empties the buffer but keeps width
    // and height, so a matching count would pass and the copies would write outside it.
    if (destroyed_ || pixels.size() != n) {
        Log::Error("Texture: SetPixels32 needs one colour per pixel.");
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        const Color32& c = pixels[i];
        switch (format_) {
            case TextureFormat::RGBA32:
                // Copies the colour as raw bytes, which relies on Color32 holding r, g, b, a in
                // that order; RGB24 takes the first three.
                std::memcpy(&pixels_[i * 4], &c, 4);
                break;
            case TextureFormat::RGB24:
                std::memcpy(&pixels_[i * 3], &c, 3);
                break;
            case TextureFormat::Alpha8:
                pixels_[i] = c.a;
                break;
        }
    }
    return true;
}

void Texture2D::Fill(const Color32& color) {
    if (pixels_.empty()) return;
    std::vector<Color32> all(size_t(width_) * size_t(height_), color);
    SetPixels32(all);
}

bool Texture2D::LoadRawTextureData(std::span<const uint8_t> bytes) {
    // A destroyed texture has an empty buffer, so empty input would match its size; the flag makes
    // that an error as well.
    if (destroyed_ || bytes.size() != pixels_.size()) {
        Log::Error("Texture: raw data does not match the texture's size and format.");
        return false;
    }
    std::memcpy(pixels_.data(), bytes.data(), bytes.size());
    PixelsChanged();
    return true;
}

// The flag makes the next bind upload the pixels, and the new stamp tells holders that anything
// drawn with the texture is out of date.
void Texture2D::PixelsChanged() {
    uploadPending_ = true;
    MarkChanged();
}

// Mipmaps are always rebuilt with the upload; the flag is kept for callers that pass it.
void Texture2D::Apply(bool /*updateMipmaps*/) {
    PixelsChanged();
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
    if (destroyed_) {
        Log::Error("Texture: a destroyed texture cannot be encoded.");
        return {};
    }
    int channels = 4;
    auto pixels = EncoderPixels(*this, channels);
    std::string error;
    auto out = codec::EncodePng(pixels.data(), width_, height_, channels, error);
    // An empty result is how the encoder's failure is recognised here; the caller then gets the
    // empty vector.
    if (out.empty()) Log::Error("Texture: " + error);
    return out;
}

std::vector<uint8_t> Texture2D::EncodeToJPG(int quality) const {
    if (destroyed_) {
        Log::Error("Texture: a destroyed texture cannot be encoded.");
        return {};
    }
    int channels = 4;
    auto pixels = EncoderPixels(*this, channels);
    std::string error;
    auto out =
        codec::EncodeJpeg(pixels.data(), width_, height_, channels, std::clamp(quality, 1, 100), error);
    if (out.empty()) Log::Error("Texture: " + error);
    return out;
}

std::vector<uint8_t> Texture2D::EncodeToEXR() const {
    if (destroyed_) {
        Log::Error("Texture: a destroyed texture cannot be encoded.");
        return {};
    }
    int channels = 4;
    auto pixels = EncoderPixels(*this, channels);
    std::string error;
    // The encoder is given the same 8-bit channels as for PNG, so the result has no more precision
    // than the stored pixels.
    auto out = codec::EncodeExr(pixels.data(), width_, height_, channels, error);
    if (out.empty()) Log::Error("Texture: " + error);
    return out;
}

void Texture2D::Destroy() {
    Texture::Destroy();
    pixels_.clear();
    // Clearing alone keeps the capacity, so this asks for the memory to be given back.
    pixels_.shrink_to_fit();
}

// Looks at each fourth byte from index 3, the alpha of RGBA32. Alpha8 counts as not opaque even
// when all its bytes are 255.
bool Texture2D::ScanOpaque() const {
    if (format_ == TextureFormat::RGB24) return true;
    if (format_ != TextureFormat::RGBA32 || pixels_.empty()) return false;
    for (size_t i = 3; i < pixels_.size(); i += 4)
        if (pixels_[i] != 255) return false;
    return true;
}

bool Texture2D::fullyOpaque() const {
    // The saved answer describes the pixels last uploaded. After SetPixel without Apply it still
    // fits what GL draws; once an upload is pending or the GL texture is gone, the memory copy is
    // scanned instead.
    return (uploadPending_ || !GpuValid()) ? ScanOpaque() : uploadedOpaque_;
}

unsigned Texture2D::BindableName() {
    if (destroyed_ || !gl::Alive(gl::Generation())) return 0;
    // A lost device leaves a name that is no longer valid, so the pixels are sent again to the new
    // texture even when no edit is pending.
    bool fresh = !GpuValid();
    if (fresh) CreateGpuTexture();
    glBindTexture(GL_TEXTURE_2D, glName_);
    if (fresh || uploadPending_) {
        GLenum internal = GL_RGBA8, layout = GL_RGBA;
        if (format_ == TextureFormat::RGB24) internal = GL_RGB8, layout = GL_RGB;
        if (format_ == TextureFormat::Alpha8) internal = GL_R8, layout = GL_RED;
        glTexImage2D(GL_TEXTURE_2D, 0, GLint(internal), width_, height_, 0, layout, GL_UNSIGNED_BYTE,
                     pixels_.data());
        if (format_ == TextureFormat::Alpha8) {
            // Sampled as white with the byte as alpha, so text and masks need no shader of their own.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
        }
        // Must follow the upload, since the smaller levels are computed from level 0.
        if (hasMipmaps_) glGenerateMipmap(GL_TEXTURE_2D);
        uploadPending_ = false;
        // Scanned once per upload so that fullyOpaque need not read the pixels at each call.
        uploadedOpaque_ = ScanOpaque();
    }
    // A fresh texture already has its sampling, so this serves filter or wrap changes made later.
    // It needs the texture bound above.
    if (samplingDirty_) ApplySampling();
    return glName_;
}

}  // namespace engine
