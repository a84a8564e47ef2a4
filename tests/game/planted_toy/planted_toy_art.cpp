// The planted toy's art, made as a new toy's art is made: a file of its folder that registers its
// drawing at its place, 2055 (between the office desk's art and the aquarium's). Only the tests'
// asset maker (tests/game/CMakeLists.txt) builds it.

#include "toy_art.h"

namespace make_assets {

namespace {

// A squat green box with a yellow lid, 48 x 40 pixels.
PixelCanvas PlantedToy() {
    PixelCanvas c(48, 40);
    c.FillRoundedRect(2, 10, 46, 40, 5, Rgba{0.3f, 0.7f, 0.35f, 1});
    c.FillRoundedRect(0, 2, 48, 14, 4, Rgba{0.95f, 0.85f, 0.25f, 1});
    return c;
}

void DrawPlantedToyArt(const ArtSinks& out) {
    out.sprite("items/plantedtoy", PlantedToy());
    out.sound("items/plantedtoy_squeak", {Voice{Voice::Wave::Sine, 900, 1200, 0.2f, 0, 0.3f, 0.01f, 0.1f}},
              7);
}

}  // namespace

const ToyArt art(2055, "the planted toy", DrawPlantedToyArt);

}  // namespace make_assets
