/*
 * Finds the picture's parts on first use and hands sprite and colour to the image; without an
 * image the setters do nothing.
 */
#include "base/ui/popup/info_image.h"

namespace ui = engine::ui;

void InfoImage::SetUp() {
    // Only a found image ends the search; until then each call searches again.
    if (image_) return;
    layoutElement_ = gameObject().GetComponent<ui::LayoutElement>();
    horizontalLayoutGroup_ = gameObject().GetComponent<ui::HorizontalLayoutGroup>();
    image_ = gameObject().GetComponentInChildren<ui::Image>(true);
}

ui::Image* InfoImage::image() {
    SetUp();
    return image_.get();
}

ui::HorizontalLayoutGroup* InfoImage::horizontalLayoutGroup() {
    SetUp();
    return horizontalLayoutGroup_.get();
}

void InfoImage::SetSprite(const std::shared_ptr<engine::Sprite>& sprite) {
    if (ui::Image* img = image()) img->sprite = sprite;
}

void InfoImage::SetImageColor(const engine::Color& color) {
    if (ui::Image* img = image()) img->setColor(color);
}
