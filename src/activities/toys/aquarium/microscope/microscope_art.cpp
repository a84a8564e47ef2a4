// The microscope's pictures and sounds: its body, eyepiece, lamp and foot and its two eyepiece
// clicks.

#include "toy_art.h"

namespace make_assets {

namespace {

const Rgba white{1, 1, 1, 1}, steel{0.82f, 0.84f, 0.88f, 1}, darkSteel{0.42f, 0.45f, 0.52f, 1},
    black{0.08f, 0.08f, 0.1f, 1}, glass{0.55f, 0.75f, 0.9f, 1}, plastic{0.18f, 0.2f, 0.24f, 1},
    darkPlastic{0.1f, 0.11f, 0.13f, 1};

// The body, 7 x 11 units at 8 pixels a unit, the microscope's top up: the head with the
// objective, the arm with its focus knob, the stage with a slide and the pillar down to the foot.
PixelCanvas MicroscopeBody() {
    PixelCanvas c(56, 88);
    c.FillRoundedRect(14, 2, 42, 26, 5, steel);       // the head
    c.FillRoundedRect(20, 24, 36, 42, 3, darkSteel);  // the tube
    c.FillRoundedRect(24, 40, 32, 50, 2, black);      // the objective
    c.FillRoundedRect(40, 10, 50, 80, 5, steel);      // the arm
    c.FillCircle(45, 36, 5, darkSteel);               // the focus knob
    c.FillRoundedRect(6, 50, 50, 57, 2, darkSteel);   // the stage
    c.FillRoundedRect(14, 47, 42, 52, 1, glass);      // the slide
    c.FillRoundedRect(22, 57, 34, 88, 2, steel);      // the pillar
    return c;
}

// One eyepiece, 1.3 x 1.95 units, hanging below the foot: a dark barrel, its glass end down.
PixelCanvas MicroscopeEyepiece() {
    PixelCanvas c(16, 24);
    c.FillRoundedRect(2, 0, 14, 20, 3, plastic);
    c.FillRoundedRect(1, 16, 15, 24, 3, darkPlastic);
    c.FillRoundedRect(4, 18, 12, 22, 1, glass);
    return c;
}

// The lamp, white so that the microscope tints it from dark to lit.
PixelCanvas MicroscopeLamp() {
    PixelCanvas c(16, 16);
    c.FillCircle(8, 8, 7, white);
    return c;
}

// The foot, 7 x 2.2 units.
PixelCanvas MicroscopeBase() {
    PixelCanvas c(56, 18);
    c.FillRoundedRect(0, 0, 56, 18, 6, darkSteel);
    c.FillRoundedRect(4, 3, 52, 11, 3, steel);
    return c;
}

}  // namespace

void DrawMicroscopeArt(const ArtSinks& out) {
    const auto& sprite = out.sprite;
    const auto& sound = out.sound;
    sprite("items/microscope_body", MicroscopeBody());
    sprite("items/microscope_eyepiece", MicroscopeEyepiece());
    sprite("items/microscope_lamp", MicroscopeLamp());
    sprite("items/microscope_base", MicroscopeBase());
    // The eyepieces slide out with a rising click and back with a falling one.
    sound("items/microscope_eyepiece_start",
          {Voice{Voice::Wave::Noise, 2000, 2000, 0.05f, 0, 0.12f, 0.002f, 0.03f},
           Voice{Voice::Wave::Sine, 700, 1100, 0.18f, 0.02f, 0.25f, 0.005f, 0.08f}},
          60);
    sound("items/microscope_eyepiece_end",
          {Voice{Voice::Wave::Noise, 2000, 2000, 0.05f, 0, 0.12f, 0.002f, 0.03f},
           Voice{Voice::Wave::Sine, 1100, 700, 0.18f, 0.02f, 0.25f, 0.005f, 0.08f}},
          61);
}

const ToyArt art(2020, "the microscope", DrawMicroscopeArt);

}  // namespace make_assets
