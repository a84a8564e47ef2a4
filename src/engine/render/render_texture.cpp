#include "engine/render/render_texture.h"

#include "engine/core/log.h"
#include "engine/render/device_state.h"
#include "engine/render/gl.h"
#include "engine/render/graphics.h"

namespace engine {

RenderTexture::RenderTexture(int width, int height, int depthBits)
    : Texture(width, height, TextureFormat::RGBA32), depthBits_(depthBits > 0 ? 24 : 0) {}

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height, int depthBits) {
    return std::shared_ptr<RenderTexture>(new RenderTexture(width, height, depthBits));
}

RenderTexture::~RenderTexture() {
    if (Graphics::renderTarget() == this) Graphics::SetRenderTarget(nullptr);
    ReleaseFramebuffer();
}

void RenderTexture::ReleaseFramebuffer() {
    if (gl::Alive(glGeneration_)) {
        // Drawing goes back to the screen rather than to a framebuffer that no longer exists.
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        if (framebuffer_ && GLuint(bound) == framebuffer_) {
            glBindFramebuffer(GL_FRAMEBUFFER, device::ScreenFramebuffer());
            glViewport(0, 0, device::ScreenWidth(), device::ScreenHeight());
        }
        if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
        if (depthStencil_) glDeleteRenderbuffers(1, &depthStencil_);
    }
    framebuffer_ = depthStencil_ = 0;
}

std::optional<RectInt> RenderTexture::paintedArea() const {
    if (paintedStamp_ == 0 || paintedStamp_ != changeStamp() || destroyed_) return std::nullopt;
    return paintedArea_;
}

void RenderTexture::SetPaintedArea(const RectInt& area) {
    paintedArea_ = area;
    paintedStamp_ = changeStamp();
}

unsigned RenderTexture::BindableName() {
    if (destroyed_ || !gl::Alive(gl::Generation())) return 0;
    if (!GpuValid()) Framebuffer();
    if (!glName_) return 0;
    glBindTexture(GL_TEXTURE_2D, glName_);
    if (samplingDirty_) ApplySampling();
    return glName_;
}

unsigned RenderTexture::Framebuffer() {
    if (destroyed_ || !gl::Alive(gl::Generation())) return 0;
    if (GpuValid() && framebuffer_) return framebuffer_;
    // A new device: the old names went with the old context.
    framebuffer_ = depthStencil_ = 0;
    MarkChanged();
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    CreateGpuTexture();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, glName_, 0);
    if (depthBits_ > 0) {
        glGenRenderbuffers(1, &depthStencil_);
        glBindRenderbuffer(GL_RENDERBUFFER, depthStencil_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width_, height_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  depthStencil_);
    }
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        // A new render texture starts transparent black.
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glStencilMask(0xff);
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | (depthBits_ ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : 0u));
    }
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    if (!complete) {
        Log::Error("Render texture: the framebuffer is incomplete.");
        ReleaseFramebuffer();
        ReleaseGpu();
        return 0;
    }
    return framebuffer_;
}

void RenderTexture::MakeCurrent() {
    Graphics::SetRenderTarget(this);
}

void RenderTexture::Clear(const Color& color) {
    RenderTargetScope scope(this);
    Graphics::Clear(true, true, color);
}

std::shared_ptr<Texture2D> RenderTexture::ReadToTexture(TextureFormat format) {
    if (destroyed_ || !Framebuffer()) return nullptr;
    auto texture = Texture2D::Create(width_, height_, format);
    // Bound only to be read: what it shows stays as it was.
    const uint64_t stamp = changeStamp_;
    bool read = false;
    {
        RenderTargetScope scope(this);
        read = Graphics::ReadPixels(*texture, {0, 0, width_, height_});
    }
    changeStamp_ = stamp;
    return read ? texture : nullptr;
}

std::unique_ptr<PendingPixels> RenderTexture::ReadLater(TextureFormat format) {
    if (destroyed_ || !Framebuffer()) return nullptr;
    // The fence passes once everything asked of the device before it is done; the flush starts
    // that work now rather than at the frame's end.
    GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    if (!fence) {
        gl::CheckErrors("ReadLater");
        return nullptr;
    }
    glFlush();
    return std::unique_ptr<PendingPixels>(
        new PendingPixels(weak_from_this(), format, static_cast<void*>(fence), gl::Generation()));
}

PendingPixels::~PendingPixels() {
    if (fence_ && gl::Alive(generation_)) glDeleteSync(static_cast<GLsync>(fence_));
}

std::shared_ptr<Texture2D> PendingPixels::Take() {
    if (!gl::Alive(generation_)) return nullptr;
    if (fence_) {
        // A second at a time, until the device has finished (or reports a failure).
        const GLuint64 second = 1000000000u;
        GLenum state = GL_TIMEOUT_EXPIRED;
        while (state == GL_TIMEOUT_EXPIRED)
            state = glClientWaitSync(static_cast<GLsync>(fence_), GL_SYNC_FLUSH_COMMANDS_BIT, second);
        glDeleteSync(static_cast<GLsync>(fence_));
        fence_ = nullptr;
    }
    auto target = std::static_pointer_cast<RenderTexture>(texture_.lock());
    return target ? target->ReadToTexture(format_) : nullptr;
}

void RenderTexture::Destroy() {
    if (Graphics::renderTarget() == this) Graphics::SetRenderTarget(nullptr);
    ReleaseFramebuffer();
    Texture::Destroy();
}

}  // namespace engine
