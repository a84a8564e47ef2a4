#pragma once
// The zork's pictures: its body and two fins drawn in pale greys (the game tints them with the
// zork's own colour), and a coloured zork for its store icon. Its eye is the amoeba's eye.

#include <functional>
#include <string>

#include "pixel_canvas.h"

namespace make_assets {

using ZorkSpriteSink = std::function<void(const std::string& name, const PixelCanvas& canvas)>;
void DrawZorkArt(const ZorkSpriteSink& sprite);

}  // namespace make_assets
