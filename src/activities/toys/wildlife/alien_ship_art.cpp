// The alien ship's pictures and sounds: the saucer seen from above, its glass dome, Zuze's head,
// a plume puff, the shadow, the coin gift's picture, the engine hum with Zuze's chatter, and the
// gift's jingle.

#include "toy_art.h"

#include <cmath>

namespace make_assets {

namespace {

const Rgba hull{0.55f, 0.58f, 0.66f, 1}, hullDark{0.36f, 0.38f, 0.46f, 1}, rim{0.75f, 0.78f, 0.85f, 1},
    lamp{1.0f, 0.85f, 0.3f, 1}, glass{0.65f, 0.9f, 1.0f, 0.45f}, glint{1, 1, 1, 0.8f},
    skin{0.45f, 0.85f, 0.4f, 1}, skinDark{0.3f, 0.65f, 0.28f, 1}, eyeWhite{1, 1, 1, 1},
    pupil{0.1f, 0.1f, 0.12f, 1}, shade{0, 0, 0, 0.3f}, coin{0.98f, 0.8f, 0.2f, 1},
    coinEdge{0.85f, 0.6f, 0.1f, 1}, flame{1.0f, 0.8f, 0.4f, 1};

// The saucer from above, its front towards the top of the picture: a round hull with a lit rim
// and two nozzles at the back.
PixelCanvas Saucer() {
    PixelCanvas c(128, 128);
    c.FillRoundedRect(38, 100, 54, 124, 4, hullDark);
    c.FillRoundedRect(74, 100, 90, 124, 4, hullDark);
    c.FillCircle(64, 64, 60, hullDark);
    c.FillCircle(64, 64, 56, hull);
    c.Ring(64, 64, 44, 4, rim);
    for (int k = 0; k < 12; ++k) {
        const float a = float(k) * 6.2831853f / 12.0f;
        c.FillCircle(64 + 50 * std::cos(a), 64 + 50 * std::sin(a), 4, lamp);
    }
    c.FillTriangle(64, 6, 56, 18, 72, 18, lamp);
    return c;
}

PixelCanvas Dome() {
    PixelCanvas c(64, 64);
    c.FillCircle(32, 32, 30, glass);
    c.FillCircle(22, 20, 6, glint);
    return c;
}

// Zuze's head from above: a green head with two big eyes looking forward.
PixelCanvas Head() {
    PixelCanvas c(64, 64);
    c.FillCircle(32, 34, 26, skinDark);
    c.FillCircle(32, 34, 23, skin);
    c.FillCircle(22, 22, 9, eyeWhite);
    c.FillCircle(42, 22, 9, eyeWhite);
    c.FillCircle(22, 19, 4, pupil);
    c.FillCircle(42, 19, 4, pupil);
    c.Line(16, 8, 10, 0, 3, skinDark);
    c.Line(48, 8, 54, 0, 3, skinDark);
    return c;
}

PixelCanvas Puff() {
    PixelCanvas c(32, 32);
    c.FillCircle(16, 16, 14, Rgba{flame.r, flame.g, flame.b, 0.5f}, 6);
    c.FillCircle(16, 16, 8, flame, 4);
    return c;
}

// One of the rim's lights: a white lamp with a soft glow, tinted by the flash colours.
PixelCanvas Light() {
    PixelCanvas c(32, 32);
    c.FillCircle(16, 16, 15, Rgba{1, 1, 1, 0.35f}, 6);
    c.FillCircle(16, 16, 8, eyeWhite, 2);
    return c;
}

PixelCanvas Shadow() {
    PixelCanvas c(128, 128);
    c.FillCircle(64, 64, 58, shade, 6);
    return c;
}

// A little stack of gold coins.
PixelCanvas Coins() {
    PixelCanvas c(96, 96);
    for (int k = 0; k < 3; ++k) {
        const float y = 70 - float(k) * 14;
        c.FillRoundedRect(18, y - 8, 78, y + 8, 8, coinEdge);
        c.FillRoundedRect(18, y - 12, 78, y + 4, 8, coin);
    }
    c.FillCircle(48, 30, 22, coinEdge);
    c.FillCircle(48, 28, 20, coin);
    c.Ring(48, 28, 13, 3, coinEdge);
    return c;
}

// The engine's low hum under Zuze's chatter: syllables loud enough to move his head, with quiet
// spells between them.
std::vector<Voice> Hum() {
    std::vector<Voice> voices{Voice{Voice::Wave::Sine, 90, 90, 4.0f, 0, 0.08f, 0.05f, 0.05f, 0.5f, 0.3f},
                              Voice{Voice::Wave::Triangle, 180, 180, 4.0f, 0, 0.04f, 0.05f, 0.05f}};
    const float starts[] = {0.2f, 0.55f, 0.8f, 1.6f, 1.9f, 2.7f, 3.0f, 3.3f};
    const float pitches[] = {520, 640, 480, 700, 560, 600, 450, 680};
    for (int k = 0; k < 8; ++k)
        voices.push_back(Voice{Voice::Wave::Square, pitches[k], pitches[k] * 1.3f, 0.2f, starts[k], 0.35f,
                               0.01f, 0.05f, 0, 0, 7, 0.03f});
    return voices;
}

std::vector<Voice> Award() {
    return {Voice{Voice::Wave::Sine, 660, 660, 0.15f, 0, 0.4f, 0.005f, 0.05f},
            Voice{Voice::Wave::Sine, 880, 880, 0.15f, 0.12f, 0.4f, 0.005f, 0.05f},
            Voice{Voice::Wave::Sine, 1320, 1320, 0.35f, 0.24f, 0.4f, 0.005f, 0.2f}};
}

}  // namespace

void DrawAlienShipArt(const ArtSinks& out) {
    const auto& sprite = out.sprite;
    const auto& sound = out.sound;
    sprite("visitors/alienship_saucer", Saucer());
    sprite("visitors/alienship_dome", Dome());
    sprite("visitors/alienship_head", Head());
    sprite("visitors/alienship_plume", Puff());
    sprite("visitors/alienship_shadow", Shadow());
    sprite("visitors/alienship_light", Light());
    sprite("visitors/alienship_coins", Coins());
    sound("visitors/alienship_hum", Hum(), 81);
    sound("visitors/alienship_award", Award(), 82);
}

const ToyArt art(2330, "the alien ship", DrawAlienShipArt);

}  // namespace make_assets
