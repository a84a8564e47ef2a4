/*
 * Shows the variants of one store item as a row of cards and passes the chosen one to the store
 * for purchase. RegisterTemplate builds the card and screen templates, Awake prepares a screen
 * copy, and setItem then fills it with one card per variant. Pressing a card leads through
 * OnItemSelected to the store's ConfirmDigitalPurchase, whose callback closes the screen.
 * CenterEntries keeps a short row in the middle, both after filling and when the screen's size
 * changes.
 */
#include "activities/economy/store/store_item_selection_screen.h"

#include "activities/economy/store/store_screen.h"
#include "base/shell/input/camera_manager.h"
#include "base/ui/store_look.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/number_format.h"
#include "engine/core/templates.h"
#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/ui_build.h"

namespace ui = engine::ui;

// Without a variant the texts become empty. The picture object is switched off when there is no
// sprite, so no blank image is drawn.
void StoreItemSelectionEntry::Populate() {
    InventoryItem* variant = item_;
    if (ui::Text* title = titleText.get()) title->setText(variant ? variant->title : std::string());
    if (ui::Text* cost = costText.get()) cost->setText(variant ? variant->CostString(true) : std::string());
    if (ui::Image* picture = image.get()) {
        picture->sprite = variant ? variant->CreateSprite(false) : nullptr;
        picture->gameObject().SetActive(picture->sprite != nullptr);
    }
}

void StoreItemSelectionScreen::Awake() {
    ScreenBase::Awake();
    // The label's initial text is the format for the title. It has to be saved before setItem
    // overwrites the label, or a second item would find no {0} to fill.
    if (ui::Text* title = titleText.get()) titleFormat = title->text();
    // The template's button, bound on the copy (a copied event keeps no listeners).
    if (ui::Button* cancel = cancelButton.get())
        cancel->onClick.AddListener(*this, &StoreItemSelectionScreen::OnCancelButtonPressed);
}

void StoreItemSelectionScreen::Update() {
    ScreenBase::Update();
    // Back closes this screen only while it is on top, so a screen opened above it does not take
    // it down too. The return skips layout work on a screen that is closing.
    if (ScreenManager::BackPressed(this) && IsTopmostScreen()) {
        OnCancelButtonPressed();
        return;
    }
    const engine::Vector2 size = ui::RectTransform::Of(gameObject()).rect().size();
    if (size != lastSize) {
        lastSize = size;
        CenterEntries();
    }
}

float StoreItemSelectionScreen::EntryWidth() const {
    // Card width follows the screen's height, not its width: a fraction of 0.25 on a screen 1080
    // high gives 270.
    return entryWidthFrac * float(CameraManager::screenHeight());
}

void StoreItemSelectionScreen::setItem(InventoryItem* item) {
    item_ = item;
    // Old cards go at once rather than at the end of the frame, so they take no part in the layout
    // of the new ones. This precedes the checks below, so a null item or one without variants
    // leaves the row empty.
    for (auto& entry : entries)
        if (StoreItemSelectionEntry* card = entry.get()) engine::DestroyImmediate(card->gameObject());
    entries.clear();
    if (!item) {
        engine::Log::Error("No item specified for populating selection screen");
        return;
    }
    if (ui::Text* title = titleText.get()) title->setText(engine::StringFormat(titleFormat, item->title));
    if (!item->HasVariants()) {
        engine::Log::Error("No variants found in store selection screen for item " + item->sku);
        return;
    }
    ui::ScrollRect* scroll = scrollRect.get();
    engine::Transform* content = scroll && scroll->content ? &scroll->content->transform() : nullptr;
    const engine::Ref<StoreItemSelectionScreen> self(this);
    for (InventoryItem* variant : item->variants) {
        engine::GameObject* object =
            content ? engine::Templates::Instantiate(cardTemplate, content) : nullptr;
        StoreItemSelectionEntry* card = object ? object->GetComponent<StoreItemSelectionEntry>() : nullptr;
        if (!card) {
            // A copy without the entry component is removed again, otherwise it would take up room
            // in the row without being counted in `entries`.
            if (object) engine::DestroyImmediate(*object);
            continue;
        }
        // The card template's root is inactive, so each copy has to be switched on.
        object->SetActive(true);
        card->setItem(variant);
        // The listener holds the variant as a plain pointer, so the item's variants must outlive
        // the cards. The screen is held by reference and checked at the press.
        if (ui::Button* press = card->button.get())
            press->onClick.AddListener([self, variant] {
                if (self) self->OnItemSelected(variant);
            });
        // Equal minimum and preferred widths keep the row from squeezing cards when there are
        // many; the surplus scrolls instead.
        if (auto* element = object->GetComponent<ui::LayoutElement>()) {
            element->setPreferredWidth(EntryWidth());
            element->setMinWidth(EntryWidth());
        }
        entries.emplace_back(card);
    }
    CenterEntries();
}

int StoreItemSelectionScreen::CenteringPadding(int cards, float entryWidth, float width) {
    const float total = float(cards) * entryWidth;
    // Three cards of 270 in a width of 1200 take 810, leaving 195 on each side. Five take 1350, so
    // the padding is 0 and the row starts at the left edge.
    return total < width ? int((width - total) * 0.5f) : 0;
}

void StoreItemSelectionScreen::CenterEntries() {
    ui::ScrollRect* scroll = scrollRect.get();
    if (entries.empty() || !scroll || !scroll->content) return;
    auto* group = scroll->content->gameObject().GetComponent<ui::HorizontalLayoutGroup>();
    if (!group) return;
    // The scroll view's frame: two levels above the content.
    engine::Transform* up = scroll->content->transform().parent();
    up = up ? up->parent() : nullptr;
    if (!up) return;
    const float width = ui::RectTransformUtility::ScreenRect(ui::RectTransform::Of(up->gameObject())).width;
    const int padding = CenteringPadding(int(entries.size()), EntryWidth(), width);
    // Working on a copy of the padding keeps the group's top and bottom values.
    ui::RectOffset offset = group->padding;
    offset.left = padding;
    offset.right = padding;
    group->padding = offset;
    ui::LayoutRebuilder::MarkLayoutForRebuild(*scroll->content);
}

void StoreItemSelectionScreen::OnItemSelected(InventoryItem* variant) {
    StoreScreen* store = storeScreen.get();
    if (!store || !variant) return;
    const engine::Ref<StoreItemSelectionScreen> self(this);
    // The result is ignored: the screen closes whether or not the purchase went through. The
    // reference is checked because the screen may be gone by the time the answer comes.
    store->ConfirmDigitalPurchase(*variant, [self](bool) {
        if (self) self->PopScreen(self.get(), false);
    });
}

void StoreItemSelectionScreen::OnCancelButtonPressed() {
    PopScreen(this, false);
}

void StoreItemSelectionScreen::RegisterTemplate() {
    engine::Templates::Register(StoreItemSelectionEntry::TemplateName, [](engine::GameObject& root) {
        ui::RectTransform::Of(root).setSizeDelta({200, 0});
        root.AddComponent<ui::LayoutElement>();
        store_look::AddImage(root, "ui/store_card", store_look::row, 20);
        auto& card = root.AddComponent<StoreItemSelectionEntry>();
        card.button = engine::Ref<ui::Button>(root.AddComponent<ui::Button>());
        auto& picture = ui::Child(root, "Image", {0.15f, 0.35f}, {0.85f, 0.9f});
        auto& image = picture.AddComponent<ui::Image>();
        image.preserveAspect = true;
        // The picture takes no touches, so a press on it reaches the card's button.
        image.raycastTarget = false;
        card.image = engine::Ref<ui::Image>(image);
        card.titleText =
            engine::Ref<ui::Text>(ui::AddLabel(ui::Child(root, "Title", {0.05f, 0.18f}, {0.95f, 0.33f}), "",
                                               {.size = 28, .color = store_look::ink}));
        card.costText =
            engine::Ref<ui::Text>(ui::AddLabel(ui::Child(root, "Cost", {0.05f, 0.04f}, {0.95f, 0.17f}), "",
                                               {.size = 24, .color = store_look::ink}));
        root.SetActive(false);
    });
    engine::Templates::Register(TemplateName, [](engine::GameObject& root) {
        ui::Fill(root);
        root.AddComponent<ui::Canvas>();
        root.AddComponent<ui::Image>().setColor(engine::Color(0, 0, 0, 0.55f));
        auto& screen = root.AddComponent<StoreItemSelectionScreen>();
        // The store stays visible behind the half-transparent black backdrop.
        screen.hidesPreviousScreen = false;
        // A modal card row over the store: no banner ad to make room for.
        screen.allowAds = false;
        auto& box = ui::Child(root, "Box", {0.06f, 0.12f}, {0.94f, 0.88f});
        store_look::AddImage(box, "ui/store_frame", store_look::frame, 24);
        // This text is a format: Awake saves it and setItem puts the item's title in place of {0}.
        screen.titleText =
            engine::Ref<ui::Text>(ui::AddLabel(ui::Child(box, "Title", {0.05f, 0.84f}, {0.95f, 0.97f}),
                                               "Choose your {0}", {.size = 40, .color = store_look::ink}));
        // CenterEntries climbs from Content through Scroll to this Frame to measure the available
        // width. Adding or removing a level here means changing that climb as well.
        auto& frame = ui::Child(box, "Frame", {0.03f, 0.2f}, {0.97f, 0.82f});
        auto& viewObject = ui::FillChild(frame, "Scroll");
        auto& scroll = viewObject.AddComponent<ui::ScrollRect>();
        scroll.vertical = false;
        auto& content = ui::FillChild(viewObject, "Content");
        // Spacing must stay 0 because CenteringPadding adds up card widths only; gaps would push
        // the row off centre. Without forced expansion the cards keep the width set in setItem.
        auto& row = ui::AddHorizontalStack(content, {.spacing = 0});
        row.childForceExpandWidth = false;
        // The content grows to the total width of its cards and padding, which gives the scroll
        // view something to scroll.
        auto& fitter = content.AddComponent<ui::ContentSizeFitter>();
        fitter.horizontalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
        ui::RectTransform& contentRect = ui::RectTransform::Of(content);
        // Anchored and pivoted at the left edge over the full height, the content grows to the
        // right as cards are added.
        contentRect.setAnchorMin({0, 0});
        contentRect.setAnchorMax({0, 1});
        contentRect.setPivot({0, 0.5f});
        scroll.content = engine::Ref<ui::RectTransform>(contentRect);
        screen.scrollRect = engine::Ref<ui::ScrollRect>(scroll);
        auto& cancel = ui::Child(box, "Cancel", {0.35f, 0.04f}, {0.65f, 0.16f});
        screen.cancelButton = engine::Ref<ui::Button>(store_look::AddButton(
            cancel, "ui/button_cancel", engine::Color(0.6f, 0.6f, 0.6f, 1), "Cancel", 30));
    });
}
