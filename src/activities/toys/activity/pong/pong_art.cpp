// The pictures and sounds of the pong table: the table's field with its rim and centre line, the
// strip of names above it, a paddle, a wall and the ball; a count-down of three beeps and a
// higher go beep (the serve), a knock for each paddle, a tick for the walls and a win fanfare.

#include "toy_art.h"

namespace make_assets {
namespace {

constexpr Rgba Field{0.16f, 0.42f, 0.36f, 1};
constexpr Rgba FieldLight{0.20f, 0.48f, 0.41f, 1};
constexpr Rgba Rim{0.35f, 0.24f, 0.16f, 1};
constexpr Rgba Chalk{0.96f, 0.96f, 0.92f, 1};
constexpr Rgba Banner{0.22f, 0.30f, 0.45f, 1};

// The table seen from above, 62 by 38 table units at 4 pixels a unit: a wooden rim round the
// green field, a dashed centre line and a faint circle in the middle.
PixelCanvas Table() {
    PixelCanvas c(248, 152);
    c.FillRoundedRect(0, 0, 248, 152, 10, Rim);
    c.FillRoundedRect(8, 8, 240, 144, 4, Field);
    c.FillRoundedRect(12, 12, 236, 140, 3, FieldLight);
    c.FillRoundedRect(14, 14, 234, 138, 2, Field);
    for (int y = 16; y < 136; y += 12) c.FillRoundedRect(122, float(y), 126, float(y + 7), 1, Chalk);
    c.Ring(124, 76, 18, 2, {Chalk.r, Chalk.g, Chalk.b, 0.5f});
    return c;
}

PixelCanvas NameStrip() {
    PixelCanvas c(248, 28);
    c.FillRoundedRect(0, 0, 248, 28, 8, Banner);
    c.FillRoundedRect(3, 3, 245, 25, 6, {Banner.r * 1.15f, Banner.g * 1.15f, Banner.b * 1.15f, 1});
    return c;
}

// 1.5 by 8 units: a rounded white bar with a grey edge.
PixelCanvas Paddle() {
    PixelCanvas c(12, 64);
    c.FillRoundedRect(0, 0, 12, 64, 5, {0.7f, 0.7f, 0.68f, 1});
    c.FillRoundedRect(1.5f, 1.5f, 10.5f, 62.5f, 4, Chalk);
    return c;
}

// 60 by 1.5 units of the rim's wood.
PixelCanvas Wall() {
    PixelCanvas c(240, 6);
    c.FillRoundedRect(0, 0, 240, 6, 2, Rim);
    return c;
}

PixelCanvas Ball() {
    PixelCanvas c(32, 32);
    c.FillCircle(16, 16, 15, {0.75f, 0.75f, 0.72f, 1});
    c.FillCircle(16, 16, 13.5f, Chalk);
    c.FillCircle(12, 12, 4, {1, 1, 1, 1});
    return c;
}

Voice Beep(float hz, float delay, float seconds) {
    Voice v;
    v.wave = Voice::Wave::Square;
    v.startHz = v.endHz = hz;
    v.delay = delay;
    v.seconds = seconds;
    v.volume = 0.25f;
    v.release = 0.04f;
    return v;
}

}  // namespace

void DrawPongArt(const ArtSinks& out) {
    const auto& sprite = out.sprite;
    const auto& sound = out.sound;
    sprite("items/pong_table", Table());
    sprite("items/pong_banner", NameStrip());
    sprite("items/pong_paddle", Paddle());
    sprite("items/pong_wall", Wall());
    sprite("items/pong_ball", Ball());

    // Three, two, one at half-second steps, and the go beep at 1.5 s, when the ball is served.
    sound("items/pong_countdown",
          {Beep(440, 0, 0.15f), Beep(440, 0.5f, 0.15f), Beep(440, 1.0f, 0.15f), Beep(880, 1.5f, 0.35f)},
          7101);
    Voice left = Beep(520, 0, 0.06f);
    left.wave = Voice::Wave::Triangle;
    left.volume = 0.4f;
    Voice right = left;
    right.startHz = right.endHz = 620;
    sound("items/pong_hit_left", {left}, 7102);
    sound("items/pong_hit_right", {right}, 7103);
    Voice wall = Beep(300, 0, 0.04f);
    wall.volume = 0.2f;
    sound("items/pong_wall", {wall}, 7104);
    std::vector<Voice> win;
    const float notes[4] = {523, 659, 784, 1047};
    for (int k = 0; k < 4; ++k) {
        Voice note = Beep(notes[k], 0.12f * float(k), k == 3 ? 0.5f : 0.14f);
        note.wave = Voice::Wave::Triangle;
        note.volume = 0.35f;
        win.push_back(note);
    }
    sound("items/pong_win", win, 7105);
}

const ToyArt art(1830, "pong", DrawPongArt);

}  // namespace make_assets
