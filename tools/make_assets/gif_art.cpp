#include "gif_art.h"

#include <cmath>

namespace make_assets {

namespace {

const Rgba white{1, 1, 1, 1}, pond{0.23f, 0.6f, 0.45f, 1}, deep{0.12f, 0.38f, 0.3f, 1},
    amoeba{0.62f, 0.85f, 0.45f, 1}, pupil{0.1f, 0.1f, 0.12f, 1}, shade{0.05f, 0.12f, 0.1f, 0.6f};

void Amoeba(PixelCanvas& c, float x, float y, float r) {
    c.FillCircle(x, y, r, amoeba);
    c.FillCircle(x - r * 0.8f, y - r * 0.2f, r * 0.45f, amoeba);
    c.FillCircle(x + r * 0.75f, y + r * 0.3f, r * 0.4f, amoeba);
    for (float dx : {-0.35f, 0.35f}) {
        c.FillCircle(x + dx * r, y + r * 0.2f, r * 0.22f, white);
        c.FillCircle(x + dx * r, y + r * 0.2f, r * 0.1f, pupil);
    }
}

// Idle: a full dot in a ring.
PixelCanvas Record() {
    PixelCanvas c(96, 96);
    c.Ring(48, 48, 42, 6, white);
    c.FillCircle(48, 48, 30, white);
    return c;
}

// Recording: a ring broken by three gaps, so its spin shows, around a stop square.
PixelCanvas Recording() {
    PixelCanvas c(96, 96);
    for (int degree = 0; degree < 360; degree += 2) {
        if (degree % 120 < 24) continue;  // the gaps
        const float a = float(degree) * 0.017453293f;
        c.FillCircle(48 + 40 * std::cos(a), 48 + 40 * std::sin(a), 4, white);
    }
    c.FillRoundedRect(32, 32, 64, 64, 4, white);
    return c;
}

// Over the last frame: a dim strip along the bottom with an amoeba badge at its right.
PixelCanvas Overlay() {
    PixelCanvas c(320, 180);
    c.FillRoundedRect(0, 0, 320, 40, 0, shade);
    c.FillCircle(290, 20, 16, deep);
    Amoeba(c, 290, 20, 10);
    return c;
}

// Shared without a recording: a pond with an amoeba family.
PixelCanvas Fallback() {
    PixelCanvas c(320, 180);
    c.FillVerticalGradientRoundedRect(0, 0, 320, 180, 10, pond, deep);
    Amoeba(c, 120, 90, 40);
    Amoeba(c, 210, 70, 24);
    Amoeba(c, 250, 110, 16);
    return c;
}

}  // namespace

void DrawGifArt(const GifSpriteSink& sprite) {
    sprite("media/gif_record", Record());
    sprite("media/gif_recording", Recording());
    sprite("media/gif_overlay", Overlay());
    sprite("media/gif_fallback", Fallback());
}

}  // namespace make_assets
