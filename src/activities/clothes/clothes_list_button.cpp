/*
 * Fills the rows of the clothes lists: catalogue rows from a clothes item or one of its variants,
 * inventory rows from an owned instance and its wearer. Setters store their value and refresh the
 * widgets straight away. A picture may not be loaded by then, so the icon's object is left
 * inactive and Update tries again each frame until it can be shown; the icon's active state is
 * thus the only record that a picture is still wanted. Inventory rows get the wearer's colour and
 * name from the list that owns them.
 */
#include "activities/clothes/clothes_list_button.h"

#include "activities/clothes/clothes_inventory_list.h"
#include "base/shell/managers/asset_manager.h"
#include "engine/core/game_object.h"

namespace ui = engine::ui;

namespace {

void SetVisible(engine::Component* component, bool visible) {
    // Switches the whole game object, not just the component, and ignores null, so a row may leave
    // optional widgets unset.
    if (component) component->gameObject().SetActive(visible);
}

// The icon goes under the masked container for a body skin, else under the unmasked one.
void PlaceIcon(ui::Image* icon, ui::RectTransform* masked, ui::RectTransform* unmasked, bool bodyTexture) {
    if (!icon || !masked || !unmasked) return;
    ui::RectTransform* parent = bodyTexture ? masked : unmasked;
    // Populate runs on every instance change, so an icon already in the right container is left
    // where it is.
    if (icon->transform().parent() != &parent->transform())
        icon->transform().SetParent(&parent->transform(), false);
}

}  // namespace

// ---- Catalogue rows

void ClothesListButton::setVariant(ClothesInfo::ClothesVariant* variant) {
    variant_ = variant;
    Populate();
}

void ClothesListButton::setClothes(ClothesInfo* clothes) {
    clothes_ = clothes;
    Populate();
}

std::string ClothesListButton::Title() const {
    // A variant takes precedence over the clothes item when both are set; the tag and the preview
    // picture follow the same order.
    if (variant_) return variant_->variantName;
    if (clothes_) return clothes_->clothesName;
    return {};
}

void ClothesListButton::Populate() {
    if (ui::Text* label = text.get()) label->setText(Title());
    // Hiding the icon does more than avoid an outdated picture: it is what makes Update keep
    // asking for the new one.
    if (!AssignPreviewIfAvailable()) SetVisible(icon.get(), false);
    ui::Image* tag = tagImage.get();
    if (!tag) return;
    std::string tagName = variant_ ? variant_->tagIcon : clothes_ ? clothes_->tagIcon : std::string();
    std::shared_ptr<engine::Sprite> sprite;
    if (!tagName.empty())
        if (AssetManager* assets = AssetManager::Manager()) sprite = assets->GetStoreIcon(tagName, false);
    tag->sprite = sprite;
    SetVisible(tag, sprite != nullptr);
}

bool ClothesListButton::AssignPreviewIfAvailable() {
    ui::Image* image = icon.get();
    if (!image) return false;
    std::shared_ptr<engine::Sprite> sprite;
    std::shared_ptr<ClothesInfo::ImageInfo> preview;
    if (variant_) {
        preview = variant_->previewImage;
        // Update can come here every frame, so the true argument matters: it keeps a new request
        // from being started while one is still running.
        if (preview) sprite = preview->RetrieveImage(nullptr, true, "", false);
    } else if (clothes_) {
        preview = clothes_->previewImage;
        sprite = clothes_->RetrievePreviewImage(true);
    }
    if (!sprite) return false;
    image->sprite = sprite;
    // White is set explicitly so that a tint from an earlier item does not stay on the icon.
    image->setColor(preview && preview->colorMultiplier ? *preview->colorMultiplier : engine::Color::white());
    SetVisible(image, true);
    return true;
}

void ClothesListButton::Update() {
    if (ui::Image* image = icon.get(); image && !image->gameObject().activeSelf()) AssignPreviewIfAvailable();
}

// ---- Inventory rows

void ClothesInventoryListButton::setClothesInstance(
    std::shared_ptr<AmoebaClothes::ClothesInstance> instance) {
    clothesInstance_ = std::move(instance);
    Populate();
}

void ClothesInventoryListButton::setOwningAmoebaGUID(const engine::Guid& guid) {
    owningAmoebaGUID_ = guid;
    RefreshWearer();
}

std::string ClothesInventoryListButton::FullTitle() const {
    return clothesInstance_ ? clothesInstance_->clothesName : std::string();
}

std::string ClothesInventoryListButton::ShortTitle() const {
    return clothesInstance_
               ? ClothesInfo::GetVariantTitle(clothesInstance_->clothesName, clothesInstance_->variantName)
               : std::string();
}

std::string ClothesInventoryListButton::Description() const {
    return clothesInstance_ ? clothesInstance_->variantDescription : std::string();
}

std::shared_ptr<engine::Sprite> ClothesInventoryListButton::ClothesSprite() const {
    return clothesInstance_ ? clothesInstance_->LoadSprite() : nullptr;
}

void ClothesInventoryListButton::Populate() {
    // A row without an instance counts as not being a body skin and uses the unmasked container.
    PlaceIcon(icon.get(), maskedContainer.get(), unmaskedContainer.get(),
              clothesInstance_ && clothesInstance_->groupIsBodyTexture);
    if (ui::Text* label = text.get()) {
        label->setText(Title());
        SetVisible(label, showClothesTitle);
    }
    AssignSpriteIfAvailable();
    RefreshWearer();
}

bool ClothesInventoryListButton::AssignSpriteIfAvailable() {
    std::shared_ptr<engine::Sprite> sprite = ClothesSprite();
    if (ui::Image* image = icon.get()) {
        // Without a sprite the image keeps its old one but is hidden, and the loader is shown in
        // its place.
        if (sprite) image->sprite = sprite;
        SetVisible(image, sprite != nullptr);
    }
    if (engine::GameObject* wait = loader.get()) wait->SetActive(sprite == nullptr);
    return sprite != nullptr;
}

void ClothesInventoryListButton::RefreshWearer() {
    std::string name;
    engine::Color color(0, 0, 0, 0);
    ClothesInventoryList* list = owningList.get();
    // Both a wearer and a live owning list are needed. Otherwise the name stays empty and the
    // colour transparent, which hides the remove control, the dot and the name.
    const bool worn = !owningAmoebaGUID_.IsEmpty() && list;
    if (worn) {
        const ClothesInventoryList::AmoebaInfo info = list->GetAmoebaInfo(owningAmoebaGUID_);
        color = info.bodyColor;
        name = info.amoebaName;
    }
    SetVisible(deleteButton.get(), worn);
    if (ui::Image* dot = amoebaColorIcon.get()) {
        dot->setColor(color);
        // Zero alpha stands for an unknown colour: a wearer whose genetics could not be loaded
        // comes back as (0, 0, 0, 0), so no dot is shown even with showAmoebaColor on.
        SetVisible(dot, showAmoebaColor && color.a > 0.0f);
    }
    if (ui::Text* label = amoebaNameText.get()) {
        label->setText(name);
        SetVisible(label, showAmoebaName && !name.empty());
    }
    // Stored even when the label is absent or hidden.
    fullAmoebaName = name;
}

void ClothesInventoryListButton::Update() {
    if (ui::Image* image = icon.get(); image && !image->gameObject().activeSelf()) AssignSpriteIfAvailable();
}
