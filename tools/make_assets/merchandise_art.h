#pragma once
// The merchandise screens' pictures: the designer's and the cart's frames, the option rows, the
// colour swatch and the three products (mug, T-shirt, poster), drawn light so that the chosen
// colour tints them.

#include <functional>
#include <string>

#include "pixel_canvas.h"

namespace make_assets {

using MerchandiseSpriteSink = std::function<void(const std::string& name, const PixelCanvas& canvas)>;
void DrawMerchandiseArt(const MerchandiseSpriteSink& sprite);

}  // namespace make_assets
