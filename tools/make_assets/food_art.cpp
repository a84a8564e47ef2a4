/*
 * Paints the food pictures in code and hands them, with two synthesised sounds, to the caller's
 * sinks. DrawFoodArt makes a fresh canvas for each picture, lets one painter fill it and passes it
 * on at once under its asset name, so no state is shared between pictures. Painters place shapes
 * by fractions of the canvas size, and a later shape covers an earlier one, so their order is part
 * of the picture.
 */
#include "food_art.h"

#include <algorithm>
#include <cmath>

namespace make_assets {
namespace {

// Row by row, the shape the game's outline of each food follows: an ellipse filling the picture,
// narrowed towards the top by `narrowing` (a slice of pizza).
void FillShape(PixelCanvas& c, float inset, float narrowing, Rgba colour) {
    // Both half axes come from the canvas, so one call suits a square apple and a 256 by 96 hot
    // dog. The inset is in pixels; a second call with a larger one leaves a rim of the first
    // colour.
    const float w = float(c.width()), h = float(c.height());
    const float cx = w / 2, cy = h / 2, rx = w / 2 - inset, ry = h / 2 - inset;
    for (float y = cy - ry; y <= cy + ry; y += 1.0f) {
        // Runs from -1 at the top to about 1 at the bottom. The max with 0 below stops rounding
        // from giving sqrt a negative argument, which would yield NaN.
        const float t = (y - cy) / ry;
        // Picture rows run downwards; the game's outline narrows upwards.
        const float up = 1.0f - (y / h);
        // For the 128 by 150 pizza with inset 1 and narrowing 0.8, rx is 63; at y = 75, up is 0.5,
        // so half is 63 * 0.6 = 37.8.
        const float half = rx * std::sqrt(std::max(0.0f, 1 - t * t)) * (1.0f - narrowing * up);
        if (half > 0) c.Line(cx - half, y, cx + half, y, 1.0f, colour);
    }
}

void Apple(PixelCanvas& c) {
    const float s = float(c.width());
    FillShape(c, 1, 0, Rgba{0.72f, 0.08f, 0.1f, 1});
    FillShape(c, s * 0.06f, 0, Rgba{0.88f, 0.16f, 0.16f, 1});
    c.FillCircle(s * 0.34f, s * 0.32f, s * 0.1f, Rgba{1, 0.6f, 0.6f, 0.7f}, 4);
    c.Line(s * 0.5f, s * 0.16f, s * 0.54f, s * 0.02f, s * 0.04f, Rgba{0.4f, 0.25f, 0.1f, 1});
    c.FillCircle(s * 0.62f, s * 0.08f, s * 0.06f, Rgba{0.3f, 0.65f, 0.2f, 1});
}

void Cookie(PixelCanvas& c) {
    const float s = float(c.width());
    FillShape(c, 1, 0, Rgba{0.62f, 0.42f, 0.2f, 1});
    FillShape(c, s * 0.05f, 0, Rgba{0.8f, 0.6f, 0.33f, 1});
    const float chips[][2] = {{0.3f, 0.3f},   {0.62f, 0.28f}, {0.5f, 0.5f},
                              {0.32f, 0.66f}, {0.68f, 0.64f}, {0.5f, 0.8f}};
    for (const auto& chip : chips)
        c.FillCircle(s * chip[0], s * chip[1], s * 0.055f, Rgba{0.3f, 0.17f, 0.08f, 1});
}

void Hotdog(PixelCanvas& c) {
    const float w = float(c.width()), h = float(c.height());
    FillShape(c, 1, 0, Rgba{0.86f, 0.62f, 0.3f, 1});
    c.FillRoundedRect(w * 0.04f, h * 0.36f, w * 0.96f, h * 0.64f, h * 0.14f, Rgba{0.72f, 0.22f, 0.14f, 1});
    for (int k = 0; k < 6; ++k) {
        // The six mustard strokes start at 0.2 to 0.8 of the width and the last ends at 0.86,
        // inside the sausage's 0.96.
        const float x = w * (0.2f + 0.12f * float(k));
        c.Line(x, h * 0.46f, x + w * 0.06f, h * 0.54f, h * 0.04f, Rgba{0.98f, 0.82f, 0.1f, 1});
    }
}

void Nugget(PixelCanvas& c) {
    const float s = float(c.width());
    FillShape(c, 1, 0, Rgba{0.72f, 0.48f, 0.16f, 1});
    FillShape(c, s * 0.06f, 0, Rgba{0.9f, 0.66f, 0.28f, 1});
    for (int k = 0; k < 14; ++k) {
        // Each crumb turns about 137.5 degrees from the last, which scatters them without
        // randomness. The distance grows from 0.1 to 0.3 of the width and starts again at k = 9.
        const float a = float(k) * 2.399963f, r = s * (0.1f + 0.025f * float(k % 9));
        c.FillCircle(s / 2 + std::cos(a) * r, s / 2 + std::sin(a) * r * 0.8f, s * 0.025f,
                     Rgba{0.75f, 0.5f, 0.18f, 1});
    }
}

void Pizza(PixelCanvas& c) {
    const float w = float(c.width()), h = float(c.height());
    FillShape(c, 1, 0.8f, Rgba{0.85f, 0.62f, 0.3f, 1});
    FillShape(c, w * 0.06f, 0.8f, Rgba{0.98f, 0.82f, 0.32f, 1});
    const float spots[][2] = {{0.5f, 0.3f}, {0.4f, 0.55f}, {0.6f, 0.6f}, {0.45f, 0.8f}, {0.62f, 0.82f}};
    for (const auto& spot : spots)
        c.FillCircle(w * spot[0], h * spot[1], w * 0.06f, Rgba{0.78f, 0.16f, 0.12f, 1});
}

// White, so that the game's tint gives the pellet its colour.
void Pellet(PixelCanvas& c) {
    const float s = float(c.width());
    c.FillCircle(s / 2, s / 2, s * 0.46f, Rgba{0.82f, 0.82f, 0.82f, 1});
    c.FillCircle(s / 2, s / 2, s * 0.38f, Rgba{1, 1, 1, 1});
    c.FillCircle(s * 0.38f, s * 0.36f, s * 0.1f, Rgba{1, 1, 1, 0.9f}, 3);
}

void Grain(PixelCanvas& c) {
    const float s = float(c.width());
    c.FillCircle(s / 2, s / 2, s * 0.44f, Rgba{0.66f, 0.5f, 0.26f, 1});
    c.FillCircle(s * 0.42f, s * 0.4f, s * 0.16f, Rgba{0.85f, 0.72f, 0.45f, 1}, 3);
}

}  // namespace

// The names are keys too: the Writer in main.cpp keeps each canvas under "items/" and StoreIconArt
// looks it up by the same name.
void DrawFoodArt(const FoodSpriteSink& sprite, const FoodSoundSink& sound) {
    {
        PixelCanvas c(128, 128);
        Apple(c);
        sprite("items/food_apple", c);
    }
    {
        PixelCanvas c(128, 128);
        Cookie(c);
        sprite("items/food_cookie", c);
    }
    {
        PixelCanvas c(256, 96);
        Hotdog(c);
        sprite("items/food_hotdog", c);
    }
    {
        PixelCanvas c(128, 102);
        Nugget(c);
        sprite("items/food_nugget", c);
    }
    {
        PixelCanvas c(128, 150);
        Pizza(c);
        sprite("items/food_pizza", c);
    }
    {
        PixelCanvas c(32, 32);
        Pellet(c);
        sprite("items/food_pellet", c);
    }
    {
        PixelCanvas c(24, 24);
        Grain(c);
        sprite("items/fishfood_grain", c);
    }
    // A soft drop, and a quick rising slurp.
    sound("items/pellet_place", {Voice{Voice::Wave::Sine, 660, 330, 0.12f, 0.0f, 0.45f, 0.003f, 0.08f}}, 21);
    // Both voices start together and last 0.18 s; only the sine climbs, two octaves from 220 to
    // 880 Hz.
    sound("items/pellet_suck",
          {Voice{Voice::Wave::Noise, 300, 300, 0.18f, 0.0f, 0.2f, 0.01f, 0.08f},
           Voice{Voice::Wave::Sine, 220, 880, 0.18f, 0.0f, 0.35f, 0.01f, 0.06f}},
          22);
}

}  // namespace make_assets
