#pragma once
// The pictures and sounds of the spinning ride, seen from above: the platform, the turning section,
// a seat's floor and rim, a door, the sign and a rim light; a fairground tune of about 20 s for the
// ride, a creak for a door opening, a thud for one closing and a falling whistle for the stop.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pixel_canvas.h"
#include "sound_synth.h"

namespace make_assets {

using RideSpriteSink = std::function<void(const std::string& name, const PixelCanvas& canvas)>;
using RideSoundSink =
    std::function<void(const std::string& name, const std::vector<Voice>& voices, uint32_t seed)>;
void DrawRideArt(const RideSpriteSink& sprite, const RideSoundSink& sound);

}  // namespace make_assets
