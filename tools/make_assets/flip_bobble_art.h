#pragma once
// The pictures and sounds of Veri vad Uveduz: the five bobble-head figures (torso and head of
// each), the pickups (boost refill, nitro, points), the record line, the scenery (clouds, hills,
// balloons) and the sounds of boosts, the empty stock, the figures' voices, pickups and the
// round's end.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pixel_canvas.h"
#include "sound_synth.h"

namespace make_assets {

using FlipBobbleSpriteSink = std::function<void(const std::string& name, const PixelCanvas& canvas)>;
using FlipBobbleSoundSink =
    std::function<void(const std::string& name, const std::vector<Voice>& voices, uint32_t seed)>;
void DrawFlipBobbleArt(const FlipBobbleSpriteSink& sprite, const FlipBobbleSoundSink& sound);

}  // namespace make_assets
