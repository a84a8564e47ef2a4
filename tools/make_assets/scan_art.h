#pragma once
// Code scanning's pictures and sounds: the scan frame, the result rows, the coin of the coin row,
// the fireworks' spark; the scan's beep, the count-up's ticks, the award's fanfare and a
// firework's bang.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pixel_canvas.h"
#include "sound_synth.h"

namespace make_assets {

using ScanSpriteSink = std::function<void(const std::string& name, const PixelCanvas& canvas)>;
using ScanSoundSink =
    std::function<void(const std::string& name, const std::vector<Voice>& voices, uint32_t seed)>;
void DrawScanArt(const ScanSpriteSink& sprite, const ScanSoundSink& sound);

}  // namespace make_assets
