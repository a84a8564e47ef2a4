#pragma once
// The mini games' shared pictures and sounds: the collectable coin, the life marker, the dialog
// box and its shadow, the level and leaderboard buttons, and the countdown and coin sounds.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pixel_canvas.h"
#include "sound_synth.h"

namespace make_assets {

using MiniGameSpriteSink = std::function<void(const std::string& name, const PixelCanvas& canvas)>;
using MiniGameSoundSink =
    std::function<void(const std::string& name, const std::vector<Voice>& voices, uint32_t seed)>;
void DrawMiniGameArt(const MiniGameSpriteSink& sprite, const MiniGameSoundSink& sound);

}  // namespace make_assets
