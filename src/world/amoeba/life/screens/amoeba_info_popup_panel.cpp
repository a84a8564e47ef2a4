/*
 * Rebuilds one popup for whichever amoeba is handed to it and places it beside that amoeba.
 * SetAmoeba switches the panel on, has Populate replace the rows, and positions it last. Populate
 * makes a single row: a column with title, info lines and button, then a horizontal column of
 * state bars. Values are read once at that moment, so the bars do not follow the amoeba until
 * Populate runs again.
 */
#include "world/amoeba/life/screens/amoeba_info_popup_panel.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/shell/input/camera_manager.h"
#include "base/ui/popup/info_column.h"
#include "base/ui/popup/info_popup_templates.h"
#include "base/ui/popup/info_row.h"
#include "base/ui/popup/info_vertical_progress.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/life/amoeba_traits.h"

void AmoebaInfoPopupPanel::RegisterTemplate() {
    InfoPopupTemplates::RegisterDarkPanel(TemplateName, [](engine::GameObject& root) -> InfoPopupPanel& {
        return root.AddComponent<AmoebaInfoPopupPanel>();
    });
}

void AmoebaInfoPopupPanel::Awake() {
    InfoPopupPanel::Awake();
    // Set after the base Awake so that nothing done there can override it; SetAmoeba relies on the
    // same object still existing after a dismissal.
    destroyWhenDismissed = false;
}

void AmoebaInfoPopupPanel::SetAmoeba(AmoebaMaker* newAmoeba, engine::Transform* parent) {
    amoeba = newAmoeba;
    if (parent) transform().SetParent(parent, false);
    gameObject().SetActive(true);
    Populate();
    // Placed only after Populate, once the new rows exist; with no amoeba the panel stays where it
    // is.
    if (AmoebaMaker* shown = amoeba.get()) SetPositionAroundWorldBounds(shown->GetAmoebaBounds());
}

void AmoebaInfoPopupPanel::Populate() {
    AmoebaMaker* shown = amoeba.get();
    scriptParam = shown;
    // Filled anew, no button has closed it yet: the "More..." press of an earlier showing must not
    // count for the next dismissal.
    buttonPressed.reset();
    if (contents) {
        // The children are gathered first, so the loop that removes them does not walk the list it
        // is changing.
        std::vector<engine::GameObject*> children;
        engine::Transform& parent = contents->transform();
        for (int i = 0; i < parent.childCount(); ++i) children.push_back(&parent.GetChild(i)->gameObject());
        // The old rows go at the end of the frame; switched off now, the new rows are measured
        // without them.
        for (engine::GameObject* child : children) {
            child->SetActive(false);
            engine::Destroy(*child);
        }
    }
    InfoRow* row = AddRow();
    if (!row) return;
    InfoColumn* column = row->AddColumn();
    if (!column) return;
    std::string title = "No Name";
    if (shown && shown->traits) title = shown->traits->traitsRawValues.name;
    column->AddTitle(title, true);
    if (shown) {
        for (const std::string& line : shown->InfoStrings()) column->AddSingleLineText(line, true);
    }
    column->AddButton("More...", true);

    InfoColumn* bars = row->AddHorizontalColumn();
    if (!bars) return;
    const float screenWidth = static_cast<float>(CameraManager::screenWidth());
    const float screenHeight = static_cast<float>(CameraManager::screenHeight());
    if (auto* layout = bars->horizontalLayoutGroup()) {
        // Sizes follow the screen: at a width of 1000 the gap is 1000 * 0.025 * 0.8 = 20, and at a
        // height of 800 the top padding is 0.016 * 800 = 12.8, cut to 12.
        layout->spacing = screenWidth * popupProgressWidthFrac * popupProgressSpacingFrac;
        layout->padding.left = static_cast<int>(popupProgressPadding[0] * screenWidth);
        layout->padding.right = static_cast<int>(popupProgressPadding[1] * screenWidth);
        layout->padding.top = static_cast<int>(popupProgressPadding[2] * screenHeight);
        layout->padding.bottom = static_cast<int>(popupProgressPadding[3] * screenHeight);
    }
    // Without state values the title, the button and an empty bar area remain.
    if (!shown || !shown->stateDynamics) return;
    for (const auto& state : AmoebaStateDynamics::stateInfo()) {
        // A widget at a level shows every state whose own level is at most that level.
        if (static_cast<int>(state.detailLevel) > static_cast<int>(popupBarDetailLevel)) continue;
        // The bar takes a percentage while its colour is chosen from the 0 to 1 value: 0.42 is
        // drawn as 42.
        const float value = std::clamp(shown->stateDynamics->GetStateValue(state.state, true), 0.0f, 1.0f);
        InfoVerticalProgress* bar = bars->AddVerticalProgress(
            state.title, value * 100.0f, screenWidth * popupProgressWidthFrac, state.ColorForValue(value));
        if (bar) bar->ScaleFont(fontScale);
    }
}

void AmoebaInfoPopupPanel::DismissPopup() {
    InfoPopupPanel::DismissPopup();
    // The hidden object keeps its rows until the next Populate clears them.
    gameObject().SetActive(false);
}
