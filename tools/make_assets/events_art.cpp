/*
 * Paints a coin, a gift and two snails at fixed pixel coordinates and passes each finished canvas
 * to the sink. Shapes are layered from back to front, so the order of the fills decides what stays
 * visible. Both snails come from one painter and differ only in name and colours.
 */
#include "events_art.h"

#include <cmath>

namespace make_assets {

namespace {

constexpr Rgba Ink{0.16f, 0.12f, 0.10f, 1};

// A gold disc with a raised rim and a star stamped in the middle.
void DrawCoin(const EventsSpriteSink& sprite) {
    constexpr int size = 64;
    const Rgba rim{0.78f, 0.56f, 0.10f, 1}, face{0.98f, 0.80f, 0.22f, 1}, shine{1.0f, 0.93f, 0.62f, 1};
    PixelCanvas c(size, size);
    c.FillCircle(32, 32, 31, rim);
    c.FillCircle(32, 32, 26, face);
    c.FillCircle(24, 22, 7, shine);
    for (int k = 0; k < 5; ++k) {
        const float a = -1.5708f + float(k) * 1.2566f;
        // 2.5133 is 144 degrees, two steps of the 72 between tips, so each triangle joins the
        // centre to tip k and tip k + 2. For k = 0 that is the top, (32, 18), and the lower right;
        // the five overlap into a full star.
        const float b = a + 2.5133f;
        c.FillTriangle(32, 32, 32 + 14 * std::cos(a), 32 + 14 * std::sin(a), 32 + 14 * std::cos(b),
                       32 + 14 * std::sin(b), rim);
    }
    sprite("items/coin", c);
}

// A pink box with a yellow ribbon and bow.
void DrawGift(const EventsSpriteSink& sprite) {
    const Rgba box{0.85f, 0.25f, 0.45f, 1}, dark{0.62f, 0.14f, 0.30f, 1}, ribbon{1.0f, 0.85f, 0.25f, 1};
    PixelCanvas c(96, 96);
    c.FillRoundedRect(10, 34, 86, 92, 6, dark);
    c.FillRoundedRect(10, 30, 86, 88, 6, box);
    c.FillRoundedRect(6, 22, 90, 40, 5, box);
    c.FillRoundedRect(42, 22, 54, 92, 0, ribbon);
    c.FillRoundedRect(6, 28, 90, 36, 0, ribbon);
    c.FillCircle(36, 16, 10, ribbon);
    c.FillCircle(60, 16, 10, ribbon);
    // The knot goes last to cover the 4-pixel gap between the loops.
    c.FillCircle(48, 20, 6, Rgba{0.95f, 0.7f, 0.15f, 1});
    sprite("items/gift", c);
}

// A snail: a spiral shell on a soft body.
void DrawSnail(const EventsSpriteSink& sprite, const std::string& name, Rgba shell, Rgba body) {
    PixelCanvas c(96, 72);
    c.FillRoundedRect(6, 50, 90, 66, 8, body);
    c.Line(78, 52, 84, 30, 3, body);
    c.Line(84, 52, 92, 32, 3, body);
    c.FillCircle(84, 29, 3, Ink);
    c.FillCircle(92, 31, 3, Ink);
    c.FillCircle(42, 36, 26, shell);
    // Both rings take 0.7 of the shell's colour, so a red of 0.80 gives 0.56. The smaller one sits
    // 2 pixels off centre, which makes two circles pass for a spiral.
    c.Ring(42, 36, 18, 3, Rgba{shell.r * 0.7f, shell.g * 0.7f, shell.b * 0.7f, 1});
    c.Ring(44, 38, 9, 3, Rgba{shell.r * 0.7f, shell.g * 0.7f, shell.b * 0.7f, 1});
    sprite(name, c);
}

}  // namespace

void DrawEventsArt(const EventsSpriteSink& sprite) {
    DrawCoin(sprite);
    DrawGift(sprite);
    DrawSnail(sprite, "items/habibasnail", Rgba{0.80f, 0.55f, 0.30f, 1}, Rgba{0.85f, 0.80f, 0.65f, 1});
    DrawSnail(sprite, "items/snail", Rgba{0.85f, 0.70f, 0.40f, 1}, Rgba{0.90f, 0.85f, 0.72f, 1});
}

}  // namespace make_assets
