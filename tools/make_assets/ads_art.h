#pragma once
// The ads' pictures: the banner's fallback area, the own ad's still page and its sound toggle.

#include <functional>
#include <string>

#include "pixel_canvas.h"

namespace make_assets {

using AdsSpriteSink = std::function<void(const std::string& name, const PixelCanvas& canvas)>;
void DrawAdsArt(const AdsSpriteSink& sprite);

}  // namespace make_assets
