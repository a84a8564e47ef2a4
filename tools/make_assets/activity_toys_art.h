#pragma once
// The activity toys' pictures and sounds: the piano's body, its key and one equal-tempered tone
// per key; the whack-a-mole board (also its store icon), its holes, lids and mole, the game music,
// the count and go beeps and the hit.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pixel_canvas.h"
#include "sound_synth.h"

namespace make_assets {

using ActivitySpriteSink = std::function<void(const std::string& name, const PixelCanvas& canvas)>;
using ActivitySoundSink =
    std::function<void(const std::string& name, const std::vector<Voice>& voices, uint32_t seed)>;
void DrawActivityToysArt(const ActivitySpriteSink& sprite, const ActivitySoundSink& sound);

}  // namespace make_assets
