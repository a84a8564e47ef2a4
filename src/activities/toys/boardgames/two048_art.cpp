// The pictures and sounds of the 2048 board: the board's frame, an empty cell, a tile (white, tinted
// in the game by its value), the strip's button, the restart arrow, the start and game-over
// overlays, and three short score chimes.

#include "toy_art.h"

#include <cmath>
#include <numbers>

namespace make_assets {
namespace {

constexpr Rgba Frame{0.73f, 0.68f, 0.62f, 1};
constexpr Rgba FrameDark{0.6f, 0.55f, 0.5f, 1};
constexpr Rgba Cell{0.8f, 0.75f, 0.7f, 1};
constexpr Rgba Cream{0.98f, 0.96f, 0.92f, 1};

Rgba Shade(Rgba c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

// The board seen from above, 56 by 68 board units: a rounded frame with the score strip on top
// and the darker well of the play area below it.
PixelCanvas BoardFrame() {
    PixelCanvas c(224, 272);
    c.FillRoundedRect(0, 0, 224, 272, 18, FrameDark);
    c.FillRoundedRect(3, 3, 221, 269, 16, Frame);
    c.FillRoundedRect(8, 8, 216, 56, 10, Cream);
    // The play area: 50 by 50 units from 3 to 53 across and 9 to 59 down.
    c.FillRoundedRect(12, 36, 212, 236, 8, FrameDark);
    c.FillRoundedRect(14, 38, 210, 234, 7, Shade(Frame, 0.92f));
    return c;
}

PixelCanvas RoundedSquare(Rgba colour, Rgba edge) {
    PixelCanvas c(64, 64);
    c.FillRoundedRect(0, 0, 64, 64, 9, edge);
    c.FillRoundedRect(2, 2, 62, 62, 8, colour);
    return c;
}

// A round arrow turning back on itself.
PixelCanvas RestartArrow() {
    PixelCanvas c(64, 64);
    const float pi = std::numbers::pi_v<float>;
    for (int k = 0; k < 40; ++k) {
        const float a0 = 0.6f + float(k) / 40.0f * 1.6f * pi, a1 = 0.6f + float(k + 1) / 40.0f * 1.6f * pi;
        c.Line(32 + std::cos(a0) * 20, 32 + std::sin(a0) * 20, 32 + std::cos(a1) * 20, 32 + std::sin(a1) * 20,
               7, {1, 1, 1, 1});
    }
    const float a = 0.6f;
    const float x = 32 + std::cos(a) * 20, y = 32 + std::sin(a) * 20;
    c.FillTriangle(x - 11, y - 2, x + 9, y - 4, x + 2, y + 14, {1, 1, 1, 1});
    return c;
}

PixelCanvas OverlayPanel(Rgba tint) {
    PixelCanvas c(200, 200);
    c.FillRoundedRect(0, 0, 200, 200, 12, tint);
    c.FillRoundedRect(20, 70, 180, 130, 14, {1, 1, 1, 0.35f});
    return c;
}

}  // namespace

void DrawBoard2048Art(const ArtSinks& out) {
    const auto& sprite = out.sprite;
    const auto& sound = out.sound;
    sprite("items/2048_board", BoardFrame());
    sprite("items/2048_cell", RoundedSquare(Cell, Shade(Cell, 0.93f)));
    // White, so that the game's colour of each value shows as it is.
    sprite("items/2048_tile", RoundedSquare({1, 1, 1, 1}, {0.92f, 0.92f, 0.92f, 1}));
    sprite("items/2048_button", RoundedSquare({0.56f, 0.48f, 0.4f, 1}, {0.45f, 0.38f, 0.32f, 1}));
    sprite("items/2048_restart", RestartArrow());
    sprite("items/2048_start", OverlayPanel({0.93f, 0.89f, 0.85f, 0.7f}));
    sprite("items/2048_gameover", OverlayPanel({0.97f, 0.93f, 0.8f, 0.8f}));

    // Score chimes: two quick rising notes, a little apart in pitch.
    const float roots[3] = {660, 740, 830};
    const char* names[3] = {"items/2048_score_a", "items/2048_score_b", "items/2048_score_c"};
    for (int k = 0; k < 3; ++k) {
        Voice low;
        low.wave = Voice::Wave::Triangle;
        low.startHz = low.endHz = roots[k];
        low.seconds = 0.09f;
        low.volume = 0.35f;
        low.release = 0.05f;
        Voice high = low;
        high.startHz = high.endHz = roots[k] * 1.5f;
        high.delay = 0.07f;
        high.seconds = 0.14f;
        high.release = 0.1f;
        sound(names[k], {low, high}, uint32_t(2048 + k));
    }
}

const ToyArt art(1820, "2048", DrawBoard2048Art);

}  // namespace make_assets
