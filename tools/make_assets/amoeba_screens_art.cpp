#include "amoeba_screens_art.h"

#include <cmath>

namespace make_assets {

namespace {

constexpr int size = 128;
constexpr float r = size / 2.0f;

// A disc lit from the upper left, like light on glass.
PixelCanvas Glass() {
    PixelCanvas canvas(size, size);
    const Rgba deep{0.7f, 0.85f, 0.96f, 0.9f}, light{1.0f, 1.0f, 1.0f, 0.9f};
    canvas.FillCircle(r, r, r - 1, deep);
    // Up and to the left (rows run down), its soft edge inside the disc.
    canvas.FillCircle(r * 0.8f, r * 0.8f, r * 0.5f, light, r * 0.4f);
    return canvas;
}

PixelCanvas Star() {
    PixelCanvas canvas(64, 64);
    const Rgba gold{1.0f, 0.88f, 0.3f, 1};
    constexpr float c = 32, outer = 30, inner = 12;
    for (int k = 0; k < 5; ++k) {
        const float a0 = float(k) * 1.2566371f + 1.5707964f;
        const float a1 = a0 + 0.62831855f, a2 = a0 - 0.62831855f;
        canvas.FillTriangle(c, c, c + outer * std::cos(a0), c + outer * std::sin(a0),
                            c + inner * std::cos(a1), c + inner * std::sin(a1), gold);
        canvas.FillTriangle(c, c, c + outer * std::cos(a0), c + outer * std::sin(a0),
                            c + inner * std::cos(a2), c + inner * std::sin(a2), gold);
    }
    return canvas;
}

}  // namespace

void DrawAmoebaScreensArt(const ScreenSpriteSink& sprite) {
    sprite("screens/vial_glass", Glass());

    PixelCanvas rim(size, size);
    // A texel inside the picture's edge, so that its soft outer edge is not cut flat where the
    // ring meets the edge.
    rim.Ring(r, r, r - 4, 6, Rgba{0.35f, 0.55f, 0.7f, 1});
    sprite("screens/vial_rim", rim);

    // Three quarters of a ring, open at the upper right.
    PixelCanvas loader(64, 64);
    for (int step = 0; step < 48; ++step) {
        const float a0 = 1.5707964f + float(step) * 0.09817477f, a1 = a0 + 0.09817477f;
        loader.Line(32 + 26 * std::cos(a0), 32 + 26 * std::sin(a0), 32 + 26 * std::cos(a1),
                    32 + 26 * std::sin(a1), 6, Rgba{1, 1, 1, 1});
    }
    sprite("screens/vial_loader", loader);

    PixelCanvas female(64, 64), male(64, 64);
    female.FillCircle(32, 32, 30, Rgba{0.93f, 0.4f, 0.65f, 1});
    male.FillCircle(32, 32, 30, Rgba{0.3f, 0.5f, 0.95f, 1});
    sprite("screens/gender_female", female);
    sprite("screens/gender_male", male);

    sprite("screens/egg_star", Star());

    PixelCanvas ready(64, 64);
    ready.FillCircle(32, 32, 30, Rgba{0.22f, 0.71f, 0.29f, 1});
    ready.Line(18, 33, 28, 22, 6, Rgba{1, 1, 1, 1});
    ready.Line(28, 22, 47, 43, 6, Rgba{1, 1, 1, 1});
    sprite("screens/ready_mark", ready);
}

}  // namespace make_assets
