#include "enclosure_art.h"

namespace make_assets {

namespace {

// The strip: a dark, slightly see-through band, lighter at its top edge, with a thin rim.
PixelCanvas Strip() {
    constexpr int w = 256, h = 64;
    PixelCanvas c(w, h);
    c.FillVerticalGradientRoundedRect(0, 0, w, h, 0, {0.30f, 0.18f, 0.44f, 0.88f},
                                      {0.16f, 0.08f, 0.26f, 0.92f});
    c.FillRoundedRect(0, 0, w, 3, 0, {0.78f, 0.62f, 0.95f, 0.95f});
    c.FillRoundedRect(0, 3, w, 5, 0, {0.50f, 0.34f, 0.70f, 0.6f});
    return c;
}

// The cannot-place mark: a red ring with a bar across, on a faint red wash.
PixelCanvas CannotPlace() {
    constexpr int w = 128, h = 128;
    PixelCanvas c(w, h);
    c.FillRoundedRect(0, 0, w, h, 18, {0.80f, 0.10f, 0.10f, 0.22f});
    const Rgba red{0.90f, 0.12f, 0.12f, 0.95f};
    c.Ring(64, 64, 44, 10, red);
    c.Line(33, 95, 95, 33, 10, red);
    return c;
}

}  // namespace

void DrawEnclosureArt(const EnclosureSpriteSink& sprite) {
    sprite("ui/objects_bar_strip", Strip());
    sprite("ui/cannot_place", CannotPlace());
}

}  // namespace make_assets
