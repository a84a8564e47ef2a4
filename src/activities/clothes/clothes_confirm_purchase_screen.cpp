/*
 * Asks the player to confirm a purchase by listing the chosen variants with their total and
 * answering through a single yes or no event. The template builder makes the layout and stores its
 * controls in the screen's fields. Each variant added afterwards becomes an entry in the scroll
 * content and raises the total in the instructions. The screen buys nothing itself: whoever
 * listens to the event acts on the answer.
 */
#include "activities/clothes/clothes_confirm_purchase_screen.h"

#include "activities/clothes/clothes_store_templates.h"
#include "activities/economy/inventory_manager.h"
#include "base/shell/screens/screen_manager.h"
#include "base/ui/store_look.h"
#include "engine/core/game_object.h"
#include "engine/core/number_format.h"
#include "engine/core/templates.h"
#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/ui_build.h"
#include "engine/ui/vertical_layout_group.h"

namespace ui = engine::ui;

void ClothesConfirmPurchaseScreen::Awake() {
    ScreenBase::Awake();
    if (ui::Button* ok = okButton.get())
        ok->onClick.AddListener(*this, &ClothesConfirmPurchaseScreen::OnOKButtonPressed);
    if (ui::Button* back = backButton.get())
        back->onClick.AddListener(*this, &ClothesConfirmPurchaseScreen::OnBackButtonPressed);
}

// The entry goes under the scroll content, or under the screen itself when there is no content. If
// the template gives no cart button, nothing is recorded and the total stays as it was.
void ClothesConfirmPurchaseScreen::AddVariant(ClothesInfo::ClothesVariant* variant, AmoebaMaker* amoeba) {
    ui::ScrollRect* scroll = scrollRect.get();
    ui::RectTransform* content = scroll ? scroll->content.get() : nullptr;
    engine::GameObject* object =
        engine::Templates::Instantiate(cartButtonPrefab, content ? &content->transform() : &transform());
    ClothesCartButton* entry = object ? object->GetComponent<ClothesCartButton>() : nullptr;
    if (!entry) return;
    object->SetActive(true);
    entry->setOwningAmoeba(amoeba);
    entry->setVariant(variant);
    entry->Populate();
    buttons.emplace_back(entry);
    // Runs after the entry is in the list, since the total is summed from that list.
    UpdateInstructions();
}

void ClothesConfirmPurchaseScreen::UpdateInstructions() {
    int64_t total = 0;
    for (const auto& button : buttons)
        if (const ClothesCartButton* entry = button.get()) total += entry->VariantCost();
    ui::Text* text = instructionsText.get();
    if (!text) return;
    // The first text is kept as the pattern because formatting replaces its {0}. With entries of
    // 30 and 50 coins the label first shows the amount 30, then 80 made from the saved pattern;
    // formatting the shown label again would find no {0} and stay at 30.
    if (initialInstructionsString.empty()) initialInstructionsString = text->text();
    text->setText(
        engine::StringFormat(initialInstructionsString, InventoryManager::CoinsString(total, true)));
}

void ClothesConfirmPurchaseScreen::Update() {
    ScreenBase::Update();
    // The topmost check keeps a back press meant for a screen above from closing this one as well.
    if (ScreenManager::BackPressed(this) && IsTopmostScreen()) OnBackButtonPressed();
}

void ClothesConfirmPurchaseScreen::OnOKButtonPressed() {
    // The event is a member used after the pop, so the screen object has to survive PopScreen for
    // the answer to be sent.
    PopScreen(this, false);
    onResult.Invoke(true);
}

void ClothesConfirmPurchaseScreen::OnBackButtonPressed() {
    PopScreen(this, false);
    onResult.Invoke(false);
}

void ClothesConfirmPurchaseScreen::RegisterTemplate() {
    // The entry template is registered under the same name that the builder below stores in
    // cartButtonPrefab; AddVariant finds no entry if the two differ.
    clothes_store_templates::RegisterCartEntry(clothes_store_templates::confirmEntryTemplate, true, false);
    engine::Templates::Register(TemplateName, [](engine::GameObject& root) {
        ui::Fill(root);
        root.AddComponent<ui::Canvas>();
        root.AddComponent<ui::Image>().setColor(engine::Color(0, 0, 0, 0.55f));
        auto& screen = root.AddComponent<ClothesConfirmPurchaseScreen>();
        // The store stays visible behind the half-transparent black image, which a hidden previous
        // screen would make pointless.
        screen.hidesPreviousScreen = false;
        screen.allowAds = false;
        screen.cartButtonPrefab = clothes_store_templates::confirmEntryTemplate;
        auto& box = ui::Child(root, "Box", {0.2f, 0.1f}, {0.8f, 0.9f});
        store_look::AddImage(box, "ui/store_frame", store_look::frame, 24);
        screen.instructionsText = engine::Ref<ui::Text>(
            ui::AddLabel(ui::Child(box, "Instructions", {0.05f, 0.82f}, {0.95f, 0.97f}),
                         "Buy these clothes for {0}?", {.size = 36, .color = store_look::ink}));
        auto& frame = ui::Child(box, "Frame", {0.05f, 0.2f}, {0.95f, 0.8f});
        auto& view = ui::FillChild(frame, "Scroll");
        view.AddComponent<ui::RectMask2D>();
        auto& scroll = view.AddComponent<ui::ScrollRect>();
        scroll.horizontal = false;
        auto& content = ui::Child(view, "Content", {0, 1}, {1, 1});
        ui::RectTransform& contentRect = ui::RectTransform::Of(content);
        // The content is anchored to the top edge of the view and pivots at its own top, so it
        // grows downwards as entries are added and the first one stays at the top.
        contentRect.setPivot({0.5f, 1.0f});
        auto& stack = ui::AddVerticalStack(content, {.spacing = 6});
        // Rows keep their own height instead of being stretched, and the fitter then sets the
        // content's height from them, which gives the scroll its range.
        stack.childForceExpandHeight = false;
        content.AddComponent<ui::ContentSizeFitter>().verticalFit =
            ui::ContentSizeFitter::FitMode::PreferredSize;
        scroll.content = engine::Ref<ui::RectTransform>(contentRect);
        screen.scrollRect = engine::Ref<ui::ScrollRect>(scroll);
        auto& ok = ui::Child(box, "OK", {0.55f, 0.04f}, {0.9f, 0.16f});
        screen.okButton =
            engine::Ref<ui::Button>(store_look::AddButton(ok, "ui/store_buy", store_look::buy, "OK", 34));
        auto& back = ui::Child(box, "Back", {0.1f, 0.04f}, {0.45f, 0.16f});
        screen.backButton = engine::Ref<ui::Button>(
            store_look::AddButton(back, "ui/button_cancel", engine::Color(0.6f, 0.6f, 0.6f, 1), "Back", 34));
    });
}
