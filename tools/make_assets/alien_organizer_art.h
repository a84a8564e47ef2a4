#pragma once
// Zorev Oderudidu's pictures and sounds: the field's ground and walls, the collectors and their
// rims, the items and their shine, the joystick's base and knob, the menu's arrow, and the capture,
// beep, record and end sounds. The saucer is the visiting alien ship's own art.

#include "mini_game_art.h"

namespace make_assets {

void DrawAlienOrganizerArt(const MiniGameSpriteSink& sprite, const MiniGameSoundSink& sound);

}  // namespace make_assets
