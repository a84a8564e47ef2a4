// Vevidi Zaru's pictures and sounds: the platform, the fish's bodies, fins and shadow, the eye's
// sclera and pupil, the barrier, and the bounce, fall, barrier, warning, score and end sounds.

#include "toy_art.h"

#include <cmath>

namespace make_assets {

namespace {

// A sandy platform seen from above with a darker rim, drawn 800 x 600 (8 x 6 units).
void DrawPlatform(const SpriteSink& sprite) {
    PixelCanvas c(800, 600);
    // The dark shape fills the whole canvas and the next, lighter one starts 10 pixels in, so what
    // stays visible of the first is a 10 pixel rim.
    c.FillRoundedRect(0, 0, 800, 600, 40, {0.55f, 0.42f, 0.24f, 1});
    c.FillVerticalGradientRoundedRect(10, 10, 790, 590, 32, {0.93f, 0.84f, 0.60f, 1},
                                      {0.84f, 0.72f, 0.48f, 1});
    // The 40 specks are scattered by wrapped multiples, not random numbers, so each run draws the
    // same picture. For i = 4, x is 40 + (789.2 mod 720) = 109.2 and y is 40 + (526.8 mod 520) =
    // 46.8. Centres stay at least 40 pixels from the edges and radii run from 3 to 6, so no speck
    // reaches the rim.
    for (int i = 0; i < 40; ++i) {
        const float x = 40 + std::fmod(float(i) * 197.3f, 720.0f),
                    y = 40 + std::fmod(float(i) * 131.7f, 520.0f);
        c.FillCircle(x, y, 3 + float(i % 4), {0.72f, 0.60f, 0.38f, 0.5f});
    }
    sprite("stupidfish/platform", c);
}

// A fish body facing right (+x), white so that the fish's colour tints it; two shapes.
void DrawBodies(const SpriteSink& sprite) {
    {
        PixelCanvas c(96, 64);
        // The larger circle lies towards +x, which makes the front of the fish thicker than its
        // back.
        c.FillCircle(52, 32, 28, {1, 1, 1, 1});
        c.FillCircle(34, 32, 22, {1, 1, 1, 1});
        c.FillCircle(60, 24, 8, {1, 1, 1, 0.35f});
        sprite("stupidfish/body0", c);
    }
    {
        PixelCanvas c(96, 64);
        c.FillRoundedRect(14, 10, 84, 54, 22, {1, 1, 1, 1});
        c.FillRoundedRect(40, 14, 70, 22, 4, {0.85f, 0.85f, 0.85f, 1});
        sprite("stupidfish/body1", c);
    }
    {
        PixelCanvas c(48, 32);
        // The triangle's far side runs from y 2 to y 30, the same 28 pixels as the diameter of the
        // circle centred on it, so the two join without a step.
        c.FillTriangle(0, 16, 40, 2, 40, 30, {1, 1, 1, 1});
        c.FillCircle(40, 16, 14, {1, 1, 1, 1});
        sprite("stupidfish/tail", c);
    }
    {
        PixelCanvas c(40, 24);
        c.FillRoundedRect(0, 2, 40, 22, 10, {1, 1, 1, 1});
        sprite("stupidfish/fin", c);
    }
    {
        PixelCanvas c(96, 64);
        c.FillCircle(48, 32, 30, {0, 0, 0, 0.22f}, 12);
        sprite("stupidfish/shadow", c);
    }
    {
        PixelCanvas c(64, 64);
        c.FillCircle(32, 32, 31, {1, 1, 1, 1});
        sprite("stupidfish/sclera", c);
    }
    {
        PixelCanvas c(32, 32);
        c.FillCircle(16, 16, 15, {1, 1, 1, 1});
        sprite("stupidfish/pupil", c);
    }
}

// A round coral post: a barrier seen from above.
void DrawBarrier(const SpriteSink& sprite) {
    PixelCanvas c(100, 100);
    // The dark disc sits 2 pixels further along y than the lighter one, so its rim is 2 pixels
    // wide on one side and 6 on the other, which gives the post some height.
    c.FillCircle(50, 52, 48, {0.45f, 0.10f, 0.20f, 1});
    c.FillCircle(50, 50, 44, {0.92f, 0.32f, 0.42f, 1});
    c.FillCircle(50, 50, 30, {1.0f, 0.55f, 0.60f, 1});
    c.FillCircle(40, 38, 10, {1, 0.85f, 0.88f, 0.8f});
    sprite("stupidfish/barrier", c);
}

// Each sound passes its own last number, 81 to 87, and a list may hold several voices, as the
// warning, record and end sounds do.
void MakeSounds(const SoundSink& sound) {
    sound("stupidfish/hit", {Voice{Voice::Wave::Sine, 420, 300, 0.09f, 0.0f, 0.4f, 0.002f, 0.06f}}, 81);
    sound("stupidfish/die", {Voice{Voice::Wave::Triangle, 600, 120, 0.5f, 0.0f, 0.4f, 0.005f, 0.2f}}, 82);
    sound("stupidfish/barrier", {Voice{Voice::Wave::Triangle, 220, 330, 0.12f, 0.0f, 0.35f, 0.003f, 0.08f}},
          83);
    sound("stupidfish/warning",
          {Voice{Voice::Wave::Square, 330, 330, 0.15f, 0.0f, 0.2f, 0.003f, 0.05f},
           Voice{Voice::Wave::Square, 330, 330, 0.15f, 0.22f, 0.2f, 0.003f, 0.05f}},
          84);
    sound("stupidfish/score", {Voice{Voice::Wave::Sine, 1200, 1250, 0.08f, 0.0f, 0.2f, 0.002f, 0.05f}}, 85);
    sound("stupidfish/record",
          {Voice{Voice::Wave::Triangle, 659, 659, 0.2f, 0.0f, 0.35f, 0.005f, 0.1f},
           Voice{Voice::Wave::Triangle, 880, 880, 0.3f, 0.15f, 0.35f, 0.005f, 0.15f}},
          86);
    sound("stupidfish/end",
          {Voice{Voice::Wave::Triangle, 440, 440, 0.3f, 0.0f, 0.35f, 0.005f, 0.1f},
           Voice{Voice::Wave::Triangle, 330, 330, 0.3f, 0.25f, 0.35f, 0.005f, 0.1f},
           Voice{Voice::Wave::Triangle, 262, 250, 0.5f, 0.5f, 0.35f, 0.005f, 0.3f}},
          87);
}

}  // namespace

// Each canvas is a local that dies at the end of its block, so a sink has to take what it needs
// during the call.
void DrawStupidFishArt(const ArtSinks& out) {
    const auto& sprite = out.sprite;
    const auto& sound = out.sound;
    DrawPlatform(sprite);
    DrawBodies(sprite);
    DrawBarrier(sprite);
    MakeSounds(sound);
}

// Nothing here calls the drawing function directly. It is handed to this object, which is
// constructed during static initialisation.
const ToyArt art(2500, "Vevidi Zaru", DrawStupidFishArt);

}  // namespace make_assets
