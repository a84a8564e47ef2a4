#pragma once
// The office desk's pictures and sounds: the desktop, its computer and keyboard, the drawer, the
// bell and the paper clip; the typing and scribbling loops and the bell's ding.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pixel_canvas.h"
#include "sound_synth.h"

namespace make_assets {

using DeskSpriteSink = std::function<void(const std::string& name, const PixelCanvas& canvas)>;
using DeskSoundSink =
    std::function<void(const std::string& name, const std::vector<Voice>& voices, uint32_t seed)>;
void DrawDeskArt(const DeskSpriteSink& sprite, const DeskSoundSink& sound);

}  // namespace make_assets
