/*
 * Paints the store sprites one after another, each on a fresh canvas that goes to the sink as soon
 * as it is finished. Panel makes the six framed pieces, which differ only in size, border, corner
 * radius and colours; the background and the coin are painted directly. Later shapes cover earlier
 * ones, so the order of the fill calls is part of each picture.
 */
#include "store_art.h"

#include <cmath>

namespace make_assets {

namespace {

// A nine-sliced panel: a coloured rim around a lighter, softly graded face.
PixelCanvas Panel(int size, float border, float radius, Rgba rim, Rgba top, Rgba bottom) {
    PixelCanvas c(size, size);
    const float s = float(size);
    c.FillRoundedRect(0, 0, s, s, radius, rim);
    // The face's corner radius shrinks with the border so that its curve follows the rim's. With
    // size 96, border 6 and radius 22 the face spans 6 to 90 with a radius of 18.4. A border too
    // wide for the radius would make it negative.
    c.FillVerticalGradientRoundedRect(border, border, s - border, s - border, radius - border * 0.6f, top,
                                      bottom);
    return c;
}

}  // namespace

void DrawStoreArt(const StoreSpriteSink& sprite) {
    {
        // The sky behind the store, with a few pale bubbles.
        PixelCanvas c(128, 72);
        c.FillVerticalGradientRoundedRect(0, 0, 128, 72, 0, {0.55f, 0.80f, 0.90f, 1},
                                          {0.78f, 0.92f, 0.86f, 1});
        // Each triple is a centre x, a centre y and a radius.
        const float bubbles[][3] = {{14, 12, 6}, {40, 58, 9}, {96, 18, 7}, {118, 52, 5}, {70, 36, 4}};
        for (const auto& b : bubbles) c.FillCircle(b[0], b[1], b[2], {1, 1, 1, 0.25f});
        sprite("ui/store_background", c);
    }
    sprite("ui/store_frame",
           Panel(96, 6, 22, {0.55f, 0.38f, 0.20f, 1}, {0.98f, 0.95f, 0.86f, 1}, {0.92f, 0.87f, 0.74f, 1}));
    sprite("ui/store_detail",
           Panel(96, 6, 22, {0.24f, 0.46f, 0.62f, 1}, {1, 1, 1, 1}, {0.93f, 0.96f, 0.98f, 1}));
    sprite("ui/store_row",
           Panel(64, 3, 14, {0.70f, 0.62f, 0.48f, 1}, {1, 1, 1, 1}, {0.95f, 0.93f, 0.88f, 1}));
    sprite("ui/store_tab",
           Panel(64, 3, 14, {0.18f, 0.36f, 0.52f, 1}, {0.45f, 0.66f, 0.82f, 1}, {0.32f, 0.52f, 0.70f, 1}));
    sprite("ui/store_buy",
           Panel(64, 3, 14, {0.18f, 0.45f, 0.16f, 1}, {0.48f, 0.82f, 0.38f, 1}, {0.32f, 0.66f, 0.26f, 1}));
    sprite("ui/store_card",
           Panel(80, 5, 18, {0.24f, 0.46f, 0.62f, 1}, {1, 1, 1, 1}, {0.90f, 0.94f, 0.97f, 1}));
    {
        // A gold coin with a plus: coins to be had.
        PixelCanvas c(64, 64);
        const Rgba rim{0.78f, 0.56f, 0.10f, 1}, face{0.98f, 0.80f, 0.22f, 1}, shine{1.0f, 0.93f, 0.62f, 1};
        // The discs share the centre (32, 32), so radii 31 and 26 leave a rim 5 pixels wide.
        c.FillCircle(32, 32, 31, rim);
        c.FillCircle(32, 32, 26, face);
        c.FillCircle(23, 21, 6, shine);
        // Both strokes of the plus are 26 long and cross at the coin's centre, drawn last so that
        // they lie over the face.
        c.Line(32, 19, 32, 45, 6, rim);
        c.Line(19, 32, 45, 32, 6, rim);
        sprite("store/icon-coin", c);
    }
}

}  // namespace make_assets
