#pragma once
// The boombox's pictures and sounds: its case (also its store icon), one light that the boombox
// tints, and three short dance tracks, each ending in a loud closing flourish.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pixel_canvas.h"
#include "sound_synth.h"

namespace make_assets {

using BoomboxSpriteSink = std::function<void(const std::string& name, const PixelCanvas& canvas)>;
using BoomboxSoundSink =
    std::function<void(const std::string& name, const std::vector<Voice>& voices, uint32_t seed)>;
void DrawBoomboxArt(const BoomboxSpriteSink& sprite, const BoomboxSoundSink& sound);

}  // namespace make_assets
