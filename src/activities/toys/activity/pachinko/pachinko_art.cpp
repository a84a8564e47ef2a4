// The pachinko board's pictures and sound: the board, its pin, lamp, flipper and ball, and the
// pin's tick.

#include "toy_art.h"

namespace make_assets {

namespace {

const Rgba white{1, 1, 1, 1}, navy{0.16f, 0.20f, 0.38f, 1}, deepNavy{0.10f, 0.12f, 0.26f, 1},
    gold{0.80f, 0.64f, 0.24f, 1}, darkGold{0.55f, 0.42f, 0.14f, 1}, silver{0.86f, 0.87f, 0.92f, 1},
    steel{0.55f, 0.57f, 0.64f, 1};

// The board seen from the front: a gold frame round a deep blue field, open at the bottom, in
// the board's proportions (20 by 24 units).
PixelCanvas PachinkoBoard() {
    PixelCanvas c(60, 72);
    c.FillRoundedRect(0, 0, 60, 72, 3, darkGold);
    c.FillRoundedRect(1.5f, 1.5f, 58.5f, 70.5f, 2, gold);
    c.FillVerticalGradientRoundedRect(4.5f, 0, 55.5f, 67.5f, 2, navy, deepNavy);
    c.FillRoundedRect(4.5f, 0, 55.5f, 4, 0, deepNavy);
    return c;
}

PixelCanvas Round(int size, Rgba rim, Rgba face) {
    PixelCanvas c(size, size);
    const float h = float(size) / 2;
    c.FillCircle(h, h, h - 0.5f, rim);
    c.FillCircle(h, h, h - 2.0f, face);
    return c;
}

// The ball: silver with a shine.
PixelCanvas PachinkoBall() {
    PixelCanvas c(32, 32);
    c.FillCircle(16, 16, 15.5f, steel);
    c.FillCircle(16, 16, 13.5f, silver);
    c.FillCircle(11, 11, 4, white);
    return c;
}

// A flipper: a rounded bar (3.2 by 0.7 units), white for the board's tint.
PixelCanvas Flipper() {
    PixelCanvas c(64, 14);
    c.FillRoundedRect(0, 0, 64, 14, 7, Rgba{0.85f, 0.85f, 0.85f, 1});
    c.FillRoundedRect(2, 2, 62, 12, 5, white);
    return c;
}

void DrawPachinkoPictures(const ArtSinks& out) {
    const auto& sprite = out.sprite;
    sprite("items/pachinko_board", PachinkoBoard());
    sprite("items/pachinko_pin", Round(16, Rgba{0.7f, 0.7f, 0.7f, 1}, white));
    sprite("items/pachinko_lamp", Round(16, Rgba{0.6f, 0.6f, 0.6f, 1}, white));
    sprite("items/pachinko_flipper", Flipper());
    sprite("items/pachinko_ball", PachinkoBall());
}

void DrawPachinkoSound(const ArtSinks& out) {
    const auto& sound = out.sound;
    // A bright tick for a pin.
    sound("items/pachinko_pin",
          {Voice{Voice::Wave::Sine, 2400, 1800, 0.06f, 0, 0.3f, 0.001f, 0.04f},
           Voice{Voice::Wave::Noise, 3000, 3000, 0.02f, 0, 0.08f, 0.001f, 0.01f}},
          120);
}

}  // namespace

// The tick comes after the punching bag's and the rotating toys' pictures, where the asset folder
// lists it.
const ToyArt pictures(2070, "the pachinko board's pictures", DrawPachinkoPictures);
const ToyArt sound(2076, "the pachinko board's sound", DrawPachinkoSound);

}  // namespace make_assets
