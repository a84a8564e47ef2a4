#pragma once
// The popup shown beside a tapped amoeba in the playground: its name, its four info lines, a
// "More..." button that leads to the details screen and a row of vertical bars of its state
// values. The playground makes it once from its template and reuses it: dismissing only hides it.

#include <array>

#include "base/ui/popup/info_popup_panel.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "world/amoeba/life/amoeba_state_dynamics.h"

class AmoebaMaker;

class AmoebaInfoPopupPanel : public InfoPopupPanel {
public:
    using DetailLevel = AmoebaStateDynamics::AmoebaStateInfo::DetailLevel;

    static constexpr const char* TemplateName = "AmoebaInfoPopupPanel";
    // Registers TemplateName, a dark popup panel; the popup templates must be registered first.
    static void RegisterTemplate();

    static constexpr float fontScale = 1.15f;
    static constexpr float popupProgressWidthFrac = 0.025f;
    static constexpr float popupProgressSpacingFrac = 0.8f;

    DetailLevel popupBarDetailLevel = DetailLevel::Low;
    engine::Ref<AmoebaMaker> amoeba;
    // Left and right as fractions of the screen width, top and bottom of the screen height.
    std::array<float, 4> popupProgressPadding{0.055f, 0.015f, 0.016f, 0.13f};

    // Shows the popup for the amoeba (or none) under the parent and rebuilds it.
    void SetAmoeba(AmoebaMaker* amoeba, engine::Transform* parent);
    void Populate();
    void DismissPopup() override;

    void Awake() override;
};
