#pragma once
// Dovora Rarezava's pictures and sounds: the meadow the fields stand on, a pebble that decorates
// them, the life marker, and the sounds of an arriving insect, a new record and the round's end.
// The insects and the field items are the playground's own art.

#include "mini_game_art.h"

namespace make_assets {

void DrawInsectSquasherArt(const MiniGameSpriteSink& sprite, const MiniGameSoundSink& sound);

}  // namespace make_assets
