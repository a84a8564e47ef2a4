/*
 * Gives the designer's rows their shared behaviour, and the text and colour rows their own. A
 * press runs from the child button through OnButtonPressed and onClick to EntrySelected, which
 * hands the entry to the screen above it. The screen then calls back MarkSelected on the old and
 * the new entry, so a row does not change its own selection.
 */
#include "activities/economy/merchandise/merchandise_options_list_entry.h"

#include "activities/economy/merchandise/merchandise_customization_screen.h"
#include "base/shell/input/camera_manager.h"
#include "engine/core/game_object.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/layout_element.h"

namespace ui = engine::ui;

void MerchandiseOptionsListEntry::Awake() {
    ApplyHeight();
    onClick.AddListener(*this, &MerchandiseOptionsListEntry::EntrySelected);
    if (ui::Button* button = GetComponentInChildren<ui::Button>(true))
        button->onClick.AddListener(*this, &MerchandiseOptionsListEntry::OnButtonPressed);
}

void MerchandiseOptionsListEntry::ApplyHeight() {
    ui::LayoutElement* layout = GetComponent<ui::LayoutElement>();
    if (!layout) return;
    // With a fraction of 0.157, a screen 1000 high gives a row of 157. Minimum and preferred
    // height are equal, so the layout does not squeeze the row when the list is long.
    const float height = static_cast<float>(CameraManager::screenHeight()) * heightFrac;
    layout->setPreferredHeight(height);
    layout->setMinHeight(height);
}

void MerchandiseOptionsListEntry::ShowLoadedPicture(ui::Image* picture,
                                                    const std::shared_ptr<engine::Texture2D>& texture) {
    SuccessfullyLoaded = true;
    if (!picture) return;
    // White removes any earlier tint, such as an amoeba's body colour, so the picture shows in its
    // own colours. The texture must not be null, since its size is read for the full-image
    // rectangle.
    picture->setColor(engine::Color::white());
    picture->sprite = engine::Sprite::Create(
        texture,
        engine::Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())),
        {0.5f, 0.5f});
}

void MerchandiseOptionsListEntry::OnButtonPressed() {
    onClick.Invoke(this);
}

void MerchandiseOptionsListEntry::SetTitle(const std::string& title) {
    optionTitle = title;
}

void MerchandiseOptionsListEntry::MarkSelected(bool selected) {
    // The selected row's button is disabled until another row takes over the selection.
    if (ui::Button* button = GetComponentInChildren<ui::Button>(true)) button->setInteractable(!selected);
}

void MerchandiseOptionsListEntry::EntrySelected(MerchandiseOptionsListEntry* entry) {
    // The screen is found by climbing the parents, so a row outside a designer screen ignores
    // presses.
    if (auto* screen = GetComponentInParent<MerchandiseCustomizationScreen>(true))
        screen->SelectEntry(entry, true);
}

// ---- Text

void MerchandiseTextListEntry::Awake() {
    MerchandiseOptionsListEntry::Awake();
    SuccessfullyLoaded = true;
}

void MerchandiseTextListEntry::SetTitle(const std::string& text) {
    MerchandiseOptionsListEntry::SetTitle(text);
    if (ui::Text* label = title.get()) label->setText(text);
}

// ---- Colour

void MerchandiseColorListEntry::Awake() {
    MerchandiseOptionsListEntry::Awake();
    SuccessfullyLoaded = true;
    // The swatch starts in one colour. setRightColor shows the half again, so it has to come after
    // Awake to last.
    if (ui::Image* half = imageRightHalf.get()) half->gameObject().SetActive(false);
}

engine::Color MerchandiseColorListEntry::color() const {
    const ui::Image* swatch = image.get();
    return swatch ? swatch->color() : engine::Color::white();
}

void MerchandiseColorListEntry::setColor(const engine::Color& colour) {
    if (ui::Image* swatch = image.get()) swatch->setColor(colour);
}

engine::Color MerchandiseColorListEntry::rightColor() const {
    const ui::Image* half = imageRightHalf.get();
    return half ? half->color() : engine::Color::white();
}

void MerchandiseColorListEntry::setRightColor(const engine::Color& colour) {
    ui::Image* half = imageRightHalf.get();
    if (!half) return;
    half->setColor(colour);
    half->gameObject().SetActive(true);
}

void MerchandiseColorListEntry::SetTitle(const std::string& text) {
    MerchandiseOptionsListEntry::SetTitle(text);
    if (ui::Text* label = title.get()) label->setText(text);
}
