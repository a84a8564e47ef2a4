#pragma once
// The pictures and sounds of Doduvavere: the board, the ball, the snail, the fish, the apple, the
// cookie, the pointy ball and the laser source, and the sounds of a hit, a pop, a lost item, the
// last life and a new record.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pixel_canvas.h"
#include "sound_synth.h"

namespace make_assets {

using DoduvavereSpriteSink = std::function<void(const std::string& name, const PixelCanvas& canvas)>;
using DoduvavereSoundSink =
    std::function<void(const std::string& name, const std::vector<Voice>& voices, uint32_t seed)>;
void DrawDoduvavereArt(const DoduvavereSpriteSink& sprite, const DoduvavereSoundSink& sound);

}  // namespace make_assets
