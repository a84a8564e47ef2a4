// The rotating toys' pictures and sound: the cube and the gate, and the click of a tap on them.

#include "toy_art.h"

namespace make_assets {

namespace {

const Rgba white{1, 1, 1, 1}, blue{0.30f, 0.55f, 0.85f, 1}, darkBlue{0.18f, 0.34f, 0.58f, 1},
    amber{0.85f, 0.65f, 0.25f, 1}, brown{0.45f, 0.30f, 0.12f, 1};

PixelCanvas RotatingCube() {
    PixelCanvas c(64, 64);
    c.FillRoundedRect(0, 0, 64, 64, 6, darkBlue);
    c.FillRoundedRect(3, 3, 61, 61, 5, blue);
    c.Line(10, 32, 54, 32, 3, darkBlue);
    c.Line(32, 10, 32, 54, 3, darkBlue);
    c.FillCircle(32, 32, 5, white);
    return c;
}

// The gate: a turnstile of two crossed bars about a hub.
PixelCanvas RotatingGate() {
    PixelCanvas c(64, 64);
    c.FillRoundedRect(0, 28, 64, 36, 3, brown);
    c.FillRoundedRect(28, 0, 36, 64, 3, brown);
    c.FillRoundedRect(1, 29, 63, 35, 2, amber);
    c.FillRoundedRect(29, 1, 35, 63, 2, amber);
    c.FillCircle(32, 32, 6, brown);
    c.FillCircle(32, 32, 3, white);
    return c;
}

void DrawRotatingPictures(const ArtSinks& out) {
    const auto& sprite = out.sprite;
    sprite("items/rotatingcube", RotatingCube());
    sprite("items/rotatinggate", RotatingGate());
}

void DrawRotatingSound(const ArtSinks& out) {
    const auto& sound = out.sound;
    // A woody click for a tap.
    sound("items/rotating_click",
          {Voice{Voice::Wave::Square, 900, 600, 0.04f, 0, 0.25f, 0.001f, 0.02f},
           Voice{Voice::Wave::Noise, 1500, 1500, 0.03f, 0, 0.15f, 0.001f, 0.02f}},
          121);
}

}  // namespace

// The click comes after the pachinko board's sound, where the asset folder lists it.
const ToyArt pictures(2074, "the rotating toys' pictures", DrawRotatingPictures);
const ToyArt sound(2078, "the rotating toys' sound", DrawRotatingSound);

}  // namespace make_assets
