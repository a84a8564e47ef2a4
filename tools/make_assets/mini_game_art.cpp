#include "mini_game_art.h"

#include <cmath>

namespace make_assets {

namespace {

// A gold coin seen face on, with a bright rim and a stamped ring.
void DrawCoin(const MiniGameSpriteSink& sprite) {
    PixelCanvas c(96, 96);
    c.FillCircle(48, 50, 46, {0.62f, 0.42f, 0.06f, 1});
    c.FillCircle(48, 46, 45, {0.86f, 0.64f, 0.12f, 1});
    c.FillCircle(48, 46, 36, {1.0f, 0.84f, 0.26f, 1});
    c.FillCircle(48, 46, 28, {0.92f, 0.70f, 0.16f, 1});
    c.FillCircle(48, 46, 24, {1.0f, 0.86f, 0.30f, 1});
    c.FillCircle(36, 32, 8, {1.0f, 0.96f, 0.75f, 0.9f});
    sprite("minigames/coin", c);
}

// A small amoeba face: one marker per life left.
void DrawLifeMarker(const MiniGameSpriteSink& sprite) {
    PixelCanvas c(64, 64);
    c.FillCircle(32, 34, 29, {0.18f, 0.50f, 0.30f, 1});
    c.FillCircle(32, 32, 27, {0.45f, 0.85f, 0.50f, 1});
    c.FillCircle(23, 27, 6, {1, 1, 1, 1});
    c.FillCircle(41, 27, 6, {1, 1, 1, 1});
    c.FillCircle(24, 28, 3, {0.1f, 0.1f, 0.15f, 1});
    c.FillCircle(42, 28, 3, {0.1f, 0.1f, 0.15f, 1});
    c.FillRoundedRect(24, 42, 40, 46, 2, {0.12f, 0.35f, 0.20f, 1});
    sprite("minigames/life_marker", c);
}

// The dialogs' box (nine-sliced, 28 px borders), its soft shadow and the buttons.
void DrawBoxes(const MiniGameSpriteSink& sprite) {
    {
        PixelCanvas c(112, 112);
        c.FillRoundedRect(0, 0, 112, 112, 26, {0.30f, 0.20f, 0.55f, 1});
        c.FillVerticalGradientRoundedRect(6, 6, 106, 106, 21, {0.99f, 0.97f, 1.0f, 1},
                                          {0.88f, 0.84f, 0.97f, 1});
        sprite("minigames/box", c);
    }
    {
        PixelCanvas c(112, 112);
        for (int k = 0; k < 8; ++k)
            c.FillRoundedRect(float(k), float(k), float(112 - k), float(112 - k), float(30 - k),
                              {0, 0, 0, 0.06f});
        sprite("minigames/box_shadow", c);
    }
    {
        PixelCanvas c(96, 64);
        c.FillRoundedRect(0, 4, 96, 64, 16, {0.10f, 0.42f, 0.18f, 1});
        c.FillVerticalGradientRoundedRect(0, 0, 96, 58, 16, {0.55f, 0.90f, 0.45f, 1},
                                          {0.25f, 0.70f, 0.30f, 1});
        sprite("minigames/level_button", c);
    }
    {
        PixelCanvas c(96, 64);
        c.FillRoundedRect(0, 4, 96, 64, 16, {0.45f, 0.26f, 0.04f, 1});
        c.FillVerticalGradientRoundedRect(0, 0, 96, 58, 16, {1.0f, 0.80f, 0.30f, 1},
                                          {0.92f, 0.56f, 0.12f, 1});
        sprite("minigames/leaderboard_button", c);
    }
}

// The in-game menu: a dark rounded tab for its buttons and the white arrow on the tab that opens the
// row, pointing right (it is mirrored while the row is out).
void DrawMenu(const MiniGameSpriteSink& sprite) {
    {
        PixelCanvas c(96, 64);
        c.FillRoundedRect(0, 0, 96, 64, 14, {0.10f, 0.12f, 0.20f, 0.75f});
        c.FillRoundedRect(3, 3, 93, 61, 11, {0.22f, 0.26f, 0.40f, 0.75f});
        sprite("minigames/menu_button", c);
    }
    {
        PixelCanvas c(64, 64);
        c.FillTriangle(18, 10, 18, 54, 50, 32, {1, 1, 1, 1});
        sprite("minigames/menu_arrow", c);
    }
}

void MakeSounds(const MiniGameSoundSink& sound) {
    // The countdown's number: a short wood-block tick; its last word: a rising chord.
    sound("minigames/countdown", {Voice{Voice::Wave::Triangle, 880, 860, 0.12f, 0.0f, 0.55f, 0.002f, 0.08f}},
          71);
    sound("minigames/countdown_go",
          {Voice{Voice::Wave::Triangle, 523, 523, 0.45f, 0.0f, 0.35f, 0.005f, 0.2f},
           Voice{Voice::Wave::Triangle, 659, 659, 0.45f, 0.0f, 0.3f, 0.005f, 0.2f},
           Voice{Voice::Wave::Sine, 1046, 1100, 0.45f, 0.05f, 0.3f, 0.005f, 0.25f}},
          72);
    // A coin picked up: two bright notes, the second higher.
    sound("minigames/coin",
          {Voice{Voice::Wave::Square, 988, 988, 0.07f, 0.0f, 0.18f, 0.002f, 0.03f},
           Voice{Voice::Wave::Square, 1319, 1319, 0.22f, 0.07f, 0.18f, 0.002f, 0.15f}},
          73);
}

}  // namespace

void DrawMiniGameArt(const MiniGameSpriteSink& sprite, const MiniGameSoundSink& sound) {
    DrawCoin(sprite);
    DrawLifeMarker(sprite);
    DrawBoxes(sprite);
    DrawMenu(sprite);
    MakeSounds(sound);
}

}  // namespace make_assets
