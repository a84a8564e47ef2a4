// The board toys' pictures and sounds: the tic-tac-toe board with its grid and marks, the card
// match board with its face-down cards (both also the store's icons), the marks' and the win's
// sounds, and the cards' flip and touch sounds.

#include "toy_art.h"

namespace make_assets {

namespace {

const Rgba paper{0.93f, 0.86f, 0.70f, 1}, ink{0.45f, 0.32f, 0.2f, 1}, red{0.85f, 0.2f, 0.25f, 1},
    blue{0.15f, 0.4f, 0.85f, 1}, green{0.3f, 0.55f, 0.4f, 1}, cardBack{0.2f, 0.3f, 0.75f, 1},
    white{1, 1, 1, 1};

void DrawX(PixelCanvas& c, float cx, float cy, float half, float thickness) {
    c.Line(cx - half, cy - half, cx + half, cy + half, thickness, red);
    c.Line(cx - half, cy + half, cx + half, cy - half, thickness, red);
}

// A board of three by three cells with an X line on the top row and two O's.
PixelCanvas TicTacToeBoard() {
    constexpr float size = 128, cell = 36, left = 10;
    PixelCanvas c(128, 128);
    c.FillRoundedRect(2, 2, size - 2, size - 2, 10, paper);
    for (int k = 1; k < 3; ++k) {
        c.Line(left + cell * float(k), left, left + cell * float(k), left + 3 * cell, 4, ink);
        c.Line(left, left + cell * float(k), left + 3 * cell, left + cell * float(k), 4, ink);
    }
    for (int i = 0; i < 3; ++i) DrawX(c, left + cell * (float(i) + 0.5f), left + cell * 2.5f, 10, 6);
    for (int i : {0, 2}) c.Ring(left + cell * (float(i) + 0.5f), left + cell * 1.5f, 11, 5, blue);
    return c;
}

// Four by four face-down cards, two of them turned to show a pair.
PixelCanvas CardMatchBoard() {
    constexpr float size = 128, cell = 29, left = 6;
    PixelCanvas c(128, 128);
    c.FillRoundedRect(2, 2, size - 2, size - 2, 10, green);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            const float x = left + cell * float(i), y = left + cell * float(j);
            const bool turned = (i == 1 && j == 2) || (i == 3 && j == 0);
            c.FillRoundedRect(x + 2, y + 2, x + cell - 2, y + cell - 2, 4, turned ? white : cardBack);
            if (turned) c.FillCircle(x + cell / 2, y + cell / 2, 7, red);
        }
    return c;
}

}  // namespace

void DrawBoardGamesArt(const ArtSinks& out) {
    const auto& sprite = out.sprite;
    const auto& sound = out.sound;
    sprite("items/tictactoe_board", TicTacToeBoard());
    sprite("items/cardmatch_board", CardMatchBoard());
    // A chalky scratch for X, a round knock for O, a rising fanfare for a completed line.
    sound("items/tictactoe_mark_x", {Voice{Voice::Wave::Noise, 900, 900, 0.12f, 0, 0.25f, 0.005f, 0.08f}},
          11);
    sound("items/tictactoe_mark_o", {Voice{Voice::Wave::Sine, 420, 300, 0.14f, 0, 0.4f, 0.004f, 0.1f}}, 12);
    sound("items/tictactoe_win",
          {Voice{Voice::Wave::Triangle, 523, 523, 0.15f, 0.0f, 0.35f, 0.005f, 0.08f},
           Voice{Voice::Wave::Triangle, 659, 659, 0.15f, 0.15f, 0.35f, 0.005f, 0.08f},
           Voice{Voice::Wave::Triangle, 784, 784, 0.3f, 0.3f, 0.4f, 0.005f, 0.2f}},
          13);
    // A card's flick, and a soft tap when the player presses one.
    sound("items/cardmatch_flip", {Voice{Voice::Wave::Noise, 2000, 2000, 0.09f, 0, 0.3f, 0.002f, 0.06f}}, 14);
    sound("items/cardmatch_touch", {Voice{Voice::Wave::Sine, 700, 650, 0.06f, 0, 0.25f, 0.002f, 0.04f}}, 15);
}

const ToyArt art(1810, "the board games", DrawBoardGamesArt);

}  // namespace make_assets
