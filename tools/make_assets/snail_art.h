#pragma once
// The pictures of the snails, seen from above heading left: the foot, the tail, the neck and head,
// an antenna stalk and its knob, and four shells that a snail may wear.

#include <functional>
#include <string>

#include "pixel_canvas.h"

namespace make_assets {

using SnailSpriteSink = std::function<void(const std::string& name, const PixelCanvas& canvas)>;
void DrawSnailArt(const SnailSpriteSink& sprite);

}  // namespace make_assets
