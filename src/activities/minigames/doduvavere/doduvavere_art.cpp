// The pictures and sounds of Doduvavere: the board, the ball, the snail, the fish, the apple, the
// cookie, the pointy ball and the laser source, and the sounds of a hit, a pop, a lost item, the
// last life and a new record.

#include "toy_art.h"

#include <cmath>

namespace make_assets {

namespace {

const Rgba white{1, 1, 1, 1}, black{0.08f, 0.08f, 0.1f, 1};

// The board: a mossy field with a lighter border and a few darker tufts.
PixelCanvas Board() {
    PixelCanvas c(128, 128);
    c.FillRoundedRect(0, 0, 128, 128, 6, Rgba{0.30f, 0.50f, 0.24f, 1});
    c.FillRoundedRect(4, 4, 124, 124, 4, Rgba{0.42f, 0.66f, 0.32f, 1});
    const float tufts[][2] = {{20, 30}, {90, 20}, {60, 70}, {30, 100}, {100, 96}, {76, 44}};
    for (const auto& t : tufts) c.FillCircle(t[0], t[1], 5, Rgba{0.36f, 0.58f, 0.27f, 1}, 3);
    return c;
}

// A ball: blue glass with a shine.
PixelCanvas Ball() {
    PixelCanvas c(32, 32);
    c.FillCircle(16, 16, 15.5f, Rgba{0.15f, 0.3f, 0.7f, 1});
    c.FillCircle(16, 16, 13, Rgba{0.3f, 0.5f, 0.95f, 1});
    c.FillCircle(11, 21, 4, white);
    return c;
}

// A snail seen from above: a spiral shell on a pale body, head up.
PixelCanvas Snail() {
    PixelCanvas c(64, 64);
    c.FillRoundedRect(22, 4, 42, 60, 10, Rgba{0.85f, 0.78f, 0.6f, 1});
    c.FillCircle(32, 28, 18, Rgba{0.62f, 0.38f, 0.18f, 1});
    c.Ring(32, 28, 12, 3, Rgba{0.45f, 0.26f, 0.12f, 1});
    c.Ring(32, 28, 6, 3, Rgba{0.45f, 0.26f, 0.12f, 1});
    c.Line(27, 58, 24, 63, 2, black);
    c.Line(37, 58, 40, 63, 2, black);
    return c;
}

// A fish seen from above, head to the right.
PixelCanvas Fish() {
    PixelCanvas c(64, 64);
    c.FillTriangle(2, 14, 2, 50, 20, 32, Rgba{0.9f, 0.45f, 0.1f, 1});
    c.FillCircle(36, 32, 22, Rgba{1.0f, 0.6f, 0.2f, 1});
    c.FillCircle(48, 38, 4, white);
    c.FillCircle(49, 38, 2, black);
    return c;
}

PixelCanvas Apple() {
    PixelCanvas c(48, 48);
    c.FillCircle(24, 22, 19, Rgba{0.82f, 0.1f, 0.1f, 1});
    c.FillCircle(17, 28, 5, Rgba{1, 0.5f, 0.5f, 1}, 3);
    c.Line(24, 38, 26, 46, 3, Rgba{0.4f, 0.25f, 0.1f, 1});
    c.FillCircle(31, 42, 4, Rgba{0.2f, 0.7f, 0.2f, 1});
    return c;
}

PixelCanvas Cookie() {
    PixelCanvas c(48, 48);
    c.FillCircle(24, 24, 21, Rgba{0.78f, 0.56f, 0.3f, 1});
    const float chips[][2] = {{16, 18}, {30, 14}, {26, 28}, {14, 32}, {34, 34}};
    for (const auto& p : chips) c.FillCircle(p[0], p[1], 3, Rgba{0.3f, 0.16f, 0.08f, 1});
    return c;
}

// A grey ball ringed with spikes.
PixelCanvas PointyBall() {
    PixelCanvas c(64, 64);
    const Rgba spike{0.55f, 0.55f, 0.6f, 1};
    for (int i = 0; i < 8; ++i) {
        const float a = float(i) * 0.785398f;
        const float cs = std::cos(a), sn = std::sin(a);
        c.FillTriangle(32 + 31 * cs, 32 + 31 * sn, 32 + 16 * -sn, 32 + 16 * cs, 32 + 16 * sn, 32 - 16 * cs,
                       spike);
    }
    c.FillCircle(32, 32, 20, Rgba{0.35f, 0.35f, 0.4f, 1});
    c.FillCircle(26, 38, 5, Rgba{0.6f, 0.6f, 0.66f, 1}, 3);
    return c;
}

// A glowing cyan orb in a dark socket.
PixelCanvas LaserSource() {
    PixelCanvas c(48, 48);
    c.FillCircle(24, 24, 23, Rgba{0.1f, 0.15f, 0.2f, 1});
    c.FillCircle(24, 24, 16, Rgba{0.2f, 0.9f, 0.95f, 1}, 3);
    c.FillCircle(24, 24, 7, white, 2);
    return c;
}

}  // namespace

void DrawDoduvavereArt(const ArtSinks& out) {
    const auto& sprite = out.sprite;
    const auto& sound = out.sound;
    sprite("minigames/doduvavere_board", Board());
    sprite("minigames/doduvavere_ball", Ball());
    sprite("minigames/doduvavere_snail", Snail());
    sprite("minigames/doduvavere_fish", Fish());
    sprite("minigames/doduvavere_apple", Apple());
    sprite("minigames/doduvavere_cookie", Cookie());
    sprite("minigames/doduvavere_pointy_ball", PointyBall());
    sprite("minigames/doduvavere_laser_source", LaserSource());
    // A soft knock for a hit that leaves the item standing, a bright pop for one that destroys it.
    sound("minigames/doduvavere_knock",
          {Voice{Voice::Wave::Triangle, 320, 220, 0.08f, 0, 0.4f, 0.002f, 0.05f}}, 570);
    sound("minigames/doduvavere_pop",
          {Voice{Voice::Wave::Sine, 700, 1400, 0.12f, 0, 0.4f, 0.002f, 0.06f},
           Voice{Voice::Wave::Noise, 2500, 2500, 0.05f, 0, 0.15f, 0.001f, 0.03f}},
          571);
    // A falling whistle when an item leaves the board; two low beeps at the last life.
    sound("minigames/doduvavere_lost", {Voice{Voice::Wave::Sine, 900, 250, 0.4f, 0, 0.35f, 0.01f, 0.1f}},
          572);
    sound("minigames/doduvavere_warning",
          {Voice{Voice::Wave::Square, 330, 330, 0.15f, 0, 0.25f, 0.005f, 0.05f},
           Voice{Voice::Wave::Square, 330, 330, 0.15f, 0.25f, 0.25f, 0.005f, 0.05f}},
          573);
    sound("minigames/doduvavere_record",
          {Voice{Voice::Wave::Sine, 660, 660, 0.12f, 0, 0.35f, 0.005f, 0.04f},
           Voice{Voice::Wave::Sine, 880, 880, 0.12f, 0.12f, 0.35f, 0.005f, 0.04f},
           Voice{Voice::Wave::Sine, 1320, 1320, 0.25f, 0.24f, 0.35f, 0.005f, 0.1f}},
          574);
}

const ToyArt art(2200, "Doduvavere", DrawDoduvavereArt);

}  // namespace make_assets
