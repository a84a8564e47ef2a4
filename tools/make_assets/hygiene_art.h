#pragma once
// The pictures and sounds of poo, the toilet and the poo robot: the poo, the toilet's bowl, seat,
// lever and drain, the robot's body, spinning top and light, the remote control's slider groove
// and handle; the plop, flush, suck and the robot's power up and down.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pixel_canvas.h"
#include "sound_synth.h"

namespace make_assets {

using HygieneSpriteSink = std::function<void(const std::string& name, const PixelCanvas& canvas)>;
using HygieneSoundSink =
    std::function<void(const std::string& name, const std::vector<Voice>& voices, uint32_t seed)>;
void DrawHygieneArt(const HygieneSpriteSink& sprite, const HygieneSoundSink& sound);

}  // namespace make_assets
