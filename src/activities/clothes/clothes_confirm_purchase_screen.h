#pragma once
// The question before the clothes cart is bought: the cart's entries with their total. OK and
// back (the button or the device's back key) pop the screen first and then answer, so the store
// is on top again when the answer is acted on. Tapping an entry here does nothing.

#include <string>
#include <vector>

#include "activities/clothes/clothes_cart_button.h"
#include "base/shell/screens/screen_base.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/event.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"

class ClothesConfirmPurchaseScreen : public ScreenBase {
public:
    static constexpr const char* TemplateName = "ClothesConfirmPurchaseScreen";

    engine::ui::Event<bool> onResult;
    std::string cartButtonPrefab;
    engine::Ref<engine::ui::ScrollRect> scrollRect;
    engine::Ref<engine::ui::Text> instructionsText;
    engine::Ref<engine::ui::Button> okButton, backButton;
    std::string initialInstructionsString;
    std::vector<engine::Ref<ClothesCartButton>> buttons;

    void AddVariant(ClothesInfo::ClothesVariant* variant, AmoebaMaker* amoeba);
    void OnOKButtonPressed();
    void OnBackButtonPressed();

    void Awake() override;
    void Update() override;

    // Registers TemplateName and the template of its entries.
    static void RegisterTemplate();

private:
    void UpdateInstructions();
};
