#pragma once
// The microscope mode's pictures and sounds: the lit dish, the egg shell, a food crumb, a
// bubble and a sucker's whirl; pops, food drops, an egg's chime, the shrink of a dead microbe, a
// leaving whoosh, the death tone, a sucker's gurgle and its pop, and a soft looping tune.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pixel_canvas.h"
#include "sound_synth.h"

namespace make_assets {

using MicroscopeModeSpriteSink = std::function<void(const std::string& name, const PixelCanvas& canvas)>;
using MicroscopeModeSoundSink =
    std::function<void(const std::string& name, const std::vector<Voice>& voices, uint32_t seed)>;
void DrawMicroscopeModeArt(const MicroscopeModeSpriteSink& sprite, const MicroscopeModeSoundSink& sound);

}  // namespace make_assets
