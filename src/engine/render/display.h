#pragma once
// The platform behind RenderDevice: a GLES 3 context in an SDL window, or a surfaceless EGL
// context. Each backend lives in its own file; the device draws into its own framebuffer and
// asks the display only to show it.

#include <memory>
#include <string_view>

namespace engine {

class Display {
public:
    virtual ~Display() = default;
    virtual bool headless() const = 0;
    // Shows the finished screen framebuffer (a window copies and swaps; headless finishes).
    virtual void Present(unsigned framebuffer, int width, int height) = 0;
    // The drawable size of a window; false for headless.
    virtual bool DrawableSize(int& width, int& height) const = 0;
    virtual void* nativeWindow() const = 0;
    virtual void SetVSync(bool on) = 0;
};

std::unique_ptr<Display> OpenEglSurfacelessDisplay();
std::unique_ptr<Display> OpenSdlWindowDisplay(std::string_view title, int width, int height);

}  // namespace engine
