/*
 * Reads a painting from imagePath when its row is first marked selected, so the path must be set
 * before then, and destroys the texture along with the row.
 */
#include "activities/economy/merchandise/merchandise_delayed_image_list_entry.h"

#include "base/storage/amoeba_file.h"
#include "engine/core/game_object.h"

namespace ui = engine::ui;

void MerchandiseDelayedImageListEntry::Awake() {
    // The base Awake sizes the row from heightFrac, so this row's own fraction must be in place
    // before that call.
    heightFrac = selfHeightFrac;
    MerchandiseOptionsListEntry::Awake();
}

engine::Color MerchandiseDelayedImageListEntry::color() const {
    const ui::Image* picture = image.get();
    return picture ? picture->color() : engine::Color::white();
}

void MerchandiseDelayedImageListEntry::setColor(const engine::Color& colour) {
    if (ui::Image* picture = image.get()) picture->setColor(colour);
}

void MerchandiseDelayedImageListEntry::SetTitle(const std::string& text) {
    MerchandiseOptionsListEntry::SetTitle(text);
    if (ui::Text* label = title.get()) label->setText(text);
}

void MerchandiseDelayedImageListEntry::MarkSelected(bool selected) {
    MerchandiseOptionsListEntry::MarkSelected(selected);
    if (selected) LoadImage();
}

void MerchandiseDelayedImageListEntry::LoadImage() {
    if (hasLoaded) return;
    // The flag is set before the read, so a failed load is not tried again and the template's
    // picture stays.
    hasLoaded = true;
    auto texture = AmoebaFile::LoadImage(imagePath, true, false);
    if (!texture) return;
    loadedTexture = texture;
    ShowLoadedPicture(image.get(), texture);
}

void MerchandiseDelayedImageListEntry::OnDestroy() {
    if (loadedTexture) loadedTexture->Destroy();
    loadedTexture.reset();
    MerchandiseOptionsListEntry::OnDestroy();
}
