#pragma once
// The bobble head's pictures and sounds: its head, body, arm and leg, the whole figure as its
// store icon, and three giggles.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pixel_canvas.h"
#include "sound_synth.h"

namespace make_assets {

using BobbleSpriteSink = std::function<void(const std::string& name, const PixelCanvas& canvas)>;
using BobbleSoundSink =
    std::function<void(const std::string& name, const std::vector<Voice>& voices, uint32_t seed)>;
void DrawBobbleHeadArt(const BobbleSpriteSink& sprite, const BobbleSoundSink& sound);

}  // namespace make_assets
