#pragma once
// The mini games' leaderboard pictures: the panel's sheet, a list's row band, the level picture
// frame of the select panel, the period button and the loading spinner.

#include <functional>
#include <string>

#include "pixel_canvas.h"

namespace make_assets {

using LeaderboardSpriteSink = std::function<void(const std::string& name, const PixelCanvas& canvas)>;
void DrawLeaderboardArt(const LeaderboardSpriteSink& sprite);

}  // namespace make_assets
