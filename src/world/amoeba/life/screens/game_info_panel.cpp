/*
 * Builds the strip's object tree once and afterwards switches its ready-made state panels on and
 * off. Build creates the panels inactive; SetAmoebas hands amoebas to them by index, activates the
 * ones in use and then calls Resize, which derives the layout from the number of active panels.
 * That number is not stored: CurrentVisibleAmoebas counts the active flags afresh, so code that
 * changes a flag directly has to call Resize itself. Empty panel references are passed over.
 */
#include "world/amoeba/life/screens/game_info_panel.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/ui_build.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/life/screens/amoeba_state_panel.h"

namespace ui = engine::ui;

namespace {

const engine::Color backgroundColor(0.1f, 0.14f, 0.2f, 0.55f);
const engine::Color panelColor(1.0f, 1.0f, 1.0f, 0.85f);
const engine::Color ink(0.15f, 0.15f, 0.2f, 1.0f);

// One amoeba's panel: a swatch of its body colour beside its name, its sliders below; the whole
// panel is the button that opens its details (the panel answers its own button).
AmoebaStatePanel& MakeStatePanel(engine::GameObject& container, int index) {
    engine::GameObject& object =
        engine::GameObject::Create("AmoebaStatePanel" + std::to_string(index), &container.transform());
    ui::RectTransform::Of(object);
    object.AddComponent<ui::Image>().setColor(panelColor);
    auto& panel = object.AddComponent<AmoebaStatePanel>();
    panel.detailLevel = AmoebaStatePanel::DetailLevel::Medium;
    panel.sliderPrefab = AmoebaStatePanel::SliderTemplateName;
    auto& swatch = ui::Child(object, "Swatch", {0.04f, 0.84f}, {0.2f, 0.98f});
    auto& swatchImage = swatch.AddComponent<ui::Image>();
    // The swatch takes no pointer hits, which leaves the panel's own image as the target for the
    // button added below.
    swatchImage.raycastTarget = false;
    panel.amoebaImage = &swatchImage;
    panel.amoebaName = &ui::AddLabel(ui::Child(object, "Name", {0.24f, 0.84f}, {0.98f, 0.98f}), "",
                                     {.size = 18, .color = ink, .alignment = ui::TextAnchor::MiddleLeft});
    auto& sliders = ui::Child(object, "Sliders", {0.04f, 0.02f}, {0.96f, 0.82f});
    ui::AddVerticalStack(sliders, {.spacing = 2, .expandAlong = true});
    panel.sliderContainer = &ui::RectTransform::Of(sliders);
    object.AddComponent<ui::Button>();
    // Hidden until SetAmoebas binds an amoeba; a panel left active here would be counted as
    // visible by Resize.
    object.SetActive(false);
    return panel;
}

}  // namespace

GameInfoPanel& GameInfoPanel::Build(engine::GameObject& object) {
    auto& panel = object.AddComponent<GameInfoPanel>();
    // Laid out for two amoebas; a third grows the background to the whole height.
    const float lower = 1.0f - totalHeightForTwoAmoebas;
    // Created before the container so that it is drawn behind the panels. Both start with the same
    // lower anchor, about 0.207, and Resize keeps them together by moving them by one common
    // shift.
    auto& background = ui::Child(object, "Background", {0.0f, lower}, {1.0f, 1.0f});
    auto& backgroundImage = background.AddComponent<ui::Image>();
    backgroundImage.setColor(backgroundColor);
    backgroundImage.raycastTarget = false;
    panel.background = &ui::RectTransform::Of(background);
    auto& container = ui::Child(object, "States", {0.0f, lower}, {1.0f, 1.0f}, {4, 4}, {-4, -4});
    ui::AddVerticalStack(container, {.spacing = 6, .expandAlong = true});
    panel.statesContainer = &ui::RectTransform::Of(container);
    for (int i = 0; i < numberOfStatePanels; ++i)
        panel.amoebaStatePanels.emplace_back(&MakeStatePanel(container, i));
    return panel;
}

void GameInfoPanel::SetAmoebas(const std::vector<AmoebaMaker*>& amoebas) {
    // Amoebas beyond the number of panels are left out: four amoebas and three panels give n = 3.
    const size_t n = std::min(amoebas.size(), amoebaStatePanels.size());
    for (size_t i = 0; i < amoebaStatePanels.size(); ++i) {
        AmoebaStatePanel* panel = amoebaStatePanels[i].get();
        if (!panel) continue;
        if (i < n) {
            panel->setAmoeba(amoebas[i]);
            panel->gameObject().SetActive(true);
        } else {
            panel->gameObject().SetActive(false);
        }
    }
    // Has to follow the loop, because the size depends on the flags just set.
    Resize();
}

void GameInfoPanel::RepopulateUI() {
    // Hidden panels are refreshed too, whichever amoeba they were last given.
    for (auto& ref : amoebaStatePanels)
        if (AmoebaStatePanel* panel = ref.get()) panel->RepopulateUI();
}

int GameInfoPanel::CurrentVisibleAmoebas() const {
    int n = 0;
    for (const auto& ref : amoebaStatePanels)
        if (const AmoebaStatePanel* panel = ref.get(); panel && panel->gameObject().activeSelf()) ++n;
    return n;
}

// The shift is measured from the background's present anchor, so repeated calls with an unchanged
// count move nothing. Going from two amoebas to three, the lower anchor goes from 0.207 to 0 and
// the shift is -0.207; going back it is +0.207. Without a background the shift stays 0 and the
// container is merely laid out again.
void GameInfoPanel::Resize() {
    const int v = CurrentVisibleAmoebas();
    isFullScreen_ = v > 2;
    const float h = v < 3 ? totalHeightForTwoAmoebas : 1.0f;
    float shift = 0.0f;
    if (ui::RectTransform* back = background.get()) {
        const engine::Vector2 min = back->anchorMin();
        shift = (1.0f - h) - min.y;
        back->setAnchorMin({min.x, 1.0f - h});
    }
    if (ui::RectTransform* container = statesContainer.get()) {
        const engine::Vector2 min = container->anchorMin();
        container->setAnchorMin({min.x, min.y + shift});
        ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*container);
    }
    for (auto& ref : shiftForThirdAmoeba) {
        ui::RectTransform* rect = ref.get();
        if (!rect) continue;
        const engine::Vector2 min = rect->anchorMin(), max = rect->anchorMax();
        // Both anchors move, so these rectangles keep their height, whereas the background and the
        // container move their lower edge alone and grow.
        rect->setAnchorMin({min.x, min.y + shift});
        rect->setAnchorMax({max.x, max.y + shift});
        ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    }
}
