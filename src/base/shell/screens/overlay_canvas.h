#pragma once
// The single top-most canvas with a full-screen loading overlay (title, subtitle, animated dots)
// that the mini-game launcher and the ads show. It is not a screen and on no stack.

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"

class LoadingPanel;

class OverlayCanvas : public engine::Component {
public:
    OverlayCanvas() = default;
    OverlayCanvas(const OverlayCanvas&) = default;

    engine::Ref<engine::ui::Canvas> canvas;
    engine::Ref<LoadingPanel> panelOverlay;

    static OverlayCanvas* Manager() { return manager_.get(); }

    void ShowBlankOverlay(bool show) { ShowOverlay(show, "", "", false, false); }
    void ShowOverlay(bool show, const std::string& title, const std::string& subTitle, bool showDots,
                     bool animateDots);

    void Awake() override;

private:
    static inline engine::Ref<OverlayCanvas> manager_;
};
