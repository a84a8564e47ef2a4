#pragma once
// The pond's pictures: the water backdrop behind the babies and the hint hand.

#include <functional>
#include <string>

#include "pixel_canvas.h"

namespace make_assets {

using PondSpriteSink = std::function<void(const std::string& name, const PixelCanvas& canvas)>;
void DrawPondArt(const PondSpriteSink& sprite);

}  // namespace make_assets
