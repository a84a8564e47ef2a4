#pragma once
// The drawing toys' pictures: the desk's paper, the drawing book's cover and page (also its store
// icon), three white brushes that strokes tint, and the crayon (also its store icon).

#include <functional>
#include <string>

#include "pixel_canvas.h"

namespace make_assets {

using DrawingSpriteSink = std::function<void(const std::string& name, const PixelCanvas& canvas)>;
void DrawDrawingToysArt(const DrawingSpriteSink& sprite);

}  // namespace make_assets
