#pragma once
// Base of every texture that can be drawn: size, wrap and filter, the GPU texture behind it and
// an explicit Destroy. Textures are assets held by shared_ptr; a destroyed texture stays a valid
// object that draws as nothing (and has no pixels), so a sprite naming it is never left with
// freed memory. isDestroyed() lets holders test it.

#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeinfo>

namespace engine {

enum class TextureFormat { RGBA32, RGB24, Alpha8 };
enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Clamp, Repeat, Mirror };

int BytesPerPixel(TextureFormat format);

class Texture : public std::enable_shared_from_this<Texture> {
public:
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Sizes are kept within 1..maxSize (the common GL limit), so a bad size cannot ask for
    // gigabytes of pixels.
    static constexpr int maxSize = 16384;

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }

    FilterMode filterMode() const { return filter_; }
    void setFilterMode(FilterMode mode);
    TextureWrapMode wrapMode() const { return wrap_; }
    void setWrapMode(TextureWrapMode mode);

    // Frees the pixels and the GPU texture. Drawing with it afterwards draws nothing.
    virtual void Destroy();
    bool isDestroyed() const { return destroyed_; }

    // The GL texture name to bind, uploading what changed; 0 when destroyed or without a device.
    virtual unsigned BindableName() = 0;

    // Renewed whenever what the texture shows may have changed (new pixels applied, drawn into,
    // sampled differently, destroyed): a picture drawn with it is out of date when this differs
    // from the stamp it had then. Never handed out twice, so a texture made anew at the same
    // address does not pass for an old one.
    uint64_t changeStamp() const { return changeStamp_; }
    void MarkChanged();

protected:
    Texture(int width, int height, TextureFormat format);
    static int ClampSize(int size);  // logs a size it had to change from above maxSize
    void ReleaseGpu();
    void ApplySampling();  // writes filter and wrap to the bound GL texture
    bool GpuValid() const;
    unsigned CreateGpuTexture();  // a fresh GL texture, bound, with this texture's sampling

    int width_ = 0;
    int height_ = 0;
    TextureFormat format_ = TextureFormat::RGBA32;
    FilterMode filter_ = FilterMode::Bilinear;
    TextureWrapMode wrap_ = TextureWrapMode::Clamp;
    bool destroyed_ = false;
    bool hasMipmaps_ = false;
    uint64_t changeStamp_ = 0;
    unsigned glName_ = 0;
    uint64_t glGeneration_ = 0;  // which device made glName_
    bool samplingDirty_ = true;
};

// The texture as the final kind `T`, or null. Comparing the type answers without the
// class-hierarchy search of a cast, which a per-draw check would pay.
template <class T>
T* AsKind(const Texture* texture) {
    static_assert(std::is_final_v<std::remove_const_t<T>>);
    return texture && typeid(*texture) == typeid(std::remove_const_t<T>)
               ? static_cast<T*>(const_cast<Texture*>(texture))
               : nullptr;
}

}  // namespace engine
