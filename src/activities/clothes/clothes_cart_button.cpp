/*
 * Shows one variant with its picture, label and owner's colour, and turns presses on its two
 * buttons into events that carry the entry itself. Setting the variant refreshes the label and the
 * icon together. The picture may not exist yet at that time, so the icon is hidden and the
 * per-frame update keeps looking for the sprite until it can be shown.
 */
#include "activities/clothes/clothes_cart_button.h"

#include "activities/economy/inventory_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/number_format.h"
#include "engine/ui/layout_element.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/life/amoeba_genetics.h"

namespace ui = engine::ui;

void ClothesCartButton::Awake() {
    if (ui::Button* main = mainButton.get())
        main->onClick.AddListener(*this, &ClothesCartButton::OnButtonPressed);
    if (ui::Button* remove = deleteButton.get())
        remove->onClick.AddListener(*this, &ClothesCartButton::OnDeleteButtonPressed);
}

void ClothesCartButton::setShowLongTitle(bool show) {
    showLongTitle_ = show;
    UpdateTitle();
}

void ClothesCartButton::setOwningAmoeba(AmoebaMaker* amoeba) {
    owningAmoeba_ = engine::Ref<AmoebaMaker>(amoeba);
    // White stands in when there is no amoeba or it has no genetics, so a reused entry does not
    // keep the colour of its former owner.
    engine::Color color = engine::Color::white();
    if (amoeba && amoeba->genetics) {
        const Float4& c = amoeba->genetics->geneticsRawValues.bodyColor;
        color = engine::Color(c.x, c.y, c.z, c.w);
    }
    if (ui::Image* dot = amoebaColorIcon.get()) dot->setColor(color);
}

void ClothesCartButton::setVariant(ClothesInfo::ClothesVariant* variant) {
    variant_ = variant;
    Populate();
}

bool ClothesCartButton::interactable() const {
    const ui::Button* main = mainButton.get();
    return main && main->interactable();
}

void ClothesCartButton::setInteractable(bool on) {
    if (ui::Button* main = mainButton.get()) main->setInteractable(on);
}

// The short form is the cost alone; the long form puts the item's name above the variant's title,
// with an empty first line if the variant has no item. Without a variant the label keeps its old
// text.
void ClothesCartButton::UpdateTitle() {
    if (!variant_) return;
    ui::Text* label = text.get();
    if (!label) return;
    if (!showLongTitle_) {
        label->setText(InventoryManager::CoinsString(VariantCost(), false));
        return;
    }
    label->setText(engine::StringFormat("{0}\n{1}", variant_->clothes ? variant_->clothes->clothesName : "",
                                        variant_->VariantTitle()));
}

void ClothesCartButton::Populate() {
    UpdateTitle();
    ui::Image* image = icon.get();
    if (image && maskedContainer && unmaskedContainer) {
        const bool bodyTexture = variant_ && variant_->clothes && variant_->clothes->groupIsBodyTexture();
        ui::RectTransform* parent = bodyTexture ? maskedContainer.get() : unmaskedContainer.get();
        if (image->transform().parent() != &parent->transform())
            image->transform().SetParent(&parent->transform(), false);
    }
    // The inactive icon is also the signal Update waits for, so hiding it here is what starts the
    // search for a late sprite.
    if (!AssignClothesSpriteIfAvailable() && image) image->gameObject().SetActive(false);
}

bool ClothesCartButton::AssignClothesSpriteIfAvailable() {
    ui::Image* image = icon.get();
    if (!image || !variant_ || !variant_->ClothesSprite) return false;
    image->sprite = variant_->ClothesSprite;
    image->gameObject().SetActive(true);
    return true;
}

void ClothesCartButton::SetSizes(float buttonHeight, int fontSize) {
    if (auto* layout = gameObject().GetComponent<ui::LayoutElement>()) layout->setMinHeight(buttonHeight);
    if (ui::Text* label = text.get()) label->resizeTextMaxSize = fontSize;
}

// Once the sprite is assigned the icon is active again, which ends the polling without a separate
// flag.
void ClothesCartButton::Update() {
    if (ui::Image* image = icon.get(); image && !image->gameObject().activeSelf())
        AssignClothesSpriteIfAvailable();
}
