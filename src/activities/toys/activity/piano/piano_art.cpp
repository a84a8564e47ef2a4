// The piano's pictures and sounds: its body, its key, its store icon and one equal-tempered tone
// per key.

#include "toy_art.h"

#include <cmath>
#include <cstdio>

namespace make_assets {

namespace {

const Rgba wood{0.45f, 0.25f, 0.15f, 1}, darkWood{0.30f, 0.16f, 0.09f, 1}, white{1, 1, 1, 1},
    grey{0.6f, 0.6f, 0.62f, 1}, black{0.08f, 0.08f, 0.1f, 1};

// The cabinet: a wooden case with a darker lid over where the keys lie.
PixelCanvas PianoBody() {
    PixelCanvas c(128, 68);
    c.FillRoundedRect(1, 1, 127, 67, 6, darkWood);
    c.FillRoundedRect(4, 4, 124, 64, 5, wood);
    c.FillRoundedRect(10, 48, 118, 58, 3, darkWood);
    return c;
}

// One key, white so that the piano tints it black or white; a grey rim parts neighbours.
PixelCanvas PianoKey() {
    PixelCanvas c(16, 64);
    c.FillRoundedRect(0, 0, 16, 64, 2, grey);
    c.FillRoundedRect(1, 1, 15, 63, 2, white);
    return c;
}

// The piano as the store shows it: the case with its keys.
PixelCanvas PianoIcon() {
    PixelCanvas c(128, 128);
    c.FillRoundedRect(4, 24, 124, 104, 8, wood);
    c.FillRoundedRect(10, 30, 118, 70, 3, white);
    for (int k = 1; k < 8; ++k) c.Line(10 + 13.5f * float(k), 30, 10 + 13.5f * float(k), 70, 2, grey);
    for (int k : {1, 2, 4, 5, 6})
        c.FillRoundedRect(10 + 13.5f * float(k) - 4, 46, 10 + 13.5f * float(k) + 4, 70, 1, black);
    return c;
}

}  // namespace

void DrawPianoArt(const ArtSinks& out) {
    const auto& sprite = out.sprite;
    const auto& sound = out.sound;
    sprite("items/piano_body", PianoBody());
    sprite("items/piano_key", PianoKey());
    sprite("items/piano", PianoIcon());
    // One tone per key, equal-tempered from the first key, a C at 261.63 Hz.
    for (int key = 0; key < 25; ++key) {
        const float hz = 261.63f * std::pow(2.0f, float(key) / 12.0f);
        char name[32];
        std::snprintf(name, sizeof name, "items/piano_key_%02d", key);
        sound(name,
              {Voice{Voice::Wave::Triangle, hz, hz, 0.7f, 0, 0.35f, 0.004f, 0.45f},
               Voice{Voice::Wave::Sine, 2 * hz, 2 * hz, 0.4f, 0, 0.1f, 0.004f, 0.3f}},
              uint32_t(100 + key));
    }
}

const ToyArt art(2010, "the piano", DrawPianoArt);

}  // namespace make_assets
