#pragma once
// The pictures and sounds of the pachinko board (board, pin, lamp, flipper, ball and the pin's
// click), the punching bag, and the rotating cube and gate with their click.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pixel_canvas.h"
#include "sound_synth.h"

namespace make_assets {

using SwingSpinSpriteSink = std::function<void(const std::string& name, const PixelCanvas& canvas)>;
using SwingSpinSoundSink =
    std::function<void(const std::string& name, const std::vector<Voice>& voices, uint32_t seed)>;
void DrawPachinkoBagRotatingArt(const SwingSpinSpriteSink& sprite, const SwingSpinSoundSink& sound);

}  // namespace make_assets
