#pragma once
// The edit mode's pictures: the objects bar's strip and the mark shown over it when a dragged item
// may not go onto the bar.

#include <functional>
#include <string>

#include "pixel_canvas.h"

namespace make_assets {

using EnclosureSpriteSink = std::function<void(const std::string& name, const PixelCanvas& canvas)>;
void DrawEnclosureArt(const EnclosureSpriteSink& sprite);

}  // namespace make_assets
