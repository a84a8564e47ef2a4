#pragma once
// The daily events' pictures: the playground coin, the gift box, the visitors (alien ship,
// butterfly, hummingbird, bloppo bird) and the one-time visitors that stay (two snails, a zork).

#include <functional>
#include <string>

#include "pixel_canvas.h"

namespace make_assets {

using EventsSpriteSink = std::function<void(const std::string& name, const PixelCanvas& canvas)>;
void DrawEventsArt(const EventsSpriteSink& sprite);

}  // namespace make_assets
