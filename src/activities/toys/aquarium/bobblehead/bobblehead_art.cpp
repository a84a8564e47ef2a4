// The bobble head's pictures and sounds: its head, body, arm and leg, the whole figure as its
// store icon, and three giggles.

#include "toy_art.h"

#include <cstdio>

namespace make_assets {

namespace {

// Skin and cloth have the same values as the plain fallback colours in the figure's template, so
// change them in both places.
const Rgba skin{0.95f, 0.78f, 0.62f, 1}, outline{0.45f, 0.3f, 0.22f, 1}, cloth{0.2f, 0.4f, 0.8f, 1},
    darkCloth{0.12f, 0.25f, 0.55f, 1}, hair{0.35f, 0.2f, 0.1f, 1}, eye{0.1f, 0.1f, 0.12f, 1},
    mouth{0.8f, 0.25f, 0.3f, 1}, white{1, 1, 1, 1};

// The big head: a round face with hair, two eyes and a wide grin.
PixelCanvas Head() {
    // The canvas keeps the proportions of the part it covers: 96 by 88 pixels for a head of 12 by
    // 11 units, 8 pixels to the unit.
    PixelCanvas c(96, 88);
    // Later fills cover earlier ones, so the skin circle, 3 pixels smaller, leaves this one
    // showing as a rim.
    c.FillCircle(48, 44, 42, outline);
    c.FillCircle(48, 44, 39, skin);
    c.FillRoundedRect(14, 4, 82, 26, 10, hair);
    c.FillCircle(34, 40, 6, white);
    c.FillCircle(62, 40, 6, white);
    c.FillCircle(35, 40, 3.5f, eye);
    c.FillCircle(61, 40, 3.5f, eye);
    c.FillRoundedRect(30, 58, 66, 66, 4, mouth);
    return c;
}

PixelCanvas Body() {
    PixelCanvas c(48, 72);
    c.FillRoundedRect(0, 0, 48, 72, 10, darkCloth);
    c.FillRoundedRect(3, 3, 45, 69, 9, cloth);
    c.FillCircle(24, 48, 4, white);
    c.FillCircle(24, 30, 4, white);
    return c;
}

PixelCanvas Arm() {
    // Both arms use this one picture unmirrored, so it has to look the same from either end.
    PixelCanvas c(64, 24);
    c.FillRoundedRect(0, 0, 64, 24, 11, outline);
    c.FillRoundedRect(2, 2, 62, 22, 10, skin);
    return c;
}

PixelCanvas Leg() {
    PixelCanvas c(24, 72);
    c.FillRoundedRect(0, 0, 24, 72, 11, darkCloth);
    c.FillRoundedRect(2, 2, 22, 70, 10, cloth);
    return c;
}

// The store icon: the whole figure.
PixelCanvas Icon() {
    // Drawn from back to front: the body hides the tops of the legs, and the head hides the top of
    // the body.
    PixelCanvas c(128, 128);
    c.FillRoundedRect(40, 82, 52, 112, 6, darkCloth);
    c.FillRoundedRect(76, 82, 88, 112, 6, darkCloth);
    c.FillRoundedRect(46, 50, 82, 92, 8, cloth);
    c.FillRoundedRect(16, 56, 48, 66, 5, skin);
    c.FillRoundedRect(80, 56, 112, 66, 5, skin);
    c.FillCircle(64, 32, 30, outline);
    c.FillCircle(64, 32, 28, skin);
    c.FillRoundedRect(40, 4, 88, 20, 7, hair);
    c.FillCircle(54, 30, 4, eye);
    c.FillCircle(74, 30, 4, eye);
    c.FillRoundedRect(52, 42, 76, 48, 3, mouth);
    return c;
}

// A giggle: quick rising and falling chirps.
std::vector<Voice> Giggle(float baseHz, int chirps, float gap) {
    std::vector<Voice> voices;
    for (int i = 0; i < chirps; ++i) {
        // Every second chirp starts 8% higher: with a base of 520 Hz they alternate between 520
        // and 561.6, and each rises by 30%.
        const float hz = baseHz * (1.0f + 0.08f * float(i % 2));
        voices.push_back(Voice{Voice::Wave::Triangle, hz, hz * 1.3f, 0.09f, gap * float(i), 0.6f, 0.005f,
                               0.04f, 0, 0, 12, 0.03f});
        // A quieter voice an octave up, starting together with the chirp.
        voices.push_back(
            Voice{Voice::Wave::Sine, 2 * hz, 2.4f * hz, 0.08f, gap * float(i), 0.25f, 0.005f, 0.04f});
    }
    return voices;
}

}  // namespace

void DrawBobbleHeadArt(const ArtSinks& out) {
    const auto& sprite = out.sprite;
    const auto& sound = out.sound;
    sprite("items/bobblehead", Icon());
    sprite("items/bobblehead_head", Head());
    sprite("items/bobblehead_body", Body());
    sprite("items/bobblehead_arm", Arm());
    sprite("items/bobblehead_leg", Leg());
    // The template loads the giggles by number from 0 up to giggleCount, so names and count must
    // agree.
    sound("items/bobblehead_giggle_0", Giggle(520, 5, 0.13f), 60);
    sound("items/bobblehead_giggle_1", Giggle(600, 4, 0.15f), 61);
    sound("items/bobblehead_giggle_2", Giggle(460, 6, 0.11f), 62);
}

// A const at namespace scope is private to its source file, so other toys can also call theirs
// art.
const ToyArt art(2310, "the bobble head", DrawBobbleHeadArt);

}  // namespace make_assets
