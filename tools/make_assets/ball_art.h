#pragma once
// The balls' pictures: the plain ball's striped disc and the zork ball's spotted one.

#include <functional>
#include <string>

#include "pixel_canvas.h"

namespace make_assets {

using SpriteSink = std::function<void(const std::string& name, const PixelCanvas& canvas)>;
void DrawBallArt(const SpriteSink& sprite);
void DrawZorkBallArt(const SpriteSink& sprite);

}  // namespace make_assets
