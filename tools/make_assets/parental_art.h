#pragma once
// The parental controls' pictures: the passcode keypad's key and digit marks, the settings'
// switch in its two positions, and the lock screen's padlock.

#include <functional>
#include <string>

#include "pixel_canvas.h"

namespace make_assets {

using ParentalSpriteSink = std::function<void(const std::string& name, const PixelCanvas& canvas)>;
void DrawParentalArt(const ParentalSpriteSink& sprite);

}  // namespace make_assets
