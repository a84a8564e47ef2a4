/*
 * Builds and frees the GL objects behind a render texture: colour texture, framebuffer and
 * optional depth-stencil buffer. Nothing is made at construction; Framebuffer() does it on first
 * need, taking a set made ahead when size and depth match and otherwise building one on the spot.
 * Sets made ahead sit in one shared queue that MakeNextAhead works through one at a time. GL names
 * count only for the device generation they were made in, so code that frees or reuses them asks
 * gl::Alive first. Change stamps tell whether the recorded painted area still describes the
 * contents, and a fence lets a read be asked for now and taken later.
 */
#include "engine/render/render_texture.h"

#include <deque>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/device_state.h"
#include "engine/render/gl.h"
#include "engine/render/graphics.h"

namespace engine {

// Depth is stored as 0 or 24 and nothing between: asking for 16 gives 24, and a negative value
// gives none.
RenderTexture::RenderTexture(int width, int height, int depthBits)
    : Texture(width, height, TextureFormat::RGBA32), depthBits_(depthBits > 0 ? 24 : 0) {}

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height, int depthBits) {
    // The object has to be owned by a shared_ptr, as ReadLater hands out weak_from_this(); the
    // private constructor rules out make_shared.
    return std::shared_ptr<RenderTexture>(new RenderTexture(width, height, depthBits));
}

RenderTexture::~RenderTexture() {
    // Graphics must stop pointing at this object before its framebuffer goes.
    if (Graphics::renderTarget() == this) Graphics::SetRenderTarget(nullptr);
    ReleaseFramebuffer();
}

// When the device generation has gone, the names are merely forgotten: in a new context the same
// numbers could belong to other objects.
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
    // Holds only while the stamp equals the one recorded by SetPaintedArea. If it was recorded at
    // stamp 7 and a later change moves the stamp to 8, the area is unknown again.
    if (paintedStamp_ == 0 || paintedStamp_ != changeStamp() || destroyed_) return std::nullopt;
    return paintedArea_;
}

void RenderTexture::SetPaintedArea(const RectInt& area) {
    paintedArea_ = area;
    paintedStamp_ = changeStamp();
}

unsigned RenderTexture::BindableName() {
    if (destroyed_ || !gl::Alive(gl::Generation())) return 0;
    // A texture sampled before anything was drawn into it gets its buffers here, so it reads as
    // transparent black. If making them fails there is no name, and the result is 0.
    if (!GpuValid()) Framebuffer();
    if (!glName_) return 0;
    glBindTexture(GL_TEXTURE_2D, glName_);
    if (samplingDirty_) ApplySampling();
    return glName_;
}

namespace {

// The buffers of one target: what Framebuffer makes for a render texture of this size and depth.
struct TargetBuffers {
    int width = 0, height = 0, depthBits = 0;
    GLuint texture = 0, framebuffer = 0, depthStencil = 0;
    uint64_t generation = 0;
};

// An entry starts in `named`, moves to `made` once MakeNextAhead has built its buffers, and leaves
// through TakeAhead or ForgetAhead.
struct AheadTargets {
    std::deque<TargetBuffers> named;  // size and depth only
    std::vector<TargetBuffers> made;
};

AheadTargets& Ahead() {
    static AheadTargets ahead;
    return ahead;
}

void DeleteBuffers(const TargetBuffers& b) {
    if (!gl::Alive(b.generation)) return;
    if (b.framebuffer) glDeleteFramebuffers(1, &b.framebuffer);
    if (b.depthStencil) glDeleteRenderbuffers(1, &b.depthStencil);
    if (b.texture) glDeleteTextures(1, &b.texture);
}

// The colour storage, framebuffer and depth and stencil of a target, into the bound texture
// `texture`; leaves the new framebuffer bound. False, with nothing left made but the texture,
// when the framebuffer is incomplete.
bool MakeBuffers(TargetBuffers& b) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, b.width, b.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &b.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, b.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, b.texture, 0);
    if (b.depthBits > 0) {
        glGenRenderbuffers(1, &b.depthStencil);
        glBindRenderbuffer(GL_RENDERBUFFER, b.depthStencil);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, b.width, b.height);
        // One packed renderbuffer serves both depth and stencil, so there is a single name to keep
        // and delete.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  b.depthStencil);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
    // Unbound before it is deleted. The caller still owns the texture and must free it.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (b.framebuffer) glDeleteFramebuffers(1, &b.framebuffer);
    if (b.depthStencil) glDeleteRenderbuffers(1, &b.depthStencil);
    b.framebuffer = b.depthStencil = 0;
    return false;
}

// A new render texture starts transparent black, its depth and stencil cleared.
void ClearNewTarget(int depthBits) {
    // glClear obeys the scissor box and the write masks, so these are opened first; otherwise
    // parts of the new storage could keep undefined contents. The state is left changed, and
    // MakeNextAhead restores it itself.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xff);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | (depthBits ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : 0u));
}

// Buffers made ahead for a target of this size and depth, taken; none when none waits.
std::optional<TargetBuffers> TakeAhead(int width, int height, int depthBits) {
    auto& made = Ahead().made;
    for (auto it = made.begin(); it != made.end(); ++it) {
        if (!gl::Alive(it->generation) || it->width != width || it->height != height ||
            it->depthBits != depthBits)
            continue;
        // Copied out before the erase, which invalidates the iterator. From here the caller owns
        // the GL names.
        TargetBuffers taken = *it;
        made.erase(it);
        return taken;
    }
    return std::nullopt;
}

}  // namespace

void RenderTexture::MakeAhead(int width, int height, int depthBits, int count) {
    if (!gl::Alive(gl::Generation())) return;
    TargetBuffers b;
    b.width = ClampSize(width);
    b.height = ClampSize(height);
    // Rounded the same way as in the constructor, because TakeAhead compares depths exactly: a
    // target named with 16 waits as 24 and fits a render texture asked for with 16.
    b.depthBits = depthBits > 0 ? 24 : 0;
    for (int i = 0; i < count; ++i) Ahead().named.push_back(b);
}

size_t RenderTexture::aheadWaiting() {
    return Ahead().named.size();
}

size_t RenderTexture::aheadReady() {
    return Ahead().made.size();
}

bool RenderTexture::MakeNextAhead() {
    auto& ahead = Ahead();
    if (ahead.named.empty() || !gl::Alive(gl::Generation())) return false;
    TargetBuffers b = ahead.named.front();
    // Taken off the queue before it is built, so a size that fails is dropped rather than tried
    // again on each call.
    ahead.named.pop_front();
    GLint framebuffer = 0, texture = 0, renderbuffer = 0, stencilMask = 0;
    GLboolean colorMask[4] = {}, depthMask = GL_TRUE;
    GLfloat clearColor[4] = {};
    // This can run between other drawing, so the state that MakeBuffers and ClearNewTarget touch
    // is saved here and put back at the end.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &renderbuffer);
    glGetIntegerv(GL_STENCIL_WRITEMASK, &stencilMask);
    glGetBooleanv(GL_COLOR_WRITEMASK, colorMask);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColor);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glGenTextures(1, &b.texture);
    glBindTexture(GL_TEXTURE_2D, b.texture);
    b.generation = gl::Generation();
    if (MakeBuffers(b)) {
        ClearNewTarget(b.depthBits);
        ahead.made.push_back(b);
    } else {
        glDeleteTextures(1, &b.texture);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(framebuffer));
    glBindTexture(GL_TEXTURE_2D, GLuint(texture));
    glBindRenderbuffer(GL_RENDERBUFFER, GLuint(renderbuffer));
    glStencilMask(GLuint(stencilMask));
    glColorMask(colorMask[0], colorMask[1], colorMask[2], colorMask[3]);
    glDepthMask(depthMask);
    glClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
    // Needs no else branch: ClearNewTarget turned the scissor test off, which is already right if
    // it was off before.
    if (scissor) glEnable(GL_SCISSOR_TEST);
    // True means that a name was used up, even if its framebuffer turned out incomplete; callers
    // can loop until false.
    return true;
}

void RenderTexture::ForgetAhead() {
    auto& ahead = Ahead();
    for (const TargetBuffers& b : ahead.made) DeleteBuffers(b);
    ahead.made.clear();
    ahead.named.clear();
}

unsigned RenderTexture::Framebuffer() {
    if (destroyed_ || !gl::Alive(gl::Generation())) return 0;
    if (GpuValid() && framebuffer_) return framebuffer_;
    // A new device: the old names went with the old context.
    framebuffer_ = depthStencil_ = 0;
    // The contents start afresh, so a painted area recorded earlier must no longer match.
    MarkChanged();
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    bool complete = false;
    if (std::optional<TargetBuffers> made = TakeAhead(width_, height_, depthBits_)) {
        // Its storage was made ahead; the texture takes this one's sampling as a new one does.
        ReleaseGpu();
        glName_ = made->texture;
        glGeneration_ = made->generation;
        glBindTexture(GL_TEXTURE_2D, glName_);
        samplingDirty_ = true;
        ApplySampling();
        framebuffer_ = made->framebuffer;
        depthStencil_ = made->depthStencil;
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        complete = true;
    } else {
        TargetBuffers b;
        b.width = width_;
        b.height = height_;
        b.depthBits = depthBits_;
        b.texture = CreateGpuTexture();
        complete = MakeBuffers(b);
        framebuffer_ = b.framebuffer;
        depthStencil_ = b.depthStencil;
    }
    // Must come while the new framebuffer is still bound, before the previous one returns. A set
    // made ahead is cleared once more here.
    if (complete) ClearNewTarget(depthBits_);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    if (!complete) {
        Log::Error("Render texture: the framebuffer is incomplete.");
        // With framebuffer_ back at 0, the next call tries again from the start.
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
    // Putting the stamp back keeps paintedArea() valid across a read. It was saved after
    // Framebuffer(), so buffers newly made by this call still count as a change.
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
    // Holds the texture weakly, so a pending read does not keep it alive.
    return std::unique_ptr<PendingPixels>(
        new PendingPixels(weak_from_this(), format, static_cast<void*>(fence), gl::Generation()));
}

PendingPixels::~PendingPixels() {
    // Reached with a fence when the pixels were never taken.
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
        // Cleared so that neither a second Take nor the destructor deletes the fence twice; a
        // second Take reads again without waiting on it.
        fence_ = nullptr;
    }
    auto target = std::static_pointer_cast<RenderTexture>(texture_.lock());
    // The pixels are read now, not at the time of asking, so anything drawn in between would show
    // up in them.
    return target ? target->ReadToTexture(format_) : nullptr;
}

void RenderTexture::Destroy() {
    if (Graphics::renderTarget() == this) Graphics::SetRenderTarget(nullptr);
    ReleaseFramebuffer();
    Texture::Destroy();
}

}  // namespace engine
