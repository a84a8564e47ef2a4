#pragma once
// The pictures and sounds of the bonus pachinko board: its pins, gutters, walls, floor, ball and
// firework spark, and the sounds of a pin hit, a wall hit, the fireworks and the prize counting.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pixel_canvas.h"
#include "sound_synth.h"

namespace make_assets {

using BonusPachinkoSpriteSink = std::function<void(const std::string& name, const PixelCanvas& canvas)>;
using BonusPachinkoSoundSink =
    std::function<void(const std::string& name, const std::vector<Voice>& voices, uint32_t seed)>;
void DrawBonusPachinkoArt(const BonusPachinkoSpriteSink& sprite, const BonusPachinkoSoundSink& sound);

}  // namespace make_assets
