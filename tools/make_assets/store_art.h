#pragma once
// The store's pictures: the background, the frames of the list and the detail area, the rows,
// the tabs, the buy button, the variant picker's card and the coin of the "Free Coins!" row and
// the balance.

#include <functional>
#include <string>

#include "pixel_canvas.h"

namespace make_assets {

using StoreSpriteSink = std::function<void(const std::string& name, const PixelCanvas& canvas)>;
void DrawStoreArt(const StoreSpriteSink& sprite);

}  // namespace make_assets
