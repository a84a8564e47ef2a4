// The pictures and sounds of the fish aquarium: the tank's glass, the water, the border that
// frames it and the feeder on its side; the fish's body, fins and tail (white, tinted by the
// fish's colours) and six skins; a clack for a feeder press and a plop for a pellet dropped in.

#include "toy_art.h"

namespace make_assets {
namespace {

constexpr Rgba Glass{0.78f, 0.90f, 0.95f, 1};
constexpr Rgba Frame{0.22f, 0.30f, 0.38f, 1};
constexpr Rgba FrameLight{0.34f, 0.44f, 0.54f, 1};
constexpr Rgba White{1, 1, 1, 1};

// The tank seen from above, 60 by 40 units at 4 pixels a unit: the glass floor.
PixelCanvas Tank() {
    PixelCanvas c(240, 160);
    c.FillRoundedRect(0, 0, 240, 160, 6, Glass);
    return c;
}

// The water, 55 by 35 units: blue, lighter towards the top, with a few sand ripples below.
PixelCanvas Water() {
    PixelCanvas c(220, 140);
    c.FillVerticalGradientRoundedRect(0, 0, 220, 140, 3, {0.36f, 0.70f, 0.90f, 1}, {0.16f, 0.45f, 0.72f, 1});
    for (int i = 0; i < 5; ++i)
        c.Line(float(14 + i * 42), 130, float(36 + i * 42), 125, 2, {0.85f, 0.78f, 0.55f, 0.6f});
    c.FillCircle(30, 78, 4, {1, 1, 1, 0.35f});
    c.FillCircle(36, 66, 2.5f, {1, 1, 1, 0.35f});
    c.FillCircle(130, 30, 3, {1, 1, 1, 0.30f});
    return c;
}

// The border, 60 by 40 units: a frame round a clear middle, as wide as the glass outside the water.
PixelCanvas Border() {
    PixelCanvas c(240, 160);
    c.FillRoundedRect(0, 0, 240, 10, 3, Frame);
    c.FillRoundedRect(0, 150, 240, 160, 3, Frame);
    c.FillRoundedRect(0, 0, 10, 160, 3, Frame);
    c.FillRoundedRect(230, 0, 240, 160, 3, Frame);
    c.Line(5, 5, 235, 5, 1.5f, FrameLight);
    c.Line(5, 5, 5, 155, 1.5f, FrameLight);
    return c;
}

// The feeder, 8 by 10 units: a box with a round button and a slot on its left side.
PixelCanvas Feeder() {
    PixelCanvas c(32, 40);
    c.FillRoundedRect(0, 0, 32, 40, 4, {0.85f, 0.45f, 0.15f, 1});
    c.FillRoundedRect(2, 2, 30, 38, 3, {0.95f, 0.58f, 0.22f, 1});
    c.FillCircle(18, 12, 6, {0.80f, 0.15f, 0.10f, 1});
    c.FillRoundedRect(0, 14, 6, 28, 1, {0.30f, 0.18f, 0.08f, 1});
    return c;
}

// The fish's body, seen from above, facing right: a white teardrop, tinted by the body colour.
PixelCanvas Body() {
    PixelCanvas c(64, 40);
    c.FillCircle(38, 20, 18, White);
    c.FillTriangle(6, 20, 32, 4, 32, 36, White);
    return c;
}

// The six skins: the body with its own pattern in greys, so the body colour shows through.
PixelCanvas Skin(int kind) {
    PixelCanvas c = Body();
    const Rgba mark{0.72f, 0.72f, 0.72f, 1};
    switch (kind) {
        case 0:
            break;
        case 1:  // stripes
            for (int x = 22; x < 56; x += 9) c.Line(float(x), 6, float(x), 34, 3, mark);
            break;
        case 2:  // spots
            c.FillCircle(30, 14, 3, mark);
            c.FillCircle(42, 26, 4, mark);
            c.FillCircle(24, 26, 2.5f, mark);
            c.FillCircle(48, 12, 2.5f, mark);
            break;
        case 3:  // a dark back
            c.FillRoundedRect(18, 16, 54, 24, 4, mark);
            break;
        case 4:  // a pale head
            c.FillCircle(46, 20, 9, {0.86f, 0.86f, 0.86f, 1});
            break;
        default:  // rings
            c.Ring(38, 20, 10, 2, mark);
            c.Ring(38, 20, 5, 2, mark);
            break;
    }
    return c;
}

PixelCanvas Fin() {
    PixelCanvas c(24, 16);
    c.FillTriangle(2, 8, 22, 1, 22, 15, White);
    return c;
}

PixelCanvas Tail() {
    PixelCanvas c(24, 32);
    c.FillTriangle(22, 16, 2, 2, 2, 30, White);
    return c;
}

Voice Tone(Voice::Wave wave, float from, float to, float seconds, float volume) {
    Voice v;
    v.wave = wave;
    v.startHz = from;
    v.endHz = to;
    v.seconds = seconds;
    v.volume = volume;
    v.release = 0.05f;
    return v;
}

}  // namespace

void DrawAquariumArt(const ArtSinks& out) {
    const auto& sprite = out.sprite;
    const auto& sound = out.sound;
    sprite("items/aquarium_tank", Tank());
    sprite("items/aquarium_water", Water());
    sprite("items/aquarium_border", Border());
    sprite("items/aquarium_feeder", Feeder());
    sprite("items/fish_body", Body());
    sprite("items/fish_fin", Fin());
    sprite("items/fish_tail", Tail());
    for (int i = 0; i < 6; ++i) sprite("items/fish_skin_" + std::to_string(i), Skin(i));
    // A press on the feeder: a short clack with a spring behind it.
    sound(
        "items/aquarium_feeder",
        {Tone(Voice::Wave::Noise, 900, 900, 0.05f, 0.3f), Tone(Voice::Wave::Triangle, 300, 180, 0.15f, 0.3f)},
        5201);
    // A pellet into the water: a falling plop.
    sound("items/aquarium_drop", {Tone(Voice::Wave::Sine, 900, 300, 0.12f, 0.4f)}, 5202);
}

const ToyArt art(2060, "the aquarium", DrawAquariumArt);

}  // namespace make_assets
