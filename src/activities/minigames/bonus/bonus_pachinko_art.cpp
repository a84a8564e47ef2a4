// The pictures and sounds of the bonus pachinko board: its pins, gutters, walls, floor, ball and
// firework spark, and the sounds of a pin hit, a wall hit, the fireworks and the prize counting.

#include "toy_art.h"

namespace make_assets {

namespace {

const Rgba white{1, 1, 1, 1}, silver{0.86f, 0.87f, 0.92f, 1}, steel{0.55f, 0.57f, 0.64f, 1},
    gold{0.80f, 0.64f, 0.24f, 1}, darkGold{0.55f, 0.42f, 0.14f, 1}, spark{1.0f, 0.9f, 0.55f, 1};

// A pin: a light round knob with a rim, white so that its hit colour tints it.
PixelCanvas Pin() {
    PixelCanvas c(16, 16);
    c.FillCircle(8, 8, 7.5f, Rgba{0.8f, 0.8f, 0.84f, 1});
    c.FillCircle(8, 8, 5.5f, white);
    return c;
}

// A gold bar with a darker edge, `width` by `height` pixels (gutters, walls and the floor).
PixelCanvas Bar(int width, int height) {
    PixelCanvas c(width, height);
    c.FillRoundedRect(0, 0, float(width), float(height), 1.5f, darkGold);
    c.FillRoundedRect(1.5f, 1.5f, float(width) - 1.5f, float(height) - 1.5f, 1, gold);
    return c;
}

// The ball: silver with a shine.
PixelCanvas Ball() {
    PixelCanvas c(32, 32);
    c.FillCircle(16, 16, 15.5f, steel);
    c.FillCircle(16, 16, 13.5f, silver);
    c.FillCircle(11, 21, 4, white);
    return c;
}

// A soft round spark of the fireworks.
PixelCanvas Spark() {
    PixelCanvas c(16, 16);
    c.FillCircle(8, 8, 7.5f, Rgba{spark.r, spark.g, spark.b, 0.5f}, 3);
    c.FillCircle(8, 8, 4, white, 2);
    return c;
}

}  // namespace

void DrawBonusPachinkoArt(const ArtSinks& out) {
    const auto& sprite = out.sprite;
    const auto& sound = out.sound;
    sprite("minigames/pachinko_pin", Pin());
    sprite("minigames/pachinko_gutter", Bar(6, 70));
    sprite("minigames/pachinko_wall", Bar(6, 620));
    sprite("minigames/pachinko_floor", Bar(460, 10));
    sprite("minigames/pachinko_ball", Ball());
    sprite("minigames/pachinko_spark", Spark());
    // Two bright ticks for the pins, a dull knock for the walls.
    sound("minigames/pachinko_knob1",
          {Voice{Voice::Wave::Sine, 2600, 2000, 0.06f, 0, 0.3f, 0.001f, 0.04f},
           Voice{Voice::Wave::Noise, 3200, 3200, 0.02f, 0, 0.06f, 0.001f, 0.01f}},
          140);
    sound("minigames/pachinko_knob2",
          {Voice{Voice::Wave::Sine, 3100, 2400, 0.06f, 0, 0.3f, 0.001f, 0.04f},
           Voice{Voice::Wave::Noise, 3600, 3600, 0.02f, 0, 0.06f, 0.001f, 0.01f}},
          141);
    sound("minigames/pachinko_wall",
          {Voice{Voice::Wave::Triangle, 300, 180, 0.08f, 0, 0.35f, 0.001f, 0.05f},
           Voice{Voice::Wave::Noise, 900, 900, 0.04f, 0, 0.12f, 0.001f, 0.03f}},
          142);
    // Fireworks: a rising whistle, then crackling bursts.
    sound("minigames/pachinko_fireworks",
          {Voice{Voice::Wave::Sine, 700, 2200, 0.5f, 0, 0.2f, 0.05f, 0.1f},
           Voice{Voice::Wave::Noise, 2500, 2500, 0.4f, 0.5f, 0.35f, 0.005f, 0.3f, 18, 0.8f},
           Voice{Voice::Wave::Noise, 1800, 1800, 0.4f, 0.75f, 0.3f, 0.005f, 0.3f, 22, 0.8f}},
          143);
    // The counting: quick ticks, looped while the prize counts up.
    sound("minigames/pachinko_count",
          {Voice{Voice::Wave::Square, 1500, 1500, 0.03f, 0, 0.15f, 0.001f, 0.02f},
           Voice{Voice::Wave::Square, 1500, 1500, 0.03f, 0.06f, 0.15f, 0.001f, 0.02f}},
          144);
}

const ToyArt art(2100, "the bonus pachinko", DrawBonusPachinkoArt);

}  // namespace make_assets
