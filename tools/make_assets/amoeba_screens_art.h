#pragma once
// The amoeba screens' pictures: the vial's glass, rim and loader, the gender marks, the stars
// around an egg and the ready mark.

#include <functional>
#include <string>

#include "pixel_canvas.h"

namespace make_assets {

using ScreenSpriteSink = std::function<void(const std::string& name, const PixelCanvas& canvas)>;
void DrawAmoebaScreensArt(const ScreenSpriteSink& sprite);

}  // namespace make_assets
