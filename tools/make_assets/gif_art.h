#pragma once
// The animated GIF pictures: the record button (idle and recording, drawn white for the button's
// tint), the picture laid over the last frame of a shared GIF and the picture shared when there
// is no recording.

#include <functional>
#include <string>

#include "pixel_canvas.h"

namespace make_assets {

using GifSpriteSink = std::function<void(const std::string& name, const PixelCanvas& canvas)>;
void DrawGifArt(const GifSpriteSink& sprite);

}  // namespace make_assets
