// The pictures and sounds of Veri vad Uveduz: the five bobble-head figures (torso and head of
// each), the pickups (boost refill, nitro, points), the record line, the scenery (clouds, hills,
// balloons) and the sounds of boosts, the empty stock, the figures' voices, pickups and the
// round's end.

#include "toy_art.h"

namespace make_assets {

namespace {

// Colours are red, green, blue and alpha, each from 0 to 1.
const Rgba white{1, 1, 1, 1}, ink{0.12f, 0.10f, 0.16f, 1}, cheek{1.0f, 0.55f, 0.6f, 0.8f};

// One figure's look. The name becomes part of its sprite names, body and dark are used by the
// torso alone, hair by the head alone, and skin by both.
struct Figure {
    const char* name;
    Rgba body, dark, skin, hair;
};

// The order of the rows matters: a row's position is the style that Head receives, so a row put in
// the middle shifts the hair of all those after it. A sixth row would get style 5, which takes the
// default hair but not the ears, as these are tied to style 4.
const Figure figures[] = {
    {"tovak",
     {0.25f, 0.45f, 0.85f, 1},
     {0.14f, 0.26f, 0.55f, 1},
     {0.98f, 0.84f, 0.70f, 1},
     {0.35f, 0.22f, 0.12f, 1}},
    {"brenn",
     {0.85f, 0.25f, 0.25f, 1},
     {0.55f, 0.12f, 0.12f, 1},
     {0.90f, 0.72f, 0.55f, 1},
     {0.95f, 0.80f, 0.25f, 1}},
    {"dorvil",
     {0.25f, 0.70f, 0.35f, 1},
     {0.12f, 0.42f, 0.18f, 1},
     {0.75f, 0.55f, 0.40f, 1},
     {0.10f, 0.10f, 0.12f, 1}},
    {"saskor",
     {0.95f, 0.60f, 0.15f, 1},
     {0.62f, 0.36f, 0.06f, 1},
     {0.98f, 0.86f, 0.74f, 1},
     {0.55f, 0.15f, 0.60f, 1}},
    {"felmaro",
     {0.60f, 0.35f, 0.80f, 1},
     {0.36f, 0.18f, 0.52f, 1},
     {0.80f, 0.90f, 0.70f, 1},
     {0.20f, 0.55f, 0.30f, 1}},
};

// A torso on a spring-like stand: a rounded body with a belt, arms at its sides and two feet.
PixelCanvas Torso(const Figure& f) {
    // Coordinates are left, top, right, bottom with y growing downwards, and the shape is mirrored
    // about x = 24.
    PixelCanvas c(48, 72);
    // The dark shape is 2 pixels larger on each side than the body drawn over it, which leaves a
    // dark outline.
    c.FillRoundedRect(6, 4, 42, 56, 10, f.dark);
    c.FillRoundedRect(8, 6, 40, 54, 9, f.body);
    // The belt spans the body's inner width, 8 to 40, so it stays inside the outline.
    c.FillRoundedRect(8, 34, 40, 40, 1, f.dark);
    c.FillRoundedRect(0, 12, 7, 40, 3, f.skin);
    c.FillRoundedRect(41, 12, 48, 40, 3, f.skin);
    c.FillRoundedRect(8, 58, 22, 70, 3, ink);
    c.FillRoundedRect(26, 58, 40, 70, 3, ink);
    return c;
}

// An oversized head: face, eyes, cheeks, smile and hair, one hair style per figure.
PixelCanvas Head(const Figure& f, int style) {
    PixelCanvas c(72, 72);
    // Ears for the fifth figure. They come before the face so that its circle covers their inner
    // corners and they seem to grow from behind it.
    if (style == 4) {
        c.FillTriangle(4, 20, 16, 2, 22, 24, f.skin);
        c.FillTriangle(68, 20, 56, 2, 50, 24, f.skin);
    }
    c.FillCircle(36, 40, 30, f.skin);
    // Hair goes over the face but under the eyes. In style 0 the hair circle reaches down to y =
    // 38 while the eyes begin at y = 34, so drawing it later would cut into them.
    switch (style) {
        case 0:
            c.FillCircle(36, 18, 20, f.hair);
            break;
        case 1:
            c.FillRoundedRect(8, 6, 64, 24, 8, f.hair);
            break;
        case 2:
            c.FillTriangle(12, 22, 36, 0, 60, 22, f.hair);
            break;
        case 3:
            // A brim with a block on top; the block ends at y = 16 and the brim starts at 14, so
            // no gap shows between them.
            c.FillRoundedRect(10, 14, 62, 20, 2, f.hair);
            c.FillRoundedRect(22, 0, 50, 16, 4, f.hair);
            break;
        // Style 4 ends here, with a small tuft between its ears.
        default:
            c.FillCircle(36, 14, 10, f.hair);
            break;
    }
    c.FillCircle(25, 40, 6, white);
    c.FillCircle(47, 40, 6, white);
    // Both pupils sit 1 pixel right of and below the centres of their eyes, so the two look the
    // same way. Move them together.
    c.FillCircle(26, 41, 3, ink);
    c.FillCircle(48, 41, 3, ink);
    c.FillCircle(18, 52, 4, cheek);
    c.FillCircle(54, 52, 4, cheek);
    // The smile is two strokes that meet at (36, 60), the lowest point of the mouth.
    c.Line(28, 56, 36, 60, 2.5f, ink);
    c.Line(36, 60, 44, 56, 2.5f, ink);
    return c;
}

// A boost refill: a green battery with a bolt.
PixelCanvas Refill() {
    PixelCanvas c(48, 48);
    c.FillRoundedRect(8, 8, 40, 46, 5, Rgba{0.10f, 0.40f, 0.15f, 1});
    c.FillRoundedRect(10, 10, 38, 44, 4, Rgba{0.30f, 0.85f, 0.35f, 1});
    // The battery's cap ends at y = 9, just short of the green fill that starts at 10, so it joins
    // the dark case without covering the green.
    c.FillRoundedRect(18, 2, 30, 9, 2, Rgba{0.10f, 0.40f, 0.15f, 1});
    // The bolt is two triangles pointing opposite ways. They overlap between y = 25 and y = 29,
    // which joins them into one shape.
    c.FillTriangle(27, 13, 16, 29, 25, 29, white);
    c.FillTriangle(23, 41, 32, 25, 23, 25, white);
    return c;
}

// A nitro push: a red rocket with a flame.
PixelCanvas Nitro() {
    PixelCanvas c(40, 64);
    // The nose reaches down to y = 18 and the hull starts at 16, so the two overlap without a
    // seam.
    c.FillTriangle(20, 0, 8, 18, 32, 18, Rgba{0.85f, 0.15f, 0.15f, 1});
    c.FillRoundedRect(8, 16, 32, 46, 3, Rgba{0.92f, 0.92f, 0.96f, 1});
    c.FillCircle(20, 28, 5, Rgba{0.3f, 0.6f, 0.95f, 1});
    // The fins mirror each other about x = 20, the middle of the canvas: 0 pairs with 40 and 8
    // with 32.
    c.FillTriangle(8, 34, 0, 50, 8, 46, Rgba{0.85f, 0.15f, 0.15f, 1});
    c.FillTriangle(32, 34, 40, 50, 32, 46, Rgba{0.85f, 0.15f, 0.15f, 1});
    // The orange flame is drawn first and the yellow one, narrower and 6 pixels shorter, over it,
    // so an orange rim remains.
    c.FillTriangle(12, 46, 28, 46, 20, 64, Rgba{1.0f, 0.65f, 0.1f, 1});
    c.FillTriangle(15, 46, 25, 46, 20, 58, Rgba{1.0f, 0.95f, 0.4f, 1});
    return c;
}

// Points: a golden star.
PixelCanvas Points() {
    PixelCanvas c(48, 48);
    const Rgba gold{1.0f, 0.82f, 0.2f, 1};
    // The star is built from overlapping triangles: the top point, a wide one for both side
    // points, and two legs that share the corner (24, 28). The circle fills the middle.
    c.FillTriangle(24, 2, 31, 20, 17, 20, gold);
    c.FillTriangle(2, 18, 46, 18, 24, 32, gold);
    c.FillTriangle(24, 28, 10, 46, 17, 20, gold);
    c.FillTriangle(24, 28, 38, 46, 31, 20, gold);
    c.FillCircle(24, 24, 8, gold);
    return c;
}

// The record line: a white dashed strip, tinted in the scene.
PixelCanvas Line() {
    PixelCanvas c(64, 6);
    // Dashes are 10 wide and start every 16 pixels: 1 to 11, 17 to 27, 33 to 43 and 49 to 59. The
    // last leaves 5 pixels and the first 1, which add up to the inner gap of 6, so copies laid
    // side by side keep an even rhythm.
    for (int x = 0; x < 64; x += 16) c.FillRoundedRect(float(x) + 1, 0, float(x) + 11, 6, 2, white);
    return c;
}

PixelCanvas Cloud() {
    PixelCanvas c(128, 64);
    const Rgba cloud{1, 1, 1, 0.9f};
    // Three puffs of different size stand on a flat-bottomed base that closes the gaps beneath
    // them.
    c.FillCircle(36, 40, 20, cloud);
    c.FillCircle(62, 28, 26, cloud);
    c.FillCircle(92, 40, 22, cloud);
    c.FillRoundedRect(20, 40, 110, 60, 10, cloud);
    return c;
}

PixelCanvas Hill() {
    PixelCanvas c(160, 80);
    // Both centres lie below the canvas, which is 80 high, so only the tops show: the large hill
    // peaks at y = 22 and the darker one in front of it at y = 44.
    c.FillCircle(80, 100, 78, Rgba{0.35f, 0.62f, 0.40f, 1});
    c.FillCircle(40, 90, 46, Rgba{0.30f, 0.55f, 0.36f, 1});
    return c;
}

PixelCanvas Balloon(Rgba colour) {
    PixelCanvas c(48, 96);
    c.FillCircle(24, 26, 22, colour);
    c.FillCircle(16, 18, 6, Rgba{1, 1, 1, 0.5f});
    // The knot starts at y = 46, inside the balloon, whose circle ends at 48; its tip at y = 52 is
    // where the string begins.
    c.FillTriangle(20, 46, 28, 46, 24, 52, colour);
    c.Line(24, 52, 24, 95, 1.2f, Rgba{0.3f, 0.3f, 0.3f, 1});
    return c;
}

}  // namespace

// Hands each picture and sound to the sinks under a name starting with "flipbobble/". The last
// argument of each sound differs from the others, running from 570 to 580.
void DrawFlipBobbleArt(const ArtSinks& out) {
    const auto& sprite = out.sprite;
    const auto& sound = out.sound;
    int style = 0;
    for (const Figure& figure : figures) {
        sprite(std::string("flipbobble/") + figure.name + "_torso", Torso(figure));
        // The counter moves on after its value is passed, so the figures get styles 0 to 4 in
        // table order.
        sprite(std::string("flipbobble/") + figure.name + "_head", Head(figure, style++));
    }
    sprite("flipbobble/refill", Refill());
    sprite("flipbobble/nitro", Nitro());
    sprite("flipbobble/points", Points());
    sprite("flipbobble/line", Line());
    sprite("flipbobble/cloud", Cloud());
    sprite("flipbobble/hill", Hill());
    sprite("flipbobble/balloon_red", Balloon(Rgba{0.92f, 0.25f, 0.3f, 1}));
    sprite("flipbobble/balloon_blue", Balloon(Rgba{0.3f, 0.5f, 0.95f, 1}));

    // Boosts: a rising whoosh; the empty stock: a low buzz.
    sound("flipbobble/boost1",
          {Voice{Voice::Wave::Noise, 1200, 3000, 0.25f, 0, 0.3f, 0.01f, 0.12f},
           Voice{Voice::Wave::Sine, 300, 900, 0.2f, 0, 0.25f, 0.01f, 0.1f}},
          570);
    sound("flipbobble/boost2",
          {Voice{Voice::Wave::Noise, 1500, 3400, 0.22f, 0, 0.3f, 0.01f, 0.1f},
           Voice{Voice::Wave::Sine, 360, 1100, 0.18f, 0, 0.25f, 0.01f, 0.08f}},
          571);
    sound("flipbobble/error", {Voice{Voice::Wave::Square, 140, 120, 0.25f, 0, 0.25f, 0.005f, 0.05f}}, 572);
    // The figures' voices: short warbles.
    sound("flipbobble/talk1",
          {Voice{Voice::Wave::Triangle, 500, 700, 0.3f, 0, 0.3f, 0.02f, 0.1f, 0, 0, 9, 0.08f}}, 573);
    sound("flipbobble/talk2",
          {Voice{Voice::Wave::Triangle, 650, 420, 0.3f, 0, 0.3f, 0.02f, 0.1f, 0, 0, 11, 0.1f}}, 574);
    // Three voices climb through 600, 900 and 1200. Their fourth values, 0, 0.08 and 0.16, advance
    // by the third value of the voice before, so change the two together.
    sound("flipbobble/refill",
          {Voice{Voice::Wave::Sine, 600, 600, 0.08f, 0, 0.3f, 0.005f, 0.03f},
           Voice{Voice::Wave::Sine, 900, 900, 0.08f, 0.08f, 0.3f, 0.005f, 0.03f},
           Voice{Voice::Wave::Sine, 1200, 1200, 0.12f, 0.16f, 0.3f, 0.005f, 0.06f}},
          575);
    sound("flipbobble/nitro",
          {Voice{Voice::Wave::Noise, 800, 4000, 0.5f, 0, 0.35f, 0.01f, 0.2f},
           Voice{Voice::Wave::Square, 200, 800, 0.4f, 0, 0.12f, 0.01f, 0.2f}},
          576);
    sound("flipbobble/points", {Voice{Voice::Wave::Sine, 1300, 1800, 0.2f, 0, 0.3f, 0.005f, 0.1f}}, 577);
    sound("flipbobble/new_record",
          {Voice{Voice::Wave::Triangle, 660, 660, 0.12f, 0, 0.35f, 0.005f, 0.04f},
           Voice{Voice::Wave::Triangle, 880, 880, 0.12f, 0.12f, 0.35f, 0.005f, 0.04f},
           Voice{Voice::Wave::Triangle, 1320, 1320, 0.3f, 0.24f, 0.35f, 0.005f, 0.15f}},
          578);
    sound("flipbobble/warning",
          {Voice{Voice::Wave::Square, 880, 880, 0.1f, 0, 0.2f, 0.005f, 0.03f},
           Voice{Voice::Wave::Square, 880, 880, 0.1f, 0.18f, 0.2f, 0.005f, 0.03f}},
          579);
    sound("flipbobble/end_game", {Voice{Voice::Wave::Triangle, 520, 260, 0.7f, 0, 0.35f, 0.01f, 0.3f}}, 580);
}

// Constructed during static initialisation, this object passes on the drawing function; nothing
// else here calls it.
const ToyArt art(2300, "Veri vad Uveduz", DrawFlipBobbleArt);

}  // namespace make_assets
