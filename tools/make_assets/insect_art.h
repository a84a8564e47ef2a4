#pragma once
// The two insect kinds' pictures and sounds: each kind's abdomen, thorax, wing, head, antenna
// stalk and splatter, seen from above with the head towards the top of the picture, and their
// chirps and squashes.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pixel_canvas.h"
#include "sound_synth.h"

namespace make_assets {

using InsectSpriteSink = std::function<void(const std::string& name, const PixelCanvas& canvas)>;
using InsectSoundSink =
    std::function<void(const std::string& name, const std::vector<Voice>& voices, uint32_t seed)>;
void DrawInsectArt(const InsectSpriteSink& sprite, const InsectSoundSink& sound);

}  // namespace make_assets
