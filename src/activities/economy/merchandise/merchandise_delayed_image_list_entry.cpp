#include "activities/economy/merchandise/merchandise_delayed_image_list_entry.h"

#include "base/storage/amoeba_file.h"
#include "engine/core/game_object.h"
#include "engine/render/sprite.h"

namespace ui = engine::ui;

void MerchandiseDelayedImageListEntry::Awake() {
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
    hasLoaded = true;
    auto texture = AmoebaFile::LoadImage(imagePath, true, false);
    if (!texture) return;
    loadedTexture = texture;
    SuccessfullyLoaded = true;
    ui::Image* picture = image.get();
    if (!picture) return;
    picture->setColor(engine::Color::white());
    picture->sprite = engine::Sprite::Create(
        texture,
        engine::Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())),
        {0.5f, 0.5f});
}

void MerchandiseDelayedImageListEntry::OnDestroy() {
    if (loadedTexture) loadedTexture->Destroy();
    loadedTexture.reset();
    MerchandiseOptionsListEntry::OnDestroy();
}
