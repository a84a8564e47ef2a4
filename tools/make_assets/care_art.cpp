/*
 * Paints the pictures of eggs, shells, nests, a lamp, a bird and small nest parts, builds a few
 * short sounds, and hands each result by name to the caller's sinks. The painters are given a
 * canvas that already has its size and place most shapes as fractions of it. DrawCareArt holds the
 * names and sizes, makes a new canvas per picture, and sends the sounds after the pictures. No
 * state is shared between pictures, but within a painter the order counts, because later shapes
 * cover earlier ones.
 */
#include "care_art.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace make_assets {
namespace {

constexpr Rgba Clear{0, 0, 0, 0};
constexpr Rgba Shell{0.97f, 0.95f, 0.88f, 1};
constexpr Rgba ShellShade{0.85f, 0.82f, 0.74f, 1};
constexpr Rgba Straw{0.78f, 0.62f, 0.32f, 1};
constexpr Rgba StrawDark{0.55f, 0.4f, 0.18f, 1};

// An upright oval filled row by row.
void FillOval(PixelCanvas& c, float cx, float cy, float rx, float ry, Rgba colour) {
    // Each row is a line one unit thick, so the step of 1 leaves no gaps. Half the row's width
    // follows from the ellipse equation: with rx 40, a row at t = 0.6 reaches 40 * 0.8 = 32 to
    // each side. The max keeps a t rounded just past 1 from giving the square root a negative
    // number.
    for (float y = cy - ry; y <= cy + ry; y += 1.0f) {
        const float t = (y - cy) / ry;
        const float half = rx * std::sqrt(std::max(0.0f, 1 - t * t));
        if (half > 0) c.Line(cx - half, y, cx + half, y, 1.0f, colour);
    }
}

void Egg(PixelCanvas& c) {
    const float s = float(c.width());
    FillOval(c, s / 2, s / 2, s * 0.36f, s * 0.46f, Shell);
    FillOval(c, s * 0.58f, s * 0.6f, s * 0.2f, s * 0.28f, ShellShade);
    // Painted over the shade on purpose: this smaller oval hides most of it and leaves only a thin
    // crescent near the edge where x and y are both high. Drawn before the shade, it would leave a
    // large darker patch.
    FillOval(c, s / 2, s / 2, s * 0.3f, s * 0.4f, Shell);
    c.FillCircle(s * 0.38f, s * 0.32f, s * 0.06f, Rgba{1, 1, 1, 0.9f});
}

// Brown smudges scattered over the picture; the egg draws them at its dirt's opacity.
void Dirt(PixelCanvas& c) {
    const float s = float(c.width());
    // Each spot is x, y and radius as fractions of the width; on a 128 canvas the third is a disc
    // of radius 15.36 at (70.4, 79.36).
    const float spots[][3] = {{0.3f, 0.35f, 0.09f}, {0.62f, 0.28f, 0.07f}, {0.55f, 0.62f, 0.12f},
                              {0.35f, 0.7f, 0.08f}, {0.7f, 0.5f, 0.06f},   {0.45f, 0.45f, 0.05f}};
    for (const auto& spot : spots)
        c.FillCircle(s * spot[0], s * spot[1], s * spot[2], Rgba{0.42f, 0.3f, 0.16f, 1}, 3);
}

// Half a shell: the egg's upper or lower part with a zigzag edge.
void ShellHalf(PixelCanvas& c, bool top) {
    const float s = float(c.width());
    const float cx = s / 2, cy = s / 2, rx = s * 0.36f, ry = s * 0.4f;
    // Each half runs a little past the middle, so the two overlap when laid on each other. At size
    // 128 the top half ends at y = 69.12 and the bottom half begins at 58.88.
    const float edge = top ? cy + s * 0.04f : cy - s * 0.04f;
    for (float y = cy - ry; y <= cy + ry; y += 1.0f) {
        if (top ? y > edge : y < edge) continue;
        const float t = (y - cy) / ry;
        const float half = rx * std::sqrt(std::max(0.0f, 1 - t * t));
        if (half > 0) c.Line(cx - half, y, cx + half, y, 1.0f, Shell);
    }
    // Eight teeth of 0.2375 rx make 1.9 rx, which spans the edge from -0.95 rx to +0.95 rx. The
    // tips point away from the half's own body: at size 128 the top's reach y = 76.8 and the
    // bottom's 51.2.
    for (int k = 0; k < 8; ++k) {
        const float x0 = cx - rx * 0.95f + float(k) * rx * 0.2375f, x1 = x0 + rx * 0.2375f;
        const float tip = edge + (top ? s * 0.06f : -s * 0.06f);
        c.FillTriangle(x0, edge, x1, edge, (x0 + x1) / 2, tip, Shell);
    }
    c.Line(cx - rx, edge, cx + rx, edge, 1.5f, ShellShade);
}

void Straws(PixelCanvas& c, float cx, float cy, float r, int count, Rgba light, Rgba dark) {
    for (int k = 0; k < count; ++k) {
        // Each straw is turned about 137.5 degrees from the last, which spreads them round the
        // ring without lining them up in spokes.
        const float a = float(k) * 2.399963f;
        // Scatters the radii between 0.55 r and r without a random source, so the same count gives
        // the same nest on every run. For k = 1, 37 % 11 is 4 and the radius is 0.73 r.
        const float rr = r * (0.55f + 0.45f * float((k * 37) % 11) / 10.0f);
        const float x0 = cx + std::cos(a) * rr, y0 = cy + std::sin(a) * rr;
        // The far end lies 1.2 radians further round and at 0.8 of the radius, so the straw slants
        // inwards as if woven.
        const float x1 = cx + std::cos(a + 1.2f) * rr * 0.8f, y1 = cy + std::sin(a + 1.2f) * rr * 0.8f;
        c.Line(x0, y0, x1, y1, 2.5f, k % 2 ? light : dark);
    }
}

void Nest(PixelCanvas& c, Rgba light, Rgba dark) {
    const float s = float(c.width());
    // Widest disc first: what stays visible is a dark rim, a light band and a darker hollow. The
    // straws come last so that they cross the borders between them.
    c.FillCircle(s / 2, s / 2, s * 0.46f, dark);
    c.FillCircle(s / 2, s / 2, s * 0.4f, light);
    c.FillCircle(s / 2, s / 2, s * 0.26f, Rgba{dark.r * 0.7f, dark.g * 0.7f, dark.b * 0.7f, 1});
    Straws(c, s / 2, s / 2, s * 0.43f, 40, light, dark);
}

void Lamp(PixelCanvas& c, bool lit) {
    const float s = float(c.width());
    c.FillRoundedRect(s * 0.42f, s * 0.55f, s * 0.58f, s * 0.95f, 3, Rgba{0.35f, 0.35f, 0.4f, 1});
    // Only this colour depends on the state; the shapes are the same, so the lamp does not shift
    // when one picture replaces the other.
    c.FillCircle(s / 2, s * 0.38f, s * 0.3f, lit ? Rgba{1, 0.85f, 0.35f, 1} : Rgba{0.45f, 0.42f, 0.38f, 1});
    c.Ring(s / 2, s * 0.38f, s * 0.3f, 3, Rgba{0.25f, 0.25f, 0.3f, 1});
}

void Glow(PixelCanvas& c) {
    const float s = float(c.width());
    // The translucent discs share a centre and shrink in steps of 0.05 of the width, so the middle
    // lies under all ten and the outermost band under one. That makes the light fade outwards.
    for (int k = 10; k >= 1; --k)
        c.FillCircle(s / 2, s / 2, s * 0.05f * float(k), Rgba{1, 0.85f, 0.4f, 0.08f}, 2);
}

void HelpCard(PixelCanvas& c) {
    const float w = float(c.width()), h = float(c.height());
    c.FillRoundedRect(2, 2, w - 2, h - 2, 10, Rgba{1, 1, 1, 0.95f});
    c.FillRoundedRect(w * 0.1f, h * 0.2f, w * 0.9f, h * 0.4f, 6, Rgba{0.55f, 0.75f, 0.95f, 1});
    // An egg beside a question mark: "about this egg".
    FillOval(c, w * 0.3f, h * 0.68f, w * 0.1f, h * 0.18f, Shell);
    c.Ring(w * 0.68f, h * 0.62f, w * 0.08f, 4, Rgba{0.2f, 0.3f, 0.5f, 1});
    c.FillCircle(w * 0.68f, h * 0.86f, 4, Rgba{0.2f, 0.3f, 0.5f, 1});
}

void BedRing(PixelCanvas& c) {
    const float s = float(c.width());
    // At size 128 the band is centred on radius 60 and 6 wide, so it reaches 63 of the 64
    // available and its outer edge is not cut off by the canvas.
    c.Ring(s / 2, s / 2, s / 2 - 4, 6, Rgba{0.4f, 0.9f, 0.55f, 0.9f});
    c.Ring(s / 2, s / 2, s / 2 - 12, 2, Rgba{0.4f, 0.9f, 0.55f, 0.5f});
}

void Twig(PixelCanvas& c) {
    const float w = float(c.width()), h = float(c.height());
    c.Line(w / 2, 4, w / 2, h - 4, w * 0.5f, StrawDark);
    c.Line(w / 2, h * 0.3f, w * 0.9f, h * 0.15f, w * 0.15f, StrawDark);
    c.Line(w * 0.45f, 6, w * 0.45f, h - 6, w * 0.12f, Straw);
}

void Leaf(PixelCanvas& c) {
    const float s = float(c.width());
    FillOval(c, s / 2, s / 2, s * 0.32f, s * 0.45f, Rgba{0.35f, 0.68f, 0.3f, 1});
    // The vein stops short of the oval's ends (0.08 to 0.92 against 0.05 to 0.95), so it does not
    // stick out of the leaf.
    c.Line(s / 2, s * 0.08f, s / 2, s * 0.92f, 2, Rgba{0.22f, 0.45f, 0.2f, 1});
}

void Pebble(PixelCanvas& c) {
    const float s = float(c.width());
    c.FillRoundedRect(4, 4, s - 4, s - 4, s * 0.3f, Rgba{0.6f, 0.6f, 0.62f, 1});
    c.FillCircle(s * 0.35f, s * 0.35f, s * 0.1f, Rgba{0.75f, 0.75f, 0.78f, 1});
}

void Bird(PixelCanvas& c) {
    const float s = float(c.width());
    FillOval(c, s / 2, s * 0.55f, s * 0.3f, s * 0.24f, Rgba{0.3f, 0.55f, 0.9f, 1});
    c.FillCircle(s * 0.72f, s * 0.38f, s * 0.14f, Rgba{0.3f, 0.55f, 0.9f, 1});
    // The beak's base lies slightly inside the head, whose edge is near 0.86 at that height, so no
    // gap shows between them.
    c.FillTriangle(s * 0.84f, s * 0.36f, s * 0.98f, s * 0.4f, s * 0.84f, s * 0.44f,
                   Rgba{0.95f, 0.7f, 0.2f, 1});
    c.FillCircle(s * 0.75f, s * 0.35f, s * 0.03f, Rgba{0, 0, 0, 1});
    c.FillTriangle(s * 0.3f, s * 0.5f, s * 0.6f, s * 0.45f, s * 0.35f, s * 0.75f, Rgba{0.2f, 0.4f, 0.75f, 1});
}

}  // namespace

void DrawCareArt(const CareSpriteSink& sprite, const CareSoundSink& sound) {
    // Accepts a plain painter or a lambda that fixes a painter's extra arguments. The canvas lives
    // only for this call, so a sink that needs the picture later must keep its own copy.
    auto draw = [&](const std::string& name, int w, int h, const auto& paint) {
        PixelCanvas canvas(w, h);
        paint(canvas);
        sprite(name, canvas);
    };
    draw("items/egg_clean", 128, 128, Egg);
    // Has the same size as the clean egg, so that the smudges fall on the shell when one is laid
    // over the other.
    draw("items/egg_dirty", 128, 128, Dirt);
    draw("items/eggshell_top", 128, 128, [](PixelCanvas& c) { ShellHalf(c, true); });
    draw("items/eggshell_bottom", 128, 128, [](PixelCanvas& c) { ShellHalf(c, false); });
    draw("items/eggnest", 160, 160, [](PixelCanvas& c) {
        Nest(c, Rgba{0.8f, 0.8f, 0.85f, 1}, Rgba{0.55f, 0.55f, 0.62f, 1});
    });
    draw("items/eggnest_lamp_on", 48, 64, [](PixelCanvas& c) { Lamp(c, true); });
    draw("items/eggnest_lamp_off", 48, 64, [](PixelCanvas& c) { Lamp(c, false); });
    draw("items/eggnest_glow", 128, 128, Glow);
    draw("items/eggnest_help", 160, 112, HelpCard);
    draw("items/bed_ring", 128, 128, BedRing);
    draw("items/amoebanest", 160, 160, [](PixelCanvas& c) { Nest(c, Straw, StrawDark); });
    draw("items/nestunit_twig", 24, 96, Twig);
    draw("items/nestunit_leaf", 64, 64, Leaf);
    draw("items/nestunit_pebble", 64, 64, Pebble);
    // Same colours as the amoeba nest on a smaller canvas; the discs shrink with it, but the
    // straws stay 2.5 thick and so look coarser.
    draw("items/birdnest", 128, 128, [](PixelCanvas& c) { Nest(c, Straw, StrawDark); });
    draw("items/birdnest_alt", 128, 128, [](PixelCanvas& c) {
        Nest(c, Rgba{0.8f, 0.8f, 0.85f, 1}, Rgba{0.55f, 0.55f, 0.62f, 1});
    });
    draw("items/bird", 64, 64, Bird);

    // The crack: a few sharp noise clicks; the lay: a soft falling plop; the lamp: a rising or
    // falling click and hum.
    sound("items/egg_crack",
          {Voice{Voice::Wave::Noise, 3000, 1500, 0.05f, 0.0f, 0.5f, 0.001f, 0.04f},
           Voice{Voice::Wave::Noise, 2500, 1200, 0.06f, 0.08f, 0.45f, 0.001f, 0.05f},
           Voice{Voice::Wave::Noise, 2000, 900, 0.08f, 0.18f, 0.4f, 0.001f, 0.07f}},
          11);
    sound("items/egg_lay", {Voice{Voice::Wave::Sine, 420, 180, 0.25f, 0.0f, 0.5f, 0.005f, 0.15f}}, 12);
    // The sine climbs from 220 to 330 here and drops from 330 to 200 in lamp_off, which is what
    // tells the two switches apart by ear.
    sound("items/lamp_on",
          {Voice{Voice::Wave::Square, 1800, 1800, 0.02f, 0.0f, 0.2f, 0.001f, 0.01f},
           Voice{Voice::Wave::Sine, 220, 330, 0.3f, 0.02f, 0.2f, 0.02f, 0.2f}},
          13);
    sound("items/lamp_off",
          {Voice{Voice::Wave::Square, 1600, 1600, 0.02f, 0.0f, 0.2f, 0.001f, 0.01f},
           Voice{Voice::Wave::Sine, 330, 200, 0.3f, 0.02f, 0.2f, 0.02f, 0.2f}},
          14);
}

}  // namespace make_assets
