#pragma once
// The pictures and sounds of the soap and the spray bottle: the soap bar, the bottle's body and
// its nozzle, a water drop, and the spray's hiss.

#include "care_art.h"

namespace make_assets {

void DrawCleaningArt(const CareSpriteSink& sprite, const CareSoundSink& sound);

}  // namespace make_assets
