// Window backend: an SDL2 window with a GLES 3 context. The frame is drawn into the device's
// framebuffer and copied to the window's back buffer before the swap. Events are left to the
// input module, which reads them from the same window.

#include <SDL2/SDL.h>

#include <string>

#include "engine/core/log.h"
#include "engine/render/display.h"
#include "engine/render/gl.h"

namespace engine {
namespace {

// Owns the window, its context and one reference on SDL's video subsystem, all handed over by
// OpenSdlWindowDisplay once every step has succeeded.
class SdlWindowDisplay final : public Display {
public:
    SdlWindowDisplay(SDL_Window* window, SDL_GLContext context) : window_(window), context_(context) {}
    // Teardown runs in reverse order of creation: the context is released and deleted while its
    // window still exists, and the video subsystem goes last.
    ~SdlWindowDisplay() override {
        SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    bool headless() const override { return false; }
    void Present(unsigned framebuffer, int width, int height) override {
        int w = 0, h = 0;
        // Asked anew for each frame, since the window is resizable and its size in pixels can
        // differ from the requested one on high-DPI screens.
        SDL_GL_GetDrawableSize(window_, &w, &h);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // A blit obeys the scissor test, so a rectangle left over from drawing would cut the copy.
        glDisable(GL_SCISSOR_TEST);
        // Stretches the frame to the window when the sizes differ.
        glBlitFramebuffer(0, 0, width, height, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        // Puts the device's framebuffer back as target for both reading and drawing; otherwise
        // later drawing would land in the window.
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        SDL_GL_SwapWindow(window_);
    }
    bool DrawableSize(int& width, int& height) const override {
        SDL_GL_GetDrawableSize(window_, &width, &height);
        return true;
    }
    void* nativeWindow() const override { return window_; }
    void SetVSync(bool on) override { SDL_GL_SetSwapInterval(on ? 1 : 0); }

private:
    SDL_Window* window_;
    SDL_GLContext context_;
};

}  // namespace

std::unique_ptr<Display> OpenSdlWindowDisplay(std::string_view title, int width, int height) {
    // GLES through EGL, the same driver path as the headless backend.
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    // From here on, each failing exit must give this reference back with SDL_QuitSubSystem.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("Window: SDL video could not start: ") + SDL_GetError());
        return nullptr;
    }
    // SDL reads these attributes when it creates the window and context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The window only receives a colour copy, so it needs no depth or stencil of its own.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    // A string_view need not end in a null character, which SDL's title argument requires.
    std::string name(title);
    SDL_Window* window =
        SDL_CreateWindow(name.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        Log::Error(std::string("Window: could not be opened: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        Log::Error(std::string("Window: no GLES 3 context: ") + SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GL_MakeCurrent(window, context);
    SDL_GL_SetSwapInterval(1);
    return std::make_unique<SdlWindowDisplay>(window, context);
}

}  // namespace engine
