#pragma once
// The picture book's and the phone's pictures and sounds: eight pages, each with its own picture,
// the cover, the spine shadow and the curl's shadow; the phone, its display, the dial tone, the
// ring, the hang-up click and four pieces of babble.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pixel_canvas.h"
#include "sound_synth.h"

namespace make_assets {

using BookPhoneSpriteSink = std::function<void(const std::string& name, const PixelCanvas& canvas)>;
using BookPhoneSoundSink =
    std::function<void(const std::string& name, const std::vector<Voice>& voices, uint32_t seed)>;
void DrawBookPhoneArt(const BookPhoneSpriteSink& sprite, const BookPhoneSoundSink& sound);

}  // namespace make_assets
