#include "ball_art.h"

#include <algorithm>
#include <cmath>

namespace make_assets {

// A disc of red and cream stripes with a dark rim: when the ball turns, the stripes slide and
// squeeze, so the roll shows.
void DrawBallArt(const SpriteSink& sprite) {
    constexpr int size = 128;
    constexpr float r = size / 2.0f;
    constexpr int stripes = 8;
    const Rgba red{0.88f, 0.24f, 0.2f, 1}, cream{0.97f, 0.94f, 0.86f, 1}, rim{0.3f, 0.1f, 0.1f, 1};
    PixelCanvas canvas(size, size);
    canvas.FillCircle(r, r, r - 1, cream);
    const float width = float(size) / stripes;
    for (int k = 0; k < stripes; k += 2) {
        // Each red band is a run of thin vertical lines clipped to the disc.
        for (float x = float(k) * width + 0.5f; x < float(k + 1) * width; x += 1.0f) {
            const float dx = x - r;
            const float half = std::sqrt(std::max(0.0f, (r - 2) * (r - 2) - dx * dx));
            if (half > 0) canvas.Line(x, r - half, x, r + half, 1.0f, red);
        }
    }
    canvas.Ring(r, r, r - 2, 3, rim);
    sprite("items/ball_striped", canvas);
    DrawZorkBallArt(sprite);
}

// The zork ball: a sea-green disc with a zork's violet eye spots round a big middle one, so that it
// tells apart from the striped ball across the playground.
void DrawZorkBallArt(const SpriteSink& sprite) {
    constexpr int size = 128;
    constexpr float r = size / 2.0f;
    constexpr float pi = 3.14159265f;
    const Rgba sea{0.2f, 0.72f, 0.6f, 1}, violet{0.5f, 0.25f, 0.7f, 1}, pupil{0.12f, 0.06f, 0.2f, 1},
        rim{0.08f, 0.3f, 0.25f, 1};
    PixelCanvas canvas(size, size);
    canvas.FillCircle(r, r, r - 1, sea);
    canvas.FillCircle(r, r, 18, violet);
    canvas.FillCircle(r, r, 8, pupil);
    for (int k = 0; k < 5; ++k) {
        const float a = 2 * pi * float(k) / 5 + pi / 2;
        const float x = r + std::cos(a) * 38, y = r + std::sin(a) * 38;
        canvas.FillCircle(x, y, 9, violet);
        canvas.FillCircle(x, y, 4, pupil);
    }
    canvas.Ring(r, r, r - 2, 3, rim);
    sprite("items/ball_zork", canvas);
}

}  // namespace make_assets
