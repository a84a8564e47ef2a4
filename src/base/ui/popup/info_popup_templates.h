#pragma once
// The scene templates of the code-built popups: the dark and the light panel (and the hint
// panel, which is a dark one), their rows, columns and elements, and the arrow. Each scheme has
// its own set, so a light panel's buttons and frame differ from a dark one's. Pictures come from
// the made asset folder ("ui/popup_frame_dark", ...); without them the frames draw plain colour.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/sprite.h"
#include "engine/ui/font_metrics.h"

namespace engine {
class GameObject;
}
class InfoPopupPanel;

class InfoPopupTemplates {
public:
    InfoPopupTemplates() = delete;

    static constexpr std::string_view darkPanel = "InfoPopupPanelDark";
    static constexpr std::string_view lightPanel = "InfoPopupPanelLight";
    static constexpr std::string_view tutorialPanel = "TutorialPopupPanel";

    struct Options {
        // Measures every text with these metrics (tests); none: the fonts' own.
        std::shared_ptr<engine::ui::FontMetrics> fontMetrics;
        // Reads the frames, buttons and arrow head from the asset folder.
        bool loadSprites = true;
    };

    // Registers every template (again, replacing the earlier ones).
    static void Register(const Options& options);
    static void Register() { Register(Options{}); }
    static bool IsRegistered();
    // Registers a dark panel whose panel component (a subclass) is added by `addPanel`; false
    // before Register.
    static bool RegisterDarkPanel(std::string name,
                                  std::function<InfoPopupPanel&(engine::GameObject&)> addPanel);

    // The template names of one scheme ("Dark" or "Light").
    static std::string Name(std::string_view element, std::string_view scheme) {
        return std::string("Info") + std::string(element) + std::string(scheme);
    }
};
