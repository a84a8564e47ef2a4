#include "merchandise_art.h"

namespace make_assets {

namespace {

// A nine-sliced panel: a coloured rim around a lighter, softly graded face.
PixelCanvas Panel(int size, float border, float radius, Rgba rim, Rgba top, Rgba bottom) {
    PixelCanvas c(size, size);
    const float s = float(size);
    c.FillRoundedRect(0, 0, s, s, radius, rim);
    c.FillVerticalGradientRoundedRect(border, border, s - border, s - border, radius - border * 0.6f, top,
                                      bottom);
    return c;
}

const Rgba outline{0.62f, 0.62f, 0.66f, 1};
const Rgba face{1, 1, 1, 1};
const Rgba shade{0.86f, 0.86f, 0.9f, 1};

PixelCanvas Mug() {
    PixelCanvas c(256, 256);
    // The handle on the right, then the body over it.
    c.Ring(196, 128, 44, 18, outline);
    c.Ring(196, 128, 44, 10, face);
    c.FillRoundedRect(36, 40, 204, 228, 22, outline);
    c.FillVerticalGradientRoundedRect(42, 46, 198, 222, 18, face, shade);
    // The rim's opening.
    c.FillRoundedRect(42, 40, 198, 58, 8, shade);
    return c;
}

PixelCanvas TShirt() {
    PixelCanvas c(256, 256);
    const float l = 66, r = 190, top = 34, bottom = 236;
    // A sleeve on each side (a four-cornered patch of two triangles), then the body over them.
    auto sleeve = [&c, top](float sx, float tipX, float dir, Rgba colour, float inset) {
        c.FillTriangle(sx, top + inset, tipX + dir * inset, 100, tipX + dir * 32, 132 - inset, colour);
        c.FillTriangle(sx, top + inset, tipX + dir * 32, 132 - inset, sx, 124 - inset, colour);
    };
    sleeve(l + 4, 4, 1, outline, 0);
    sleeve(l + 4, 4, 1, face, 6);
    sleeve(r - 4, 252, -1, outline, 0);
    sleeve(r - 4, 252, -1, face, 6);
    c.FillRoundedRect(l, top, r, bottom, 10, outline);
    c.FillVerticalGradientRoundedRect(l + 5, top + 5, r - 5, bottom - 5, 8, face, shade);
    // A V-neck.
    c.FillTriangle(104, top, 152, top, 128, top + 30, outline);
    c.FillTriangle(110, top, 146, top, 128, top + 22, shade);
    return c;
}

PixelCanvas Poster() {
    PixelCanvas c(192, 256);
    c.FillRoundedRect(8, 14, 184, 250, 6, outline);
    c.FillVerticalGradientRoundedRect(14, 20, 178, 244, 4, face, shade);
    // The pin it hangs from.
    c.FillCircle(96, 14, 10, {0.85f, 0.25f, 0.22f, 1});
    c.FillCircle(93, 11, 3, {1, 0.7f, 0.65f, 1});
    return c;
}

}  // namespace

void DrawMerchandiseArt(const MerchandiseSpriteSink& sprite) {
    sprite("merchandise/designer_frame",
           Panel(96, 6, 22, {0.42f, 0.30f, 0.62f, 1}, {0.99f, 0.97f, 0.92f, 1}, {0.94f, 0.90f, 0.82f, 1}));
    sprite("merchandise/cart_frame",
           Panel(96, 6, 22, {0.20f, 0.50f, 0.52f, 1}, {0.98f, 0.99f, 0.97f, 1}, {0.88f, 0.94f, 0.92f, 1}));
    sprite("merchandise/row",
           Panel(64, 3, 14, {0.66f, 0.60f, 0.72f, 1}, {1, 1, 1, 1}, {0.94f, 0.93f, 0.96f, 1}));
    {
        // A round swatch, white so that its colour shows as it is.
        PixelCanvas c(64, 64);
        c.FillCircle(32, 32, 30, outline);
        c.FillCircle(32, 32, 27, face);
        sprite("merchandise/swatch", c);
    }
    sprite("merchandise/mug", Mug());
    sprite("merchandise/tshirt", TShirt());
    sprite("merchandise/poster", Poster());
}

}  // namespace make_assets
