#pragma once
// The gallery's and the photo frame's pictures: the round shutter of the capture button, the
// flash over the hole, the pages' bullet and the birth certificate's card with its ruled edge.
// The bullet and the flash are white, tinted by the game.

#include <functional>
#include <string>

#include "pixel_canvas.h"

namespace make_assets {

using MediaSpriteSink = std::function<void(const std::string& name, const PixelCanvas& canvas)>;
void DrawMediaArt(const MediaSpriteSink& sprite);

}  // namespace make_assets
