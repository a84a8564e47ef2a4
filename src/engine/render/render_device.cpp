/*
 * Keeps the one open display with its GL context, the offscreen screen framebuffer that frames are
 * drawn into, and the vertex and index buffers shared by streamed draws. Opening closes any
 * earlier device, stores the display, gives it a new generation number, builds the framebuffer and
 * then prepares the built-in shaders. All of this lives in a single DeviceState, which the
 * RenderDevice, gl and device functions read. Objects made on the GPU remember their generation,
 * so StreamBuffers can tell whether its names belong to the current context and remake them if
 * not. Closing runs in the opposite direction, with the context destroyed after the objects in it.
 */
#include "engine/render/render_device.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/render/device_state.h"
#include "engine/render/display.h"
#include "engine/render/draw_list.h"
#include "engine/render/draw_warm_up.h"
#include "engine/render/gl.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"

namespace engine {
namespace {

struct DeviceState {
    std::unique_ptr<Display> display;
    // Number of the open device, or 0 while none is open.
    uint64_t generation = 0;
    // Goes up with each start and is not reset by closing, so a reopened device gets a new number:
    // the first is 1, the next 2. Reusing a number would make names from a closed context look
    // current.
    uint64_t nextGeneration = 1;
    unsigned framebuffer = 0, color = 0, depthStencil = 0;
    int width = 0, height = 0;
    device::StreamBuffers stream;  // the shared one
};

DeviceState& State() {
    static DeviceState state;
    return state;
}

// Zeroing the names after deletion makes a second call harmless, and lets MakeScreen call this
// before anything has been made.
void ReleaseScreen() {
    DeviceState& s = State();
    if (s.framebuffer) glDeleteFramebuffers(1, &s.framebuffer);
    if (s.color) glDeleteTextures(1, &s.color);
    if (s.depthStencil) glDeleteRenderbuffers(1, &s.depthStencil);
    s.framebuffer = s.color = s.depthStencil = 0;
}

// Replaces the screen framebuffer, losing its previous contents, and leaves the new one bound with
// a viewport covering it. Sizes below 1 are raised to 1, so a 0 x 600 request gives 1 x 600.
bool MakeScreen(int width, int height) {
    DeviceState& s = State();
    ReleaseScreen();
    s.width = std::max(1, width);
    s.height = std::max(1, height);
    glGenTextures(1, &s.color);
    glBindTexture(GL_TEXTURE_2D, s.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, s.width, s.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The texture has a single level, while GL's default minifying filter expects mipmaps and
    // would leave it incomplete for sampling.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenRenderbuffers(1, &s.depthStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, s.depthStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, s.width, s.height);
    glGenFramebuffers(1, &s.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, s.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, s.depthStencil);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("Drawing: the screen framebuffer is incomplete.");
        return false;
    }
    // New storage has undefined contents, so it is cleared to opaque black at once. Recording the
    // depth and stencil clear lets a camera drawing to the screen skip its own until something
    // writes them.
    glViewport(0, 0, s.width, s.height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    ScreenDepthAndStencilCleared();
    return true;
}

// The built-in programs are compiled as the device opens, not at their first draw in the middle of
// play (the game's own are compiled as they are registered).
void PrepareBuiltInShaders() {
    for (const char* name : {"Unlit/Texture", "Unlit/MaskedTexture", "Unlit/Color"})
        if (auto shader = Shader::Find(name)) {
            shader->Prepare();
            if (Shader* plain = shader->withoutCutoff()) plain->Prepare();
        }
}

// Takes ownership of the display; a null one, from a failed open, returns false with the state
// untouched.
bool Start(std::unique_ptr<Display> display, int width, int height) {
    if (!display) return false;
    DeviceState& s = State();
    // Stored before anything can fail, because Close() does nothing without a display and the
    // failure path below relies on it to clean up.
    s.display = std::move(display);
    s.generation = s.nextGeneration++;
    // Rows of pixels are tightly packed in both directions. With GL's default alignment of 4, a 3
    // pixel wide RGB row of 9 bytes would be taken as 12.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (!MakeScreen(width, height)) {
        RenderDevice::Close();
        return false;
    }
    PrepareBuiltInShaders();
    // And their draws' code, in the states the engine's own drawing uses most: a first frame's
    // now, the rest in the first frames with time to spare.
    DrawWarmUp::AddBuiltInDraws();
    Log::Info("Drawing on " + RenderDevice::Description());
    return true;
}

}  // namespace

namespace gl {
uint64_t Generation() {
    return State().generation;
}

// Logs every pending error and returns true if there were none. Without a device there is no
// context to ask, so that also counts as true.
bool CheckErrors(const char* where) {
    if (!State().display) return true;
    bool clean = true;
    // glGetError hands back one recorded error and clears it, so it is called until nothing is
    // left; otherwise a leftover would be blamed on a later caller's place.
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%04x", e);
        Log::Error(std::string("Drawing: GL error ") + code + " in " + where + ".");
        clean = false;
    }
    return clean;
}
}  // namespace gl

bool RenderDevice::OpenWindow(std::string_view title, int width, int height) {
    Close();
    auto display = OpenSdlWindowDisplay(title, width, height);
    if (!display) return false;
    // The drawable size in pixels can differ from the requested window size on high density
    // displays, and the framebuffer must match the pixels.
    int w = width, h = height;
    display->DrawableSize(w, h);
    return Start(std::move(display), w, h);
}

bool RenderDevice::OpenHeadless(int width, int height) {
    Close();
    return Start(OpenEglSurfacelessDisplay(), width, height);
}

void RenderDevice::Close() {
    DeviceState& s = State();
    if (!s.display) return;
    DrawWarmUp::Clear();
    RenderTexture::ForgetAhead();
    // Must come before the display and generation are reset: Release() deletes its GL objects only
    // while their generation is alive, and the deletes need the context.
    device::ReleaseStream();
    ReleaseScreen();
    s.display.reset();
    s.generation = 0;
}

bool RenderDevice::IsOpen() {
    return State().display != nullptr;
}
bool RenderDevice::IsHeadless() {
    return State().display && State().display->headless();
}
// The stored size outlasts Close(), so the display check is what makes a closed device report 0.
// device::ScreenWidth() has no such check.
int RenderDevice::width() {
    return State().display ? State().width : 0;
}
int RenderDevice::height() {
    return State().display ? State().height : 0;
}
void* RenderDevice::sdlWindow() {
    return State().display ? State().display->nativeWindow() : nullptr;
}

void RenderDevice::HandleWindowResize() {
    DeviceState& s = State();
    int w = 0, h = 0;
    if (!s.display || !s.display->DrawableSize(w, h)) return;
    // Only a real change rebuilds the framebuffer, since rebuilding discards the picture.
    if (w != s.width || h != s.height) MakeScreen(w, h);
}

void RenderDevice::Resize(int width, int height) {
    DeviceState& s = State();
    if (!s.display) return;
    if (width != s.width || height != s.height) MakeScreen(width, height);
}

std::string RenderDevice::Description() {
    if (!State().display) return "no device";
    // glGetString may return null, from which a std::string must not be built.
    auto text = [](GLenum what) {
        const GLubyte* s = glGetString(what);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return text(GL_RENDERER) + " (" + text(GL_VERSION) + (IsHeadless() ? ", headless)" : ", window)");
}

void RenderDevice::Finish() {
    if (State().display) glFinish();
}

void RenderDevice::SetVSync(bool on) {
    if (State().display) State().display->SetVSync(on);
}

namespace device {

unsigned ScreenFramebuffer() {
    return State().framebuffer;
}
int ScreenWidth() {
    return State().width;
}
int ScreenHeight() {
    return State().height;
}

void PresentScreen() {
    DeviceState& s = State();
    if (s.display) s.display->Present(s.framebuffer, s.width, s.height);
}

// The vertex array is bound first because it records the index buffer binding and the attribute
// layout set after it. All three are still bound on return.
void MakeVertexArray(unsigned& vao, unsigned& vbo, unsigned& ibo) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    SetVertexLayout();
}

// Needs the target vertex array and its vertex buffer bound, as each attribute pointer captures
// the current GL_ARRAY_BUFFER. The locations 0 to 3 must match the shaders' inputs.
void SetVertexLayout() {
    const auto stride = GLsizei(sizeof(DrawVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(DrawVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(DrawVertex, normal)));
    glEnableVertexAttribArray(2);
    // Colour is four bytes normalised to 0..1, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(DrawVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(DrawVertex, uv)));
}

// Makes the buffers on first use and again after a device change; with no device open it does
// nothing.
void StreamBuffers::Prepare() {
    if (gl::Alive(generation_) || !gl::Alive(gl::Generation())) return;
    // Names of a closed device are gone with it.
    generation_ = gl::Generation();
    // The new buffers have no storage yet, so old capacities would make Upload() write into
    // nothing.
    vboBytes_ = iboBytes_ = 0;
    filled_ = false;
    MakeVertexArray(vao_, vbo_, ibo_);
}

bool StreamBuffers::valid() const {
    return filled_ && gl::Alive(generation_);
}

void StreamBuffers::Bind() {
    Prepare();
    glBindVertexArray(vao_);
    // A vertex array does not record the GL_ARRAY_BUFFER binding, so it is set separately; the
    // index buffer comes with the array.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
}

void StreamBuffers::Upload(const DrawVertex* vertices, size_t vertexCount, const uint32_t* indices,
                           size_t indexCount) {
    // Comes before the capacity checks because it may remake the buffers and reset their
    // capacities to 0.
    Bind();
    size_t vBytes = vertexCount * sizeof(DrawVertex);
    size_t iBytes = indexCount * sizeof(uint32_t);
    if (vBytes > vboBytes_) {
        // Grows to at least double, so slowly rising sizes do not reallocate each time: from 1000
        // bytes, a need of 1200 gives 2000 and a need of 5000 gives 5000.
        vboBytes_ = std::max(vBytes, vboBytes_ * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vboBytes_), nullptr, GL_STREAM_DRAW);
    }
    if (iBytes > iboBytes_) {
        iboBytes_ = std::max(iBytes, iboBytes_ * 2);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(iboBytes_), nullptr, GL_STREAM_DRAW);
    }
    if (vBytes) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vBytes), vertices);
    if (iBytes) glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(iBytes), indices);
    filled_ = true;
}

// Rewrites only the changed ranges; the pointers are to the start of the whole arrays, so
// firstVertex 100 with vertexCount 20 sends vertices 100 to 119. Everything outside the ranges
// must already match what the buffers hold.
void StreamBuffers::Update(const DrawVertex* vertices, size_t totalVertices, size_t firstVertex,
                           size_t vertexCount, const uint32_t* indices, size_t totalIndices,
                           size_t firstIndex, size_t indexCount) {
    // Buffers that were never filled, belong to another device or are too small have nothing to
    // patch, so everything is sent.
    if (!valid() || totalVertices * sizeof(DrawVertex) > vboBytes_ ||
        totalIndices * sizeof(uint32_t) > iboBytes_) {
        Upload(vertices, totalVertices, indices, totalIndices);
        return;
    }
    Bind();
    if (vertexCount)
        glBufferSubData(GL_ARRAY_BUFFER, GLintptr(firstVertex * sizeof(DrawVertex)),
                        GLsizeiptr(vertexCount * sizeof(DrawVertex)), vertices + firstVertex);
    if (indexCount)
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, GLintptr(firstIndex * sizeof(uint32_t)),
                        GLsizeiptr(indexCount * sizeof(uint32_t)), indices + firstIndex);
}

void StreamBuffers::Release() {
    // Names from a closed context are only forgotten, as deleting them could hit unrelated objects
    // with the same numbers in a newer one.
    if (gl::Alive(generation_)) {
        glDeleteVertexArrays(1, &vao_);
        glDeleteBuffers(1, &vbo_);
        glDeleteBuffers(1, &ibo_);
    }
    vao_ = vbo_ = ibo_ = 0;
    vboBytes_ = iboBytes_ = 0;
    generation_ = 0;
    filled_ = false;
}

void BindStream() {
    State().stream.Bind();
}

void UploadStream(const DrawVertex* vertices, size_t vertexCount, const uint32_t* indices,
                  size_t indexCount) {
    State().stream.Upload(vertices, vertexCount, indices, indexCount);
}

void ReleaseStream() {
    State().stream.Release();
}

}  // namespace device
}  // namespace engine
