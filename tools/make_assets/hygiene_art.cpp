/*
 * Paints the pictures of the poo, the toilet and the robot with its remote control, and describes
 * their sounds as lists of voices. DrawHygieneArt pairs each asset name and canvas size with a
 * painter function, runs it on a new canvas and gives the result to the sprite sink; the sounds
 * follow through the other sink. The painters keep no state and work in fractions of the canvas,
 * so a size can change in the table of calls alone. Later shapes cover earlier ones, which is how
 * outlines and highlights arise.
 */
#include "hygiene_art.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace make_assets {
namespace {

constexpr Rgba Brown{0.45f, 0.29f, 0.13f, 1};
constexpr Rgba BrownDark{0.33f, 0.2f, 0.08f, 1};
constexpr Rgba BrownLight{0.6f, 0.42f, 0.22f, 1};
constexpr Rgba Porcelain{0.97f, 0.97f, 0.99f, 1};
constexpr Rgba PorcelainShade{0.8f, 0.83f, 0.88f, 1};
constexpr Rgba Water{0.55f, 0.78f, 0.95f, 1};
constexpr Rgba Steel{0.62f, 0.66f, 0.72f, 1};
constexpr Rgba SteelDark{0.38f, 0.42f, 0.48f, 1};

// Three stacked lumps with a little curl on top.
void Poo(PixelCanvas& c) {
    // Each of the two large lumps is a dark disc with a smaller brown one set slightly higher, so
    // the dark edge is thickest underneath. The upper lump comes second and overlaps the lower
    // one.
    const float s = float(c.width());
    c.FillCircle(s * 0.5f, s * 0.64f, s * 0.34f, BrownDark);
    c.FillCircle(s * 0.5f, s * 0.62f, s * 0.31f, Brown);
    c.FillCircle(s * 0.5f, s * 0.42f, s * 0.23f, BrownDark);
    c.FillCircle(s * 0.5f, s * 0.4f, s * 0.2f, Brown);
    c.FillCircle(s * 0.52f, s * 0.25f, s * 0.12f, Brown);
    c.FillTriangle(s * 0.45f, s * 0.2f, s * 0.6f, s * 0.2f, s * 0.58f, s * 0.04f, Brown);
    c.FillCircle(s * 0.38f, s * 0.56f, s * 0.07f, BrownLight);
    c.FillCircle(s * 0.42f, s * 0.36f, s * 0.05f, BrownLight);
}

// The toilet seen from above: the tank along the top, the round bowl with water below it.
void Bowl(PixelCanvas& c) {
    const float s = float(c.width());
    c.FillRoundedRect(s * 0.14f, s * 0.02f, s * 0.86f, s * 0.28f, s * 0.06f, PorcelainShade);
    c.FillRoundedRect(s * 0.16f, s * 0.04f, s * 0.84f, s * 0.26f, s * 0.05f, Porcelain);
    c.FillCircle(s * 0.5f, s * 0.58f, s * 0.4f, PorcelainShade);
    c.FillCircle(s * 0.5f, s * 0.58f, s * 0.37f, Porcelain);
    // The water sits a little above the porcelain's centre, 0.57 against 0.58, which leaves the
    // rim slightly wider at the bottom.
    c.FillCircle(s * 0.5f, s * 0.57f, s * 0.3f, Water);
    c.FillCircle(s * 0.42f, s * 0.5f, s * 0.06f, Rgba{1, 1, 1, 0.5f});
}

void Seat(PixelCanvas& c) {
    // Only rings are drawn, so the middle of the picture stays unpainted.
    const float s = float(c.width());
    c.Ring(s / 2, s / 2, s * 0.44f, s * 0.1f, Rgba{0.93f, 0.93f, 0.96f, 1});
    c.Ring(s / 2, s / 2, s * 0.39f, s * 0.015f, PorcelainShade);
}

void Lever(PixelCanvas& c) {
    const float s = float(c.width());
    c.Line(s * 0.2f, s * 0.5f, s * 0.8f, s * 0.5f, s * 0.22f, SteelDark);
    // Shifted down by 0.02 and thinner than the dark bar, so more of the dark edge shows above
    // than below. The pivot disc comes last to cover the bar's left end.
    c.Line(s * 0.22f, s * 0.52f, s * 0.78f, s * 0.52f, s * 0.14f, Steel);
    c.FillCircle(s * 0.2f, s * 0.5f, s * 0.16f, SteelDark);
}

void Drain(PixelCanvas& c) {
    const float s = float(c.width());
    c.FillCircle(s / 2, s / 2, s * 0.45f, Rgba{0.25f, 0.42f, 0.6f, 1});
    c.FillCircle(s / 2, s / 2, s * 0.32f, Rgba{0.12f, 0.2f, 0.3f, 1});
}

void RobotBody(PixelCanvas& c) {
    const float s = float(c.width());
    c.FillCircle(s / 2, s / 2, s * 0.47f, SteelDark);
    c.FillCircle(s / 2, s / 2, s * 0.43f, Rgba{0.3f, 0.62f, 0.55f, 1});
    // The suction mouth at the front (up).
    c.FillRoundedRect(s * 0.32f, s * 0.06f, s * 0.68f, s * 0.18f, s * 0.04f, SteelDark);
    c.FillCircle(s * 0.2f, s * 0.5f, s * 0.05f, SteelDark);
    c.FillCircle(s * 0.8f, s * 0.5f, s * 0.05f, SteelDark);
}

// A hub with four blades, so the spin shows.
void RobotTop(PixelCanvas& c) {
    const float s = float(c.width());
    for (int k = 0; k < 4; ++k) {
        // Quarter turns: k = 0 to 3 gives 0, 90, 180 and 270 degrees. The hub is drawn after the
        // loop to hide where the blades meet.
        const float a = float(k) * std::numbers::pi_v<float> / 2;
        c.Line(s / 2, s / 2, s / 2 + std::cos(a) * s * 0.44f, s / 2 + std::sin(a) * s * 0.44f, s * 0.14f,
               Steel);
    }
    c.FillCircle(s / 2, s / 2, s * 0.2f, SteelDark);
}

// White, so the robot's own colour tints it.
void RobotLight(PixelCanvas& c) {
    const float s = float(c.width());
    c.FillCircle(s / 2, s / 2, s * 0.45f, Rgba{1, 1, 1, 0.35f}, 4);
    c.FillCircle(s / 2, s / 2, s * 0.28f, Rgba{1, 1, 1, 1});
}

void Groove(PixelCanvas& c) {
    // A corner radius of half the height makes the ends full half circles: 8 pixels on the 128 by
    // 16 groove.
    c.FillRoundedRect(0, 0, float(c.width()), float(c.height()), float(c.height()) * 0.5f,
                      Rgba{0.2f, 0.22f, 0.28f, 0.85f});
}

void Handle(PixelCanvas& c) {
    const float s = float(c.width());
    c.FillCircle(s / 2, s / 2, s * 0.46f, Rgba{0.1f, 0.35f, 0.7f, 1});
    c.FillCircle(s / 2, s / 2, s * 0.38f, Rgba{0.25f, 0.6f, 1, 1});
}

}  // namespace

void DrawHygieneArt(const HygieneSpriteSink& sprite, const HygieneSoundSink& sound) {
    // Takes a plain function pointer, so a painter can hold no captured state; everything it needs
    // must come from the canvas.
    auto draw = [&sprite](const std::string& name, int w, int h, void (*paint)(PixelCanvas&)) {
        PixelCanvas canvas(w, h);
        paint(canvas);
        sprite(name, canvas);
    };
    draw("items/poo", 64, 64, Poo);
    draw("items/toilet_bowl", 128, 128, Bowl);
    draw("items/toilet_seat", 128, 128, Seat);
    draw("items/toilet_lever", 64, 64, Lever);
    draw("items/toilet_drain", 32, 32, Drain);
    draw("items/poorobot_body", 96, 96, RobotBody);
    draw("items/poorobot_top", 64, 64, RobotTop);
    draw("items/poorobot_light", 32, 32, RobotLight);
    draw("ui/poorobot_groove", 128, 16, Groove);
    draw("ui/poorobot_handle", 64, 64, Handle);

    // A short burst of noise marks the impact while the sine drops from 320 to 90 Hz.
    sound("items/poo_plop",
          {Voice{Voice::Wave::Sine, 320, 90, 0.18f, 0.0f, 0.6f, 0.004f, 0.1f},
           Voice{Voice::Wave::Noise, 900, 400, 0.06f, 0.0f, 0.15f, 0.001f, 0.04f}},
          31);
    // The low sine starts 0.3 s in and lasts 2.0 s, so it ends at 2.3 s, within the 2.4 s of
    // noise.
    sound("items/toilet_flush",
          {Voice{Voice::Wave::Noise, 1800, 600, 2.4f, 0.0f, 0.45f, 0.15f, 1.2f, 3, 0.3f},
           Voice{Voice::Wave::Sine, 180, 70, 2.0f, 0.3f, 0.2f, 0.2f, 0.8f, 0, 0, 5, 0.05f}},
          32);
    // The sine starts 0.05 s late and lasts 0.3 s, so both voices end together at 0.35 s.
    sound("items/poorobot_suck",
          {Voice{Voice::Wave::Noise, 600, 2400, 0.35f, 0.0f, 0.4f, 0.02f, 0.1f},
           Voice{Voice::Wave::Sine, 500, 900, 0.3f, 0.05f, 0.2f, 0.02f, 0.1f}},
          33);
    // Both voices rise two octaves, the square one entering 0.1 s later and an octave higher.
    sound("items/poorobot_powerup",
          {Voice{Voice::Wave::Triangle, 220, 880, 0.45f, 0.0f, 0.35f, 0.01f, 0.1f},
           Voice{Voice::Wave::Square, 440, 1760, 0.3f, 0.1f, 0.12f, 0.01f, 0.1f}},
          34);
    // The counterpart of the power up: both voices fall, and the square one again runs an octave
    // above the triangle, 1760 to 360 Hz against 880 to 180.
    sound("items/poorobot_powerdown",
          {Voice{Voice::Wave::Triangle, 880, 180, 0.5f, 0.0f, 0.35f, 0.01f, 0.15f},
           Voice{Voice::Wave::Square, 1760, 360, 0.35f, 0.05f, 0.12f, 0.01f, 0.12f}},
          35);
}

}  // namespace make_assets
