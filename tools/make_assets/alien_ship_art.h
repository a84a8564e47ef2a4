#pragma once
// The alien ship's pictures and sounds: the saucer seen from above, its glass dome, Zuze's head,
// a plume puff, the shadow, the coin gift's picture, the engine hum with Zuze's chatter, and the
// gift's jingle.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pixel_canvas.h"
#include "sound_synth.h"

namespace make_assets {

using AlienShipSpriteSink = std::function<void(const std::string& name, const PixelCanvas& canvas)>;
using AlienShipSoundSink =
    std::function<void(const std::string& name, const std::vector<Voice>& voices, uint32_t seed)>;
void DrawAlienShipArt(const AlienShipSpriteSink& sprite, const AlienShipSoundSink& sound);

}  // namespace make_assets
