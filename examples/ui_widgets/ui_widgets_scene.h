#pragma once
// The scene of the UI widgets example, also measured by the UI benchmark: a playground-like
// screen with a "Shop" button and its hint (picture, two buttons, arrow), the status-bar legend,
// a popup with a progress bar, an animated slider, a side panel half out and the gesture hand.

#include "base/ui/effects/animated_hand_ui.h"
#include "base/ui/input/animated_slider.h"
#include "base/ui/layout/panel_collapser.h"
#include "base/ui/tutorial/tutorial_manager.h"
#include "base/ui/tutorial/tutorial_popup_panel.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

struct WidgetsScene {
    engine::GameObject* canvas = nullptr;
    engine::GameObject* popups = nullptr;  // covers the view at one unit per pixel
    engine::ui::RectTransform* shopButton = nullptr;
    TutorialManager* tutorials = nullptr;
    TutorialPopupPanel* hint = nullptr;
    TutorialPopupPanel* legend = nullptr;
    InfoPopupPanel* progress = nullptr;
    AnimatedSlider* slider = nullptr;
    PanelCollapser* sidePanel = nullptr;
    AnimatedHandUI* hand = nullptr;
};

// The camera, the canvas, the popup parent and the "Shop" button.
void BuildStage(WidgetsScene& scene);
// The hint of the shop button: built, measured and placed to its right with its arrow.
TutorialPopupPanel* ShowShopHint(WidgetsScene& scene);
// Everything else: legend, progress popup, slider, side panel, hand.
void BuildWidgets(WidgetsScene& scene);
