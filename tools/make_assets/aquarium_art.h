#pragma once
// The pictures and sounds of the fish aquarium: the tank's glass, the water, the border that
// frames it and the feeder on its side; the fish's body, fins and tail (white, tinted by the
// fish's colours) and six skins; a clack for a feeder press and a plop for a pellet dropped in.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pixel_canvas.h"
#include "sound_synth.h"

namespace make_assets {

using AquariumSpriteSink = std::function<void(const std::string& name, const PixelCanvas& canvas)>;
using AquariumSoundSink =
    std::function<void(const std::string& name, const std::vector<Voice>& voices, uint32_t seed)>;
void DrawAquariumArt(const AquariumSpriteSink& sprite, const AquariumSoundSink& sound);

}  // namespace make_assets
