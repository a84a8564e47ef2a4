#include "parental_art.h"

namespace make_assets {

namespace {

const Rgba keyTop{0.45f, 0.62f, 0.86f, 1}, keyBottom{0.28f, 0.44f, 0.7f, 1}, keyEdge{0.18f, 0.28f, 0.48f, 1},
    track{0.78f, 0.8f, 0.84f, 1}, trackEdge{0.6f, 0.62f, 0.68f, 1}, green{0.35f, 0.7f, 0.3f, 1},
    greenEdge{0.2f, 0.45f, 0.16f, 1}, white{1, 1, 1, 1}, shade{0.85f, 0.87f, 0.9f, 1},
    ink{0.16f, 0.2f, 0.24f, 1}, red{0.82f, 0.3f, 0.3f, 1}, redDark{0.58f, 0.18f, 0.18f, 1},
    steel{0.62f, 0.65f, 0.7f, 1};

// A keypad key: a raised blue button, lighter at the top; drawn sliced, so its corners keep round.
PixelCanvas Key() {
    PixelCanvas c(64, 64);
    c.FillRoundedRect(0, 0, 64, 64, 14, keyEdge);
    c.FillVerticalGradientRoundedRect(3, 2, 61, 59, 12, keyTop, keyBottom);
    return c;
}

// A digit mark: an empty well, or the well with a dark dot for an entered digit.
PixelCanvas Digit(bool entered) {
    PixelCanvas c(48, 48);
    c.FillCircle(24, 24, 22, trackEdge);
    c.FillCircle(24, 24, 19, shade);
    if (entered) c.FillCircle(24, 24, 12, ink);
    return c;
}

// The settings' switch: a pill track with its knob on the left (off, grey) or the right (on, green).
PixelCanvas Switch(bool on) {
    PixelCanvas c(120, 50);
    c.FillRoundedRect(0, 0, 120, 50, 25, on ? greenEdge : trackEdge);
    c.FillRoundedRect(3, 3, 117, 47, 22, on ? green : track);
    const float x = on ? 95.0f : 25.0f;
    c.FillCircle(x, 25, 19, on ? greenEdge : trackEdge);
    c.FillCircle(x, 25, 17, white);
    return c;
}

// The lock screen's padlock: a steel shackle over a red body with a keyhole.
PixelCanvas Padlock() {
    PixelCanvas c(128, 128);
    c.Ring(64, 52, 30, 10, steel);
    c.FillRoundedRect(20, 54, 108, 124, 12, redDark);
    c.FillRoundedRect(24, 58, 104, 120, 10, red);
    c.FillCircle(64, 82, 10, redDark);
    c.FillTriangle(58, 86, 70, 86, 64, 106, redDark);
    return c;
}

}  // namespace

void DrawParentalArt(const ParentalSpriteSink& sprite) {
    sprite("ui/parental_key", Key());
    sprite("ui/parental_digit_empty", Digit(false));
    sprite("ui/parental_digit_entered", Digit(true));
    sprite("ui/parental_switch_off", Switch(false));
    sprite("ui/parental_switch_on", Switch(true));
    sprite("ui/parental_lock", Padlock());
}

}  // namespace make_assets
