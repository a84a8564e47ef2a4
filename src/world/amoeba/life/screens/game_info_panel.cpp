#include "world/amoeba/life/screens/game_info_panel.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/layout_rebuilder.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/life/screens/amoeba_state_panel.h"

namespace ui = engine::ui;

void GameInfoPanel::SetAmoebas(const std::vector<AmoebaMaker*>& amoebas) {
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
    Resize();
}

void GameInfoPanel::RepopulateUI() {
    for (auto& ref : amoebaStatePanels)
        if (AmoebaStatePanel* panel = ref.get()) panel->RepopulateUI();
}

int GameInfoPanel::CurrentVisibleAmoebas() const {
    int n = 0;
    for (const auto& ref : amoebaStatePanels)
        if (const AmoebaStatePanel* panel = ref.get(); panel && panel->gameObject().activeSelf()) ++n;
    return n;
}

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
        rect->setAnchorMin({min.x, min.y + shift});
        rect->setAnchorMax({max.x, max.y + shift});
        ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    }
}
