#pragma once
// The board toys' pictures and sounds: the tic-tac-toe board with its grid and marks, the card
// match board with its face-down cards (both also the store's icons), the marks' and the win's
// sounds, and the cards' flip and touch sounds.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pixel_canvas.h"
#include "sound_synth.h"

namespace make_assets {

using SpriteSink = std::function<void(const std::string& name, const PixelCanvas& canvas)>;
using SoundSink =
    std::function<void(const std::string& name, const std::vector<Voice>& voices, uint32_t seed)>;
void DrawBoardGamesArt(const SpriteSink& sprite, const SoundSink& sound);

}  // namespace make_assets
