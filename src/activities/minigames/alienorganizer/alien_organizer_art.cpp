// Zorev Oderudidu's pictures and sounds: the field's ground and walls, the collectors and their
// rims, the items and their shine, the joystick's base and knob, the menu's arrow, and the capture,
// beep, record and end sounds. The saucer is the visiting alien ship's own art.

#include "toy_art.h"

#include <cmath>

namespace make_assets {

namespace {

// A dusky moon-rock ground seen from above, drawn 320 x 240, stretched over each field.
void DrawGround(const SpriteSink& sprite) {
    PixelCanvas c(320, 240);
    c.FillVerticalGradientRoundedRect(0, 0, 320, 240, 0, {0.23f, 0.20f, 0.34f, 1}, {0.17f, 0.15f, 0.27f, 1});
    for (int i = 0; i < 30; ++i) {
        const float x = 10 + std::fmod(float(i) * 97.3f, 300.0f),
                    y = 10 + std::fmod(float(i) * 61.7f, 220.0f);
        const float r = 3 + float(i % 5);
        c.FillCircle(x, y, r + 1.5f, {0.13f, 0.11f, 0.21f, 0.8f});
        c.FillCircle(x - 0.8f, y - 0.8f, r, {0.28f, 0.25f, 0.40f, 1});
    }
    sprite("alienorganizer/ground", c);
}

void DrawWall(const SpriteSink& sprite) {
    PixelCanvas c(32, 32);
    c.FillRoundedRect(0, 0, 32, 32, 0, {1, 1, 1, 1});
    c.FillRoundedRect(3, 3, 29, 29, 3, {0.85f, 0.85f, 0.9f, 1});
    sprite("alienorganizer/wall", c);
}

// A collector: a round pad, white so that its colour tints it, and a dark rim with a hole.
void DrawCollector(const SpriteSink& sprite) {
    {
        PixelCanvas c(128, 128);
        c.FillCircle(64, 64, 62, {1, 1, 1, 0.55f});
        c.FillCircle(64, 64, 44, {1, 1, 1, 0.9f});
        sprite("alienorganizer/collector", c);
    }
    {
        PixelCanvas c(128, 128);
        for (int i = 0; i < 8; ++i) {
            const float a = float(i) * 0.7853982f;
            c.FillCircle(64 + 54 * std::cos(a), 64 + 54 * std::sin(a), 6, {0.1f, 0.1f, 0.15f, 0.8f});
        }
        c.FillCircle(64, 64, 22, {0.05f, 0.05f, 0.1f, 0.85f});
        c.FillCircle(64, 64, 14, {0, 0, 0, 1});
        sprite("alienorganizer/collector_rim", c);
    }
}

// An item: a round gem, white so that its colour tints it, and a shine over it.
void DrawItem(const SpriteSink& sprite) {
    {
        PixelCanvas c(64, 64);
        c.FillCircle(32, 32, 31, {0.6f, 0.6f, 0.6f, 1});
        c.FillCircle(32, 32, 26, {1, 1, 1, 1});
        sprite("alienorganizer/item", c);
    }
    {
        PixelCanvas c(64, 64);
        c.FillCircle(24, 22, 9, {1, 1, 1, 0.6f}, 4);
        c.FillCircle(40, 44, 4, {1, 1, 1, 0.3f}, 2);
        sprite("alienorganizer/item_shine", c);
    }
}

void DrawJoystick(const SpriteSink& sprite) {
    {
        PixelCanvas c(160, 160);
        c.FillCircle(80, 80, 78, {1, 1, 1, 0.25f});
        c.FillCircle(80, 80, 70, {0.2f, 0.2f, 0.3f, 0.25f});
        sprite("alienorganizer/joystick_base", c);
    }
    {
        PixelCanvas c(70, 70);
        c.FillCircle(35, 35, 34, {1, 1, 1, 0.8f});
        c.FillTriangle(35, 6, 22, 24, 48, 24, {0.3f, 0.3f, 0.45f, 0.9f});
        sprite("alienorganizer/joystick_knob", c);
    }
}

// The menu's arrow, pointing right; the menu mirrors it while its row is out.
void DrawMenuArrow(const SpriteSink& sprite) {
    PixelCanvas c(48, 48);
    c.FillTriangle(12, 6, 40, 24, 12, 42, {1, 1, 1, 0.9f});
    sprite("alienorganizer/menu_arrow", c);
}

void MakeSounds(const SoundSink& sound) {
    sound("alienorganizer/capture0", {Voice{Voice::Wave::Sine, 520, 1040, 0.18f, 0.0f, 0.4f, 0.003f, 0.08f}},
          591);
    sound("alienorganizer/capture1",
          {Voice{Voice::Wave::Triangle, 660, 1320, 0.2f, 0.0f, 0.4f, 0.003f, 0.08f}}, 592);
    sound("alienorganizer/beep", {Voice{Voice::Wave::Square, 880, 880, 0.1f, 0.0f, 0.25f, 0.002f, 0.03f}},
          593);
    sound("alienorganizer/beep_final",
          {Voice{Voice::Wave::Square, 1320, 1320, 0.4f, 0.0f, 0.3f, 0.002f, 0.15f}}, 594);
    sound("alienorganizer/record",
          {Voice{Voice::Wave::Triangle, 784, 784, 0.2f, 0.0f, 0.35f, 0.005f, 0.1f},
           Voice{Voice::Wave::Triangle, 1047, 1047, 0.3f, 0.15f, 0.35f, 0.005f, 0.15f}},
          595);
    sound("alienorganizer/end",
          {Voice{Voice::Wave::Triangle, 523, 523, 0.3f, 0.0f, 0.35f, 0.005f, 0.1f},
           Voice{Voice::Wave::Triangle, 392, 392, 0.3f, 0.25f, 0.35f, 0.005f, 0.1f},
           Voice{Voice::Wave::Triangle, 262, 250, 0.5f, 0.5f, 0.35f, 0.005f, 0.3f}},
          596);
}

}  // namespace

void DrawAlienOrganizerArt(const ArtSinks& out) {
    const auto& sprite = out.sprite;
    const auto& sound = out.sound;
    DrawGround(sprite);
    DrawWall(sprite);
    DrawCollector(sprite);
    DrawItem(sprite);
    DrawJoystick(sprite);
    DrawMenuArrow(sprite);
    MakeSounds(sound);
}

const ToyArt art(2600, "Zorev Oderudidu", DrawAlienOrganizerArt);

}  // namespace make_assets
