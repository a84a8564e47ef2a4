// Dovora Rarezava's pictures and sounds: the meadow the fields stand on, a pebble that decorates
// them, the life marker, and the sounds of an arriving insect, a new record and the round's end.
// The insects and the field items are the playground's own art.

#include "toy_art.h"

#include <cmath>

namespace make_assets {

namespace {

// A sunny meadow seen from above, drawn 320 x 200 and stretched under the whole view.
void DrawGround(const SpriteSink& sprite) {
    PixelCanvas c(320, 200);
    c.FillVerticalGradientRoundedRect(0, 0, 320, 200, 0, {0.47f, 0.72f, 0.33f, 1}, {0.38f, 0.62f, 0.27f, 1});
    for (int i = 0; i < 60; ++i) {
        const float x = 4 + std::fmod(float(i) * 83.7f, 312.0f), y = 4 + std::fmod(float(i) * 47.3f, 192.0f);
        c.FillTriangle(x, y, x + 2, y + 7, x + 4, y, {0.30f, 0.52f, 0.21f, 0.9f});
    }
    for (int i = 0; i < 12; ++i) {
        const float x = 12 + std::fmod(float(i) * 131.1f, 296.0f),
                    y = 12 + std::fmod(float(i) * 71.9f, 176.0f);
        c.FillCircle(x, y, 2.5f, i % 2 ? Rgba{1, 0.95f, 0.55f, 1} : Rgba{1, 1, 1, 1});
    }
    sprite("insectsquasher/ground", c);
}

// A grey pebble with a light top, a decoration that is no playground item.
void DrawPebble(const SpriteSink& sprite) {
    PixelCanvas c(64, 48);
    c.FillCircle(32, 24, 22, {0.42f, 0.42f, 0.45f, 1});
    c.FillCircle(28, 20, 15, {0.58f, 0.58f, 0.62f, 1}, 4);
    sprite("insectsquasher/pebble", c);
}

// The life marker: a small beetle seen from above.
void DrawLife(const SpriteSink& sprite) {
    PixelCanvas c(48, 48);
    c.FillCircle(24, 14, 7, {0.15f, 0.12f, 0.1f, 1});
    c.FillCircle(24, 29, 14, {0.75f, 0.18f, 0.12f, 1});
    c.FillRoundedRect(23, 16, 25, 43, 1, {0.15f, 0.12f, 0.1f, 1});
    c.FillCircle(18, 26, 3, {0.15f, 0.12f, 0.1f, 1});
    c.FillCircle(30, 33, 3, {0.15f, 0.12f, 0.1f, 1});
    sprite("insectsquasher/life", c);
}

void MakeSounds(const SoundSink& sound) {
    sound("insectsquasher/arrive0",
          {Voice{Voice::Wave::Triangle, 1800, 2400, 0.08f, 0.0f, 0.2f, 0.002f, 0.03f}}, 611);
    sound("insectsquasher/arrive1",
          {Voice{Voice::Wave::Triangle, 2200, 1700, 0.08f, 0.0f, 0.2f, 0.002f, 0.03f}}, 612);
    sound("insectsquasher/record",
          {Voice{Voice::Wave::Triangle, 784, 784, 0.2f, 0.0f, 0.35f, 0.005f, 0.1f},
           Voice{Voice::Wave::Triangle, 1175, 1175, 0.3f, 0.15f, 0.35f, 0.005f, 0.15f}},
          613);
    sound("insectsquasher/end",
          {Voice{Voice::Wave::Triangle, 440, 440, 0.3f, 0.0f, 0.35f, 0.005f, 0.1f},
           Voice{Voice::Wave::Triangle, 349, 349, 0.3f, 0.25f, 0.35f, 0.005f, 0.1f},
           Voice{Voice::Wave::Triangle, 220, 210, 0.5f, 0.5f, 0.35f, 0.005f, 0.3f}},
          614);
}

}  // namespace

void DrawInsectSquasherArt(const ArtSinks& out) {
    const auto& sprite = out.sprite;
    const auto& sound = out.sound;
    DrawGround(sprite);
    DrawPebble(sprite);
    DrawLife(sprite);
    MakeSounds(sound);
}

const ToyArt art(2700, "Dovora Rarezava", DrawInsectSquasherArt);

}  // namespace make_assets
