#pragma once
// The daily events' pictures: the playground coin, the gift box and the store icons of the two
// snails that come to stay.

#include <functional>
#include <string>

#include "pixel_canvas.h"

namespace make_assets {

using EventsSpriteSink = std::function<void(const std::string& name, const PixelCanvas& canvas)>;
void DrawEventsArt(const EventsSpriteSink& sprite);

}  // namespace make_assets
