#pragma once
// The microscope's and the television's pictures and sounds: the microscope's body, eyepiece,
// lamp and foot and its two eyepiece clicks; the television set; and the frames of the clip the
// television shows (joined into a video by make_video).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pixel_canvas.h"
#include "sound_synth.h"

namespace make_assets {

using MicroscopeTvSpriteSink = std::function<void(const std::string& name, const PixelCanvas& canvas)>;
using MicroscopeTvSoundSink =
    std::function<void(const std::string& name, const std::vector<Voice>& voices, uint32_t seed)>;
// `frame` takes the clip's frames, by their file name in the asset folder.
void DrawMicroscopeTvArt(const MicroscopeTvSpriteSink& sprite, const MicroscopeTvSoundSink& sound,
                         const MicroscopeTvSpriteSink& frame);

// The television clip: its frames' size, their number and the clip's frame rate.
inline constexpr int tvClipWidth = 160, tvClipHeight = 90, tvClipFrames = 36, tvClipFps = 12;
PixelCanvas TvClipFrame(int frame);

}  // namespace make_assets
