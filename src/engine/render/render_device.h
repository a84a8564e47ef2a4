#pragma once
// The drawing surface: one OpenGL ES 3 context, opened either in a desktop window (SDL2) or
// headless (EGL on Mesa's surfaceless platform). Both draw every frame into the same offscreen
// "screen" framebuffer; a window then copies it to its back buffer, so a headless frame and a
// windowed frame are the same pixels.
//
// Event polling is not done here: the input module reads SDL events from the window (see
// sdlWindow()) and calls HandleWindowResize() when the window changes size.

#include <string>
#include <string_view>

namespace engine {

class RenderDevice {
public:
    // Opens a resizable window with a GLES 3 context. False (and a logged error) on failure.
    static bool OpenWindow(std::string_view title, int width, int height);
    // Opens a surfaceless EGL context drawing into a width x height screen framebuffer.
    static bool OpenHeadless(int width, int height);
    // Releases the context (and the window). GPU objects made before are remade on demand if a
    // new device is opened later.
    static void Close();

    static bool IsOpen();
    static bool IsHeadless();
    // Size of the screen framebuffer in pixels.
    static int width();
    static int height();

    // The SDL_Window* of a windowed device (null when headless or closed), for the input module.
    static void* sdlWindow();
    // After a window resize: reads the window's drawable size and resizes the screen framebuffer.
    static void HandleWindowResize();
    // Sets the screen framebuffer's size (headless; a window keeps its own size).
    static void Resize(int width, int height);

    // Renderer and version strings of the context, for the log.
    static std::string Description();
    // Waits until the GPU has finished everything drawn so far (benchmarks, timing of captures).
    static void Finish();
    // Swap interval of a window: 1 waits for the display, 0 does not.
    static void SetVSync(bool on);
};

}  // namespace engine
