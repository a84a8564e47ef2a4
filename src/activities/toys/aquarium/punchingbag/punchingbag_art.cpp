// The punching bag's picture.

#include "toy_art.h"

namespace make_assets {

namespace {

const Rgba steel{0.55f, 0.57f, 0.64f, 1}, red{0.78f, 0.18f, 0.15f, 1}, darkRed{0.50f, 0.10f, 0.09f, 1};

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

void DrawPunchingBagArt(const ArtSinks& out) {
    const auto& sprite = out.sprite;
    sprite("items/punchingbag", PunchingBag());
}

}  // namespace

const ToyArt art(2072, "the punching bag", DrawPunchingBagArt);

}  // namespace make_assets
