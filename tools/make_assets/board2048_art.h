#pragma once
// The pictures and sounds of the 2048 board: the board's frame, an empty cell, a tile (white, tinted
// in the game by its value), the strip's button, the restart arrow, the start and game-over
// overlays, and three short score chimes.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pixel_canvas.h"
#include "sound_synth.h"

namespace make_assets {

using Board2048SpriteSink = std::function<void(const std::string& name, const PixelCanvas& canvas)>;
using Board2048SoundSink =
    std::function<void(const std::string& name, const std::vector<Voice>& voices, uint32_t seed)>;
void DrawBoard2048Art(const Board2048SpriteSink& sprite, const Board2048SoundSink& sound);

}  // namespace make_assets
