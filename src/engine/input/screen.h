#pragma once
// The screen (or window) the game draws to: its size in pixels, density and orientation.
// The window backend keeps it up to date; headless runs and tests set it directly.

#include <functional>

namespace engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

class Screen {
public:
    static int width();
    static int height();
    static float dpi();  // 0 when the device does not tell
    static ScreenOrientation orientation();

    // Sets the size (a window resize, or a test); listeners hear of a change.
    static void SetResolution(int width, int height);
    static void SetDpi(float dpi);
    // Fixes the orientation; without it the orientation follows the aspect of the size.
    static void SetOrientation(ScreenOrientation orientation);
    static void ClearOrientation();

    using ResizeListener = std::function<void(int width, int height)>;
    static int AddResizeListener(ResizeListener listener);
    static void RemoveResizeListener(int token);

    // Back to the headless defaults (720 x 1280, 160 dpi, orientation from the aspect).
    static void Reset();
};

}  // namespace engine
