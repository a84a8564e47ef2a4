/*
 * Keeps one overlay registered as the shared instance, hidden and blank from its Awake, and lets
 * callers fill and toggle its loading panel.
 */
#include "base/shell/screens/overlay_canvas.h"

#include "base/shell/screens/loading_panel.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/text.h"

void OverlayCanvas::Awake() {
    OverlayCanvas* current = manager_.get();
    // An instance already queued for destruction does not count as a duplicate, so its replacement
    // can register while the old one still exists.
    if (current && current != this && !current->gameObject().isDestroyQueued()) {
        engine::Log::Error("Found multiple copies of OverlayCanvas, on: " + gameObject().name());
        return;
    }
    manager_ = engine::Ref<OverlayCanvas>(this);
    ShowBlankOverlay(false);
}

void OverlayCanvas::ShowOverlay(bool show, const std::string& title, const std::string& subTitle,
                                bool showDots, bool animateDots) {
    LoadingPanel* panel = panelOverlay.get();
    if (!panel) return;
    panel->gameObject().SetActive(show);
    if (auto* text = panel->loadingText.get()) text->setText(title);
    if (auto* text = panel->messageText.get()) text->setText(subTitle);
    panel->setAnimateDots(animateDots);
    if (auto* dots = panel->progressText.get()) dots->gameObject().SetActive(showDots);
    // Resizing comes after activation and is skipped when the panel is being hidden.
    if (show) panel->ResizeForAds();
}
