// The zork's pictures: its body and two fins drawn in pale greys (the game tints them with the
// zork's own colour), and a coloured zork for its store icon. Its eye is the amoeba's eye.

#include "toy_art.h"

namespace make_assets {

namespace {

Rgba Times(Rgba c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// The body from above, its front at the top of the picture: a rounded drop with a darker rim and
// a pale belly stripe, 80 by 100 pixels.
PixelCanvas Body(Rgba colour) {
    PixelCanvas c(80, 100);
    const Rgba rim = Times(colour, 0.72f);
    c.FillCircle(40, 36, 34, rim);
    c.FillRoundedRect(10, 36, 70, 84, 26, rim);
    c.FillCircle(40, 36, 30, colour);
    c.FillRoundedRect(14, 36, 66, 80, 22, colour);
    // The tail nub and the belly's ridges.
    c.FillTriangle(30, 80, 50, 80, 40, 98, rim);
    for (int i = 0; i < 3; ++i)
        c.Line(24, 56.0f + 8 * float(i), 56, 56.0f + 8 * float(i), 2.5f, Times(colour, 0.85f));
    return c;
}

// A fin reaching out from its root at the picture's right edge (the left fin), 90 by 60 pixels.
PixelCanvas Fin(Rgba colour, bool left) {
    PixelCanvas c(90, 60);
    const float root = left ? 88.0f : 2.0f, tip = left ? 6.0f : 84.0f;
    c.FillTriangle(root, 8, root, 52, tip, 40, Times(colour, 0.8f));
    c.FillTriangle(root, 14, root, 46, (root + tip) / 2, 36, colour);
    for (int i = 0; i < 3; ++i)
        c.Line(root, 18.0f + 10 * float(i), tip + (root - tip) * 0.25f, 36 + 2 * float(i), 2,
               Times(colour, 0.7f));
    return c;
}

// A whole zork for the store: the fins, the body and its eye, 140 by 110 pixels.
PixelCanvas Icon() {
    const Rgba green{0.35f, 0.78f, 0.45f, 1};
    PixelCanvas c(140, 110);
    c.DrawCanvas(Fin(green, true), 0, 40, 54, 76);
    c.DrawCanvas(Fin(green, false), 86, 40, 140, 76);
    c.DrawCanvas(Body(green), 30, 2, 110, 102);
    c.FillCircle(70, 30, 14, {1, 1, 1, 1});
    c.FillCircle(70, 26, 7, {0.08f, 0.08f, 0.1f, 1});
    return c;
}

}  // namespace

void DrawZorkArt(const ArtSinks& out) {
    const auto& sprite = out.sprite;
    const Rgba pale{0.96f, 0.96f, 0.96f, 1};
    sprite("items/zork_body", Body(pale));
    sprite("items/zork_fin_left", Fin(pale, true));
    sprite("items/zork_fin_right", Fin(pale, false));
    sprite("items/zork", Icon());
}

const ToyArt art(2710, "the zork", DrawZorkArt);

}  // namespace make_assets
