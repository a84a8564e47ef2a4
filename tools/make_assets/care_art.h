#pragma once
// The pictures and sounds of the eggs, nests and sleep: the clean and dirty egg, the shell
// halves, the egg nest with its lamp (lit, dark, glow) and help card, the bed ring, the amoeba
// nest and its three kinds of material, the two bird-nest looks and the bird; the crack, lay and
// lamp sounds.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pixel_canvas.h"
#include "sound_synth.h"

namespace make_assets {

using CareSpriteSink = std::function<void(const std::string& name, const PixelCanvas& canvas)>;
using CareSoundSink =
    std::function<void(const std::string& name, const std::vector<Voice>& voices, uint32_t seed)>;
void DrawCareArt(const CareSpriteSink& sprite, const CareSoundSink& sound);

}  // namespace make_assets
