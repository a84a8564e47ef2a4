#pragma once
// A toy's or mini game's art lies in its own folder, beside its code ("<toy>_art.cpp" under
// src/activities/toys, "<game>_art.cpp" under src/activities/minigames), and is built only into
// the asset maker. Each such file registers its drawing with a constant of its own,
//
//   const ToyArt art(2330, "wildlife", DrawWildlifeArt);
//
// and the asset maker draws it at its place among its own art: every piece in the order of the
// places, lowest first. The maker's own art and the mini games' keep the hundreds; a new toy or
// mini game takes a free place between them. The art files include the maker's drawing helpers
// (pixel_canvas.h, sound_synth.h, creature_parts.h and this file) and nothing of the game.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pixel_canvas.h"
#include "sound_synth.h"

namespace make_assets {

// A sprite, by its name under "sprites/" ("items/pong_table").
using SpriteSink = std::function<void(const std::string& name, const PixelCanvas& canvas)>;
// A sound clip, by its name under "sounds/", synthesised from its voices.
using SoundSink =
    std::function<void(const std::string& name, const std::vector<Voice>& voices, uint32_t seed)>;

// Where a piece of art puts what it draws.
struct ArtSinks {
    SpriteSink sprite;
    SoundSink sound;
    // A picture written as a PNG file at its path in the asset folder.
    std::function<void(const std::string& file, const PixelCanvas& canvas)> picture;
};

using DrawArt = void (*)(const ArtSinks& out);

// One toy's art, as its file registered it.
struct ToyArtEntry {
    int place = 0;
    std::string name;
    DrawArt draw = nullptr;
};

// Registers a toy's art as the asset maker starts: a constant of the art's file.
struct ToyArt {
    ToyArt(int place, const char* name, DrawArt draw);
};

// The toys' art as registered, in no particular order.
const std::vector<ToyArtEntry>& RegisteredToyArt();

// One step of the asset maker's drawing: its place and what it draws.
struct ArtStep {
    int place = 0;
    std::string name;
    std::function<void()> draw;
};

// The maker's own steps and the toys' registered art, drawn into `out`, in one list in the order
// of their places. Empty, with `error` naming both, when two take one place.
std::vector<ArtStep> StepsInOrder(std::vector<ArtStep> own, const std::vector<ToyArtEntry>& toys,
                                  const ArtSinks& out, std::string& error);

}  // namespace make_assets
