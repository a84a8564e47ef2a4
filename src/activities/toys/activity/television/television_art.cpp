// The television's pictures: the set, and the frames of the clip it shows (joined into a video by
// make_video).

#include "toy_art.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace make_assets {

namespace {

const Rgba white{1, 1, 1, 1}, black{0.08f, 0.08f, 0.1f, 1}, cream{0.95f, 0.93f, 0.86f, 1},
    plastic{0.18f, 0.2f, 0.24f, 1}, darkPlastic{0.1f, 0.11f, 0.13f, 1}, wood{0.5f, 0.3f, 0.17f, 1};

// The television clip: its frames' size and their number (at 12 frames a second).
constexpr int tvClipWidth = 160, tvClipHeight = 90, tvClipFrames = 36;

// The television set, 40 x 30 units at 4 pixels a unit: a wooden cabinet round a dark screen,
// with two knobs below it and two short legs.
PixelCanvas TvSet() {
    PixelCanvas c(160, 120);
    c.FillRoundedRect(0, 0, 160, 110, 10, wood);
    c.FillRoundedRect(8, 8, 152, 92, 8, darkPlastic);
    c.FillRoundedRect(12, 12, 148, 88, 6, black);
    c.FillCircle(120, 101, 4, cream);
    c.FillCircle(136, 101, 4, cream);
    c.FillRoundedRect(20, 108, 32, 120, 2, plastic);
    c.FillRoundedRect(128, 108, 140, 120, 2, plastic);
    return c;
}

// A little show: a sun rises over green hills while a ball bounces across the picture.
PixelCanvas TvClipFrame(int frame) {
    const float t = float(frame) / float(tvClipFrames);
    PixelCanvas c(tvClipWidth, tvClipHeight);
    const Rgba sky{0.35f + 0.3f * t, 0.6f + 0.2f * t, 0.95f, 1};
    c.FillRoundedRect(0, 0, float(tvClipWidth), float(tvClipHeight), 0, sky);
    c.FillCircle(120, 55 - 35 * t, 12, Rgba{1.0f, 0.85f, 0.2f, 1});
    c.FillCircle(40, 120, 60, Rgba{0.3f, 0.65f, 0.3f, 1});
    c.FillCircle(130, 125, 55, Rgba{0.25f, 0.55f, 0.25f, 1});
    const float x = 10 + 140 * t;
    const float y = 66 - 40 * std::abs(std::sin(t * 3 * std::numbers::pi_v<float>));
    c.FillCircle(x, y, 9, Rgba{0.9f, 0.2f, 0.25f, 1});
    c.FillCircle(x - 3, y - 3, 3, white);
    return c;
}

}  // namespace

void DrawTelevisionArt(const ArtSinks& out) {
    const auto& sprite = out.sprite;
    const auto& frame = out.picture;
    sprite("items/tv_set", TvSet());
    for (int i = 0; i < tvClipFrames; ++i) {
        char name[48];
        std::snprintf(name, sizeof name, "video/tv_clip_frames/frame_%02d.png", i);
        frame(name, TvClipFrame(i));
    }
}

const ToyArt art(2025, "the television", DrawTelevisionArt);

}  // namespace make_assets
