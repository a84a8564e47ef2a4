#pragma once
// The playground's other visitors, seen from above with their heads towards the top of the
// picture: the butterfly's body and wings, the birds' bodies, inner and outer wings and heads with
// their beaks in a few colourings, the hummingbirds' parts, the flower feeder and its store icon,
// the visitors' shadows, and their chirps, wing whirr and pecks.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pixel_canvas.h"
#include "sound_synth.h"

namespace make_assets {

using WildlifeSpriteSink = std::function<void(const std::string& name, const PixelCanvas& canvas)>;
using WildlifeSoundSink =
    std::function<void(const std::string& name, const std::vector<Voice>& voices, uint32_t seed)>;
void DrawWildlifeArt(const WildlifeSpriteSink& sprite, const WildlifeSoundSink& sound);

}  // namespace make_assets
