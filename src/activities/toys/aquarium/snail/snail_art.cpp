// The pictures of the snails, seen from above heading left: the foot, the tail, the neck and head,
// an antenna stalk and its knob, and four shells that a snail may wear.

#include "toy_art.h"

#include <cmath>

namespace make_assets {
namespace {

constexpr Rgba Skin{0.86f, 0.80f, 0.66f, 1};
constexpr Rgba SkinDark{0.74f, 0.66f, 0.52f, 1};
constexpr Rgba Ink{0.16f, 0.12f, 0.10f, 1};
constexpr Rgba White{1, 1, 1, 1};

Rgba Darker(Rgba c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

// 11 by 7 units at 8 pixels a unit: the soft foot, a little lighter along its middle.
PixelCanvas Foot() {
    PixelCanvas c(88, 56);
    c.FillRoundedRect(0, 4, 88, 52, 24, SkinDark);
    c.FillRoundedRect(3, 7, 85, 49, 21, Skin);
    c.FillRoundedRect(14, 20, 74, 36, 8, {0.92f, 0.87f, 0.75f, 1});
    return c;
}

// The tail tapers to a point at the right; its root is its left edge.
PixelCanvas Tail() {
    PixelCanvas c(28, 16);
    c.FillTriangle(2, 1, 27, 8, 2, 15, Skin);
    c.FillCircle(5, 8, 6, Skin);
    return c;
}

PixelCanvas Neck() {
    PixelCanvas c(24, 24);
    c.FillCircle(12, 12, 11.5f, SkinDark);
    c.FillCircle(12, 12, 10, Skin);
    return c;
}

// The head, with a small smile toward its front (left).
PixelCanvas Head() {
    PixelCanvas c(28, 28);
    c.FillCircle(14, 14, 13.5f, SkinDark);
    c.FillCircle(14, 14, 12, Skin);
    c.Line(5, 10, 4, 14, 1.6f, Darker(SkinDark, 0.8f));
    c.Line(4, 14, 5, 18, 1.6f, Darker(SkinDark, 0.8f));
    return c;
}

PixelCanvas Antenna() {
    PixelCanvas c(24, 4);
    c.FillRoundedRect(0, 0.5f, 24, 3.5f, 1.5f, SkinDark);
    return c;
}

// The knob at an antenna's end: the snail's eye.
PixelCanvas AntennaTip() {
    PixelCanvas c(16, 16);
    c.FillCircle(8, 8, 7.5f, Ink);
    c.FillCircle(6, 6, 2.5f, White);
    return c;
}

// A shell seen from above: a disc with a spiral groove, in one of four looks.
PixelCanvas Shell(Rgba base, Rgba groove, bool stripes, bool dots) {
    PixelCanvas c(60, 60);
    c.FillCircle(30, 30, 29.5f, Darker(base, 0.75f));
    c.FillCircle(30, 30, 27, base);
    if (stripes)
        for (int i = 0; i < 4; ++i) c.Ring(30, 30, 8.0f + 5.5f * float(i), 2.0f, Darker(base, 1.15f));
    // The spiral: short segments winding inward.
    float px = 30 + 24, py = 30;
    for (int i = 1; i <= 80; ++i) {
        const float t = float(i) / 80.0f;
        const float angle = t * 3 * 2 * 3.14159265f;
        const float r = 24 * (1 - t) + 1.5f;
        const float x = 30 + r * std::cos(angle), y = 30 + r * std::sin(angle);
        c.Line(px, py, x, y, 2.2f, groove);
        px = x;
        py = y;
    }
    if (dots)
        for (int i = 0; i < 8; ++i) {
            const float angle = float(i) / 8 * 2 * 3.14159265f;
            c.FillCircle(30 + 20 * std::cos(angle), 30 + 20 * std::sin(angle), 2.2f, {1, 0.95f, 0.8f, 1});
        }
    c.FillCircle(22, 20, 4, {1, 1, 1, 0.35f});
    return c;
}

}  // namespace

void DrawSnailArt(const ArtSinks& out) {
    const auto& sprite = out.sprite;
    sprite("items/snail_foot", Foot());
    sprite("items/snail_tail", Tail());
    sprite("items/snail_neck", Neck());
    sprite("items/snail_head", Head());
    sprite("items/snail_antenna", Antenna());
    sprite("items/snail_antenna_tip", AntennaTip());
    sprite("items/snail_shell_0", Shell({0.80f, 0.55f, 0.30f, 1}, {0.52f, 0.32f, 0.16f, 1}, false, false));
    sprite("items/snail_shell_1", Shell({0.55f, 0.70f, 0.85f, 1}, {0.25f, 0.38f, 0.60f, 1}, true, false));
    sprite("items/snail_shell_2", Shell({0.90f, 0.45f, 0.55f, 1}, {0.58f, 0.20f, 0.30f, 1}, false, true));
    sprite("items/snail_shell_3", Shell({0.55f, 0.78f, 0.45f, 1}, {0.28f, 0.48f, 0.22f, 1}, true, true));
}

const ToyArt art(2380, "the snails", DrawSnailArt);

}  // namespace make_assets
