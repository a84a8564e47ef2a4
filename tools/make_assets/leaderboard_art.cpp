#include "leaderboard_art.h"

#include <cmath>

namespace make_assets {

void DrawLeaderboardArt(const LeaderboardSpriteSink& sprite) {
    {
        // The sheet behind a list (nine-sliced, 20 px borders): a pale inset with a thin rim.
        PixelCanvas c(80, 80);
        c.FillRoundedRect(0, 0, 80, 80, 18, {0.52f, 0.44f, 0.74f, 1});
        c.FillRoundedRect(3, 3, 77, 77, 15, {0.96f, 0.95f, 1.0f, 1});
        sprite("minigames/leaderboard_sheet", c);
    }
    {
        // A row's band, white so that a row tints it (the player's own row shows it faintly).
        PixelCanvas c(64, 32);
        c.FillRoundedRect(0, 0, 64, 32, 10, {1, 1, 1, 1});
        sprite("minigames/leaderboard_row", c);
    }
    {
        // The frame of a level's picture button on the select panel (nine-sliced, 24 px borders).
        PixelCanvas c(96, 112);
        c.FillRoundedRect(0, 0, 96, 112, 22, {0.30f, 0.20f, 0.55f, 1});
        c.FillVerticalGradientRoundedRect(5, 5, 91, 107, 18, {1.0f, 0.93f, 0.62f, 1},
                                          {0.98f, 0.76f, 0.30f, 1});
        sprite("minigames/leaderboard_entry", c);
    }
    {
        // The period button: a lilac pill.
        PixelCanvas c(96, 48);
        c.FillRoundedRect(0, 3, 96, 48, 20, {0.30f, 0.20f, 0.55f, 1});
        c.FillVerticalGradientRoundedRect(0, 0, 96, 44, 20, {0.80f, 0.72f, 0.98f, 1},
                                          {0.58f, 0.48f, 0.88f, 1});
        sprite("minigames/leaderboard_period", c);
    }
    {
        // The loading spinner: a ring of dots fading round.
        PixelCanvas c(64, 64);
        for (int k = 0; k < 8; ++k) {
            const float angle = float(k) * 0.785398f;
            c.FillCircle(32 + 22 * std::cos(angle), 32 + 22 * std::sin(angle), 5,
                         {0.30f, 0.20f, 0.55f, 0.25f + 0.09f * float(k)});
        }
        sprite("minigames/leaderboard_loader", c);
    }
}

}  // namespace make_assets
