#include "pond_art.h"

#include <cmath>

namespace make_assets {

void DrawPondArt(const PondSpriteSink& sprite) {
    // Water that darkens towards the bottom, with a few pale ripples.
    {
        constexpr int w = 256, h = 128;
        PixelCanvas canvas(w, h);
        canvas.FillVerticalGradientRoundedRect(0, 0, w, h, 0, {0.62f, 0.86f, 0.9f, 1},
                                               {0.38f, 0.66f, 0.78f, 1});
        const Rgba ripple{0.85f, 0.95f, 0.97f, 0.5f};
        const float ripples[][3] = {
            {40, 30, 14}, {180, 40, 18}, {110, 90, 12}, {220, 100, 10}, {60, 100, 16}};
        for (const auto& r : ripples) canvas.Ring(r[0], r[1], r[2], 1.5f, ripple);
        sprite("pond/backdrop", canvas);
    }
    // A white hand with a pointing finger and a dark outline.
    {
        constexpr int s = 96;
        PixelCanvas canvas(s, s);
        const Rgba outline{0.15f, 0.2f, 0.25f, 1}, skin{0.98f, 0.97f, 0.95f, 1};
        canvas.FillRoundedRect(26, 8, 78, 58, 14, outline);
        canvas.FillRoundedRect(40, 48, 56, 92, 8, outline);
        canvas.FillRoundedRect(29, 11, 75, 55, 12, skin);
        canvas.FillRoundedRect(43, 50, 53, 89, 5, skin);
        sprite("ui/pond_hand", canvas);
    }
}

}  // namespace make_assets
