#pragma once
// The pictures and sounds of the food: the five foods (apple, cookie, hot dog, nugget, pizza),
// the food pellet and the fish-food grain; the pellet's placement sound and the suck.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pixel_canvas.h"
#include "sound_synth.h"

namespace make_assets {

using FoodSpriteSink = std::function<void(const std::string& name, const PixelCanvas& canvas)>;
using FoodSoundSink =
    std::function<void(const std::string& name, const std::vector<Voice>& voices, uint32_t seed)>;
void DrawFoodArt(const FoodSpriteSink& sprite, const FoodSoundSink& sound);

}  // namespace make_assets
