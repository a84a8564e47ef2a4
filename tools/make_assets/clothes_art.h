#pragma once
// The clothes' local assets: the two picture atlases (body skins with their mask, and
// accessories), their list, the local catalogue items and the built-in circle sprite.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pixel_canvas.h"

namespace make_assets {

using ClothesSpriteSink = std::function<void(const std::string& name, const PixelCanvas& canvas)>;
// A file under the asset folder: its relative path and bytes.
using ClothesFileSink = std::function<void(const std::string& file, const std::vector<uint8_t>& bytes)>;
// The atlases are PNG files at "streaming/Clothes/<atlas>.png"; the list and the items are the
// text assets "clothes/clothes_image_atlases" and "clothes/items/<id>".
bool DrawClothesArt(const ClothesSpriteSink& sprite, const ClothesFileSink& file);

}  // namespace make_assets
