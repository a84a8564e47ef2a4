#pragma once
// A texture drawn into on the GPU: an RGBA8 colour texture with an optional 24-bit depth and
// 8-bit stencil buffer. Cameras render into it, Graphics draws quads and blits into it, and its
// pixels come back to the CPU through Graphics::ReadPixels or ReadToTexture.
//
// Its GL texture, framebuffer and depth buffer are made when it is first drawn into or sampled.
// Making them takes the software rasteriser a millisecond or two of the drawing thread (the memory
// of each buffer taken and cleared), so a game that knows it will soon need targets of a size can
// name them ahead (MakeAhead): the render module makes them in frames with time to spare, and the
// first render texture of that size and depth to need its buffers takes them. It is cleared just
// as a new one is, so nothing drawn or read differs; without one made ahead it makes its own.

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/render/color.h"
#include "engine/render/rect.h"
#include "engine/render/texture.h"
#include "engine/render/texture_2d.h"

namespace engine {

class RenderTexture;

// The pixels of a render texture asked for now and taken later: asking waits for nothing, and
// the take waits only for what the device has not finished of what was drawn before the ask, so
// the main thread's work in between overlaps the rasteriser's.
class PendingPixels {
public:
    PendingPixels(const PendingPixels&) = delete;
    PendingPixels& operator=(const PendingPixels&) = delete;
    ~PendingPixels();

    // The pixels as a new CPU texture; waits for the drawing when it is not finished. Null when
    // the render texture or the device went in between.
    std::shared_ptr<Texture2D> Take();

private:
    friend class RenderTexture;
    PendingPixels(std::weak_ptr<Texture> texture, TextureFormat format, void* fence, uint64_t generation)
        : texture_(std::move(texture)), format_(format), fence_(fence), generation_(generation) {}

    std::weak_ptr<Texture> texture_;
    TextureFormat format_;
    void* fence_ = nullptr;
    uint64_t generation_ = 0;
};

class RenderTexture final : public Texture {
public:
    // depthBits: 0 for none, 24 (or more) for depth with stencil.
    static std::shared_ptr<RenderTexture> Create(int width, int height, int depthBits = 0);

    // Names `count` targets of this size and depth to be made in frames with time to spare, for
    // render textures that will need their buffers later; ignored without a device.
    static void MakeAhead(int width, int height, int depthBits, int count = 1);
    // Targets named and not made yet.
    static size_t aheadWaiting();
    // Makes the target named longest ago; false when none is waiting or no device is open. The
    // bound framebuffer, texture and renderbuffer and the clear state are as they were before.
    static bool MakeNextAhead();
    // Targets made ahead and not taken yet.
    static size_t aheadReady();
    // Forgets the named targets and frees those made and not taken (the device or the engine
    // going).
    static void ForgetAhead();
    ~RenderTexture() override;

    int depthBits() const { return depthBits_; }
    bool hasStencil() const { return depthBits_ > 0; }

    // Makes it the target of Graphics' drawing (Graphics::SetRenderTarget(this)).
    void MakeCurrent();
    // Clears colour (and depth and stencil when present).
    void Clear(const Color& color);
    // Reads the whole texture into a new CPU texture (RGBA32 or RGB24); null when destroyed or
    // without a device.
    std::shared_ptr<Texture2D> ReadToTexture(TextureFormat format = TextureFormat::RGBA32);
    // The same read, taken later (PendingPixels::Take) once what was drawn into it so far is
    // finished; null when destroyed or without a device. Its pixels must not be drawn over before
    // the take.
    std::unique_ptr<PendingPixels> ReadLater(TextureFormat format = TextureFormat::RGBA32);

    // The pixels a camera last drew into, in texture pixels: every pixel outside them is
    // transparent black for as long as nothing else draws into the texture. None when that is
    // not known.
    std::optional<RectInt> paintedArea() const;
    // Called just after drawing `area` over a texture that is transparent black outside it.
    void SetPaintedArea(const RectInt& area);

    void Destroy() override;
    unsigned BindableName() override;
    // The GL framebuffer to draw into (made on demand); 0 when destroyed or without a device.
    unsigned Framebuffer();

private:
    RenderTexture(int width, int height, int depthBits);
    void ReleaseFramebuffer();

    int depthBits_ = 0;
    RectInt paintedArea_;
    uint64_t paintedStamp_ = 0;  // the change stamp the painted area holds for (0: none)
    unsigned framebuffer_ = 0;
    unsigned depthStencil_ = 0;
};

}  // namespace engine
