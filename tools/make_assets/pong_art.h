#pragma once
// The pictures and sounds of the pong table: the table's field with its rim and centre line, the
// strip of names above it, a paddle, a wall and the ball; a count-down of three beeps and a
// higher go beep (the serve), a knock for each paddle, a tick for the walls and a win fanfare.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pixel_canvas.h"
#include "sound_synth.h"

namespace make_assets {

using PongSpriteSink = std::function<void(const std::string& name, const PixelCanvas& canvas)>;
using PongSoundSink =
    std::function<void(const std::string& name, const std::vector<Voice>& voices, uint32_t seed)>;
void DrawPongArt(const PongSpriteSink& sprite, const PongSoundSink& sound);

}  // namespace make_assets
