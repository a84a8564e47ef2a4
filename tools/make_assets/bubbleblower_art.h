#pragma once
// The bubble blower's pictures and sounds: the fish (also its store icon), its shadow, one
// bubble, three pops and the switch-on and switch-off sounds.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pixel_canvas.h"
#include "sound_synth.h"

namespace make_assets {

using BlowerSpriteSink = std::function<void(const std::string& name, const PixelCanvas& canvas)>;
using BlowerSoundSink =
    std::function<void(const std::string& name, const std::vector<Voice>& voices, uint32_t seed)>;
void DrawBubbleBlowerArt(const BlowerSpriteSink& sprite, const BlowerSoundSink& sound);

}  // namespace make_assets
