#pragma once
// The shell's own screen templates: the dialog box, the progress dialog, the wait panel, the
// playground's loading panel and the overlay canvas, drawn as plain coloured panels, and the image
// of the asset warm-up. Register()
// makes them known to the engine's templates; BuildScreenManager() is the body of the screen
// manager's template, given the names of the game's screen templates in list order.

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

class ScreenManager;

struct ScreenTemplates {
    static constexpr const char* dialogBox = "DialogBox";
    static constexpr const char* progressDialogBox = "ProgressDialogBox";
    static constexpr const char* waitPanel = "WaitPanel";
    static constexpr const char* loadingPlaygroundPanel = "LoadingPlaygroundPanel";
    static constexpr const char* overlayCanvas = "OverlayCanvas";
    // An icon-sized image that the asset manager shows each sprite in once while the game loads.
    static constexpr const char* warmUpImage = "WarmUpImage";

    static void Register();
    // Adds the ScreenManager to `root` with its dialog templates, the wait panel and the named
    // screen templates (which must be registered).
    static ScreenManager& BuildScreenManager(engine::GameObject& root,
                                             const std::vector<std::string>& screenTemplateNames);
};
