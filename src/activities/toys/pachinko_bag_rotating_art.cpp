// The pictures and sounds of the pachinko board (board, pin, lamp, flipper, ball and the pin's
// click), the punching bag, and the rotating cube and gate with their click.

#include "toy_art.h"

namespace make_assets {

namespace {

const Rgba white{1, 1, 1, 1}, navy{0.16f, 0.20f, 0.38f, 1}, deepNavy{0.10f, 0.12f, 0.26f, 1},
    gold{0.80f, 0.64f, 0.24f, 1}, darkGold{0.55f, 0.42f, 0.14f, 1}, silver{0.86f, 0.87f, 0.92f, 1},
    steel{0.55f, 0.57f, 0.64f, 1}, red{0.78f, 0.18f, 0.15f, 1}, darkRed{0.50f, 0.10f, 0.09f, 1},
    blue{0.30f, 0.55f, 0.85f, 1}, darkBlue{0.18f, 0.34f, 0.58f, 1}, amber{0.85f, 0.65f, 0.25f, 1},
    brown{0.45f, 0.30f, 0.12f, 1};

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

// The bag from above: round red leather with stitched seams and the strap's ring.
PixelCanvas PunchingBag() {
    PixelCanvas c(64, 64);
    c.FillCircle(32, 32, 31, darkRed);
    c.FillCircle(32, 32, 28, red);
    c.Ring(32, 32, 18, 1.5f, darkRed);
    c.Line(32, 4, 32, 60, 1.5f, darkRed);
    c.Ring(32, 32, 5, 2.5f, steel);
    return c;
}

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

}  // namespace

void DrawPachinkoBagRotatingArt(const ArtSinks& out) {
    const auto& sprite = out.sprite;
    const auto& sound = out.sound;
    sprite("items/pachinko_board", PachinkoBoard());
    sprite("items/pachinko_pin", Round(16, Rgba{0.7f, 0.7f, 0.7f, 1}, white));
    sprite("items/pachinko_lamp", Round(16, Rgba{0.6f, 0.6f, 0.6f, 1}, white));
    sprite("items/pachinko_flipper", Flipper());
    sprite("items/pachinko_ball", PachinkoBall());
    sprite("items/punchingbag", PunchingBag());
    sprite("items/rotatingcube", RotatingCube());
    sprite("items/rotatinggate", RotatingGate());
    // A bright tick for a pin, a woody click for a tap on the rotating toys.
    sound("items/pachinko_pin",
          {Voice{Voice::Wave::Sine, 2400, 1800, 0.06f, 0, 0.3f, 0.001f, 0.04f},
           Voice{Voice::Wave::Noise, 3000, 3000, 0.02f, 0, 0.08f, 0.001f, 0.01f}},
          120);
    sound("items/rotating_click",
          {Voice{Voice::Wave::Square, 900, 600, 0.04f, 0, 0.25f, 0.001f, 0.02f},
           Voice{Voice::Wave::Noise, 1500, 1500, 0.03f, 0, 0.15f, 0.001f, 0.02f}},
          121);
}

const ToyArt art(2070, "the pachinko, punching bag and rotating toys", DrawPachinkoBagRotatingArt);

}  // namespace make_assets
