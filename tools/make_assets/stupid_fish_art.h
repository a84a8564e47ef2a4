#pragma once
// Vevidi Zaru's pictures and sounds: the platform, the fish's bodies, fins and shadow, the eye's
// sclera and pupil, the barrier, and the bounce, fall, barrier, warning, score and end sounds.

#include "mini_game_art.h"

namespace make_assets {

void DrawStupidFishArt(const MiniGameSpriteSink& sprite, const MiniGameSoundSink& sound);

}  // namespace make_assets
