#include "events_art.h"

#include <cmath>

namespace make_assets {

namespace {

constexpr Rgba Ink{0.16f, 0.12f, 0.10f, 1};
constexpr Rgba White{1, 1, 1, 1};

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
    c.FillCircle(48, 20, 6, Rgba{0.95f, 0.7f, 0.15f, 1});
    sprite("items/gift", c);
}

// A saucer with a glass dome and a row of lights.
void DrawAlienShip(const EventsSpriteSink& sprite) {
    PixelCanvas c(160, 96);
    c.FillCircle(80, 40, 30, Rgba{0.65f, 0.90f, 1.0f, 0.85f});
    c.FillCircle(80, 44, 12, Rgba{0.45f, 0.85f, 0.40f, 1});
    c.FillCircle(75, 40, 3, Ink);
    c.FillCircle(85, 40, 3, Ink);
    c.FillRoundedRect(4, 52, 156, 76, 12, Rgba{0.55f, 0.58f, 0.66f, 1});
    c.FillRoundedRect(16, 70, 144, 86, 8, Rgba{0.38f, 0.40f, 0.48f, 1});
    for (int k = 0; k < 6; ++k) c.FillCircle(26.0f + float(k) * 21.6f, 64, 4, Rgba{1.0f, 0.85f, 0.3f, 1});
    sprite("visitors/alienship", c);
}

// Two pairs of patterned wings about a thin body.
void DrawButterfly(const EventsSpriteSink& sprite) {
    const Rgba wing{0.95f, 0.55f, 0.15f, 1}, spot{0.98f, 0.90f, 0.55f, 1};
    PixelCanvas c(80, 64);
    c.FillCircle(24, 22, 18, wing);
    c.FillCircle(56, 22, 18, wing);
    c.FillCircle(28, 46, 12, wing);
    c.FillCircle(52, 46, 12, wing);
    c.FillCircle(20, 18, 6, spot);
    c.FillCircle(60, 18, 6, spot);
    c.Line(40, 10, 40, 58, 5, Ink);
    c.Line(40, 12, 32, 2, 2, Ink);
    c.Line(40, 12, 48, 2, 2, Ink);
    sprite("visitors/butterfly", c);
}

// A small green bird with a long beak and a blurred wing.
void DrawHummingBird(const EventsSpriteSink& sprite) {
    PixelCanvas c(80, 56);
    c.FillCircle(38, 32, 14, Rgba{0.20f, 0.70f, 0.45f, 1});
    c.FillCircle(50, 24, 9, Rgba{0.15f, 0.60f, 0.40f, 1});
    c.FillTriangle(58, 22, 79, 26, 58, 28, Ink);
    c.FillCircle(52, 22, 2, Ink);
    c.FillTriangle(30, 26, 18, 2, 42, 22, Rgba{0.55f, 0.85f, 0.70f, 0.7f});
    c.FillTriangle(26, 36, 2, 44, 26, 44, Rgba{0.85f, 0.25f, 0.35f, 1});
    sprite("visitors/hummingbird", c);
}

// A round blue bloppo bird with a yellow beak.
void DrawBloppoBird(const EventsSpriteSink& sprite) {
    PixelCanvas c(72, 64);
    c.FillCircle(34, 34, 26, Rgba{0.30f, 0.50f, 0.90f, 1});
    c.FillCircle(28, 40, 14, Rgba{0.55f, 0.72f, 0.98f, 1});
    c.FillTriangle(58, 28, 71, 34, 58, 40, Rgba{1.0f, 0.78f, 0.2f, 1});
    c.FillCircle(46, 26, 5, White);
    c.FillCircle(47, 26, 2.5f, Ink);
    sprite("visitors/bloppobird", c);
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
    c.Ring(42, 36, 18, 3, Rgba{shell.r * 0.7f, shell.g * 0.7f, shell.b * 0.7f, 1});
    c.Ring(44, 38, 9, 3, Rgba{shell.r * 0.7f, shell.g * 0.7f, shell.b * 0.7f, 1});
    sprite(name, c);
}

// A zork: a green blob with one big eye and two feelers.
void DrawZork(const EventsSpriteSink& sprite) {
    PixelCanvas c(64, 64);
    c.FillCircle(32, 38, 22, Rgba{0.45f, 0.80f, 0.55f, 1});
    c.Line(24, 20, 16, 4, 3, Rgba{0.35f, 0.65f, 0.45f, 1});
    c.Line(40, 20, 48, 4, 3, Rgba{0.35f, 0.65f, 0.45f, 1});
    c.FillCircle(32, 34, 9, White);
    c.FillCircle(33, 35, 4, Ink);
    sprite("items/zork", c);
}

}  // namespace

void DrawEventsArt(const EventsSpriteSink& sprite) {
    DrawCoin(sprite);
    DrawGift(sprite);
    DrawAlienShip(sprite);
    DrawButterfly(sprite);
    DrawHummingBird(sprite);
    DrawBloppoBird(sprite);
    DrawSnail(sprite, "items/habibasnail", Rgba{0.80f, 0.55f, 0.30f, 1}, Rgba{0.85f, 0.80f, 0.65f, 1});
    DrawSnail(sprite, "items/snail", Rgba{0.85f, 0.70f, 0.40f, 1}, Rgba{0.90f, 0.85f, 0.72f, 1});
    DrawZork(sprite);
}

}  // namespace make_assets
