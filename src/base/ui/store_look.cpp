/*
 * Puts framed images and captioned buttons on existing objects, with a plain colour in place of a
 * picture that could not be loaded.
 */
#include "base/ui/store_look.h"

#include "base/shell/managers/asset_folder.h"
#include "engine/ui/ui_build.h"

namespace store_look {

engine::ui::Image& AddImage(engine::GameObject& object, std::string_view sprite, engine::Color fallback,
                            float border) {
    auto& image = object.AddComponent<engine::ui::Image>();
    image.sprite = AssetFolder::LoadSprite(sprite).sprite;
    // Slicing needs a picture and a positive border; otherwise the image keeps its default type.
    if (image.sprite && border > 0) {
        image.type = engine::ui::Image::Type::Sliced;
        image.border = engine::Vector4(border);
    }
    // White shows the picture in its own colours.
    image.setColor(image.sprite ? engine::Color::white() : fallback);
    return image;
}

engine::ui::Button& AddButton(engine::GameObject& object, std::string_view sprite, engine::Color fallback,
                              std::string_view caption, int size) {
    // The fallback colour must contrast with the caption, which is white in either case.
    AddImage(object, sprite, fallback, 16);
    return engine::ui::AddButton(object, caption, {.size = size, .color = engine::Color::white()});
}

}  // namespace store_look
