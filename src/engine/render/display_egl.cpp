// Headless backend: an EGL context on Mesa's surfaceless platform (llvmpipe without a GPU).
// There is no window surface; everything draws into the device's framebuffer objects.

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <string>

#include "engine/core/log.h"
#include "engine/render/display.h"
#include "engine/render/gl.h"

namespace engine {
namespace {

class EglSurfacelessDisplay final : public Display {
public:
    EglSurfacelessDisplay(EGLDisplay display, EGLContext context) : display_(display), context_(context) {}
    ~EglSurfacelessDisplay() override {
        if (lastFrame_) glDeleteSync(lastFrame_);
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display_, context_);
        eglTerminate(display_);
    }
    bool headless() const override { return true; }
    // Without a swap chain nothing holds the game back while the rasteriser is still behind, and
    // frames it has not drawn yet pile up until the next read-back waits for all of them at once.
    // As a swap of two buffers would, each present waits until the frame before it is drawn.
    void Present(unsigned, int, int) override {
        if (lastFrame_) {
            glClientWaitSync(lastFrame_, GL_SYNC_FLUSH_COMMANDS_BIT, kFrameWait);
            glDeleteSync(lastFrame_);
        }
        lastFrame_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        glFlush();
    }
    bool DrawableSize(int&, int&) const override { return false; }
    void* nativeWindow() const override { return nullptr; }
    void SetVSync(bool) override {}

private:
    static constexpr GLuint64 kFrameWait = 1'000'000'000;  // nanoseconds
    EGLDisplay display_;
    EGLContext context_;
    GLsync lastFrame_ = nullptr;
};

std::string EglError(const char* what) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", unsigned(eglGetError()));
    return std::string("Headless drawing: ") + what + " failed (EGL error " + code + ").";
}

}  // namespace

std::unique_ptr<Display> OpenEglSurfacelessDisplay() {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        Log::Error("Headless drawing: EGL has no eglGetPlatformDisplayEXT (Mesa's EGL is needed).");
        return nullptr;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) {
        Log::Error(EglError("opening the surfaceless display"));
        return nullptr;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) {
        Log::Error(EglError("eglInitialize"));
        return nullptr;
    }
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        Log::Error(EglError("binding the GLES API"));
        eglTerminate(display);
        return nullptr;
    }
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, 0,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1) config = nullptr;
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        Log::Error(EglError("creating a GLES 3 context"));
        eglTerminate(display);
        return nullptr;
    }
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        Log::Error(EglError("making the context current"));
        eglDestroyContext(display, context);
        eglTerminate(display);
        return nullptr;
    }
    return std::make_unique<EglSurfacelessDisplay>(display, context);
}

}  // namespace engine
