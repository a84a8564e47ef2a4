#pragma once
// The badge screens' and the in-store display settings' pictures: the badges panel, its cells, the
// details, help and share-picture frames, the display's day rows and the screens' buttons; flat
// faces in a soft rim, nine-sliced by the game.

#include <functional>
#include <string>

#include "pixel_canvas.h"

namespace make_assets {

using BadgeSpriteSink = std::function<void(const std::string& name, const PixelCanvas& canvas)>;
void DrawBadgeArt(const BadgeSpriteSink& sprite);

}  // namespace make_assets
