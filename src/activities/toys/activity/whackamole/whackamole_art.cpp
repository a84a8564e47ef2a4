// The whack-a-mole board's pictures and sounds: the board (also its store icon), its grass,
// holes, lids and mole, the game music, the count and go beeps and the hit.

#include "toy_art.h"

namespace make_assets {

namespace {

const Rgba darkWood{0.30f, 0.16f, 0.09f, 1}, white{1, 1, 1, 1}, grey{0.6f, 0.6f, 0.62f, 1},
    black{0.08f, 0.08f, 0.1f, 1}, grass{0.35f, 0.62f, 0.30f, 1}, darkGrass{0.25f, 0.48f, 0.22f, 1},
    soil{0.28f, 0.18f, 0.10f, 1}, fur{0.55f, 0.38f, 0.25f, 1}, nose{0.95f, 0.55f, 0.6f, 1},
    lidColour{0.55f, 0.55f, 0.58f, 1};

PixelCanvas MoleHole() {
    PixelCanvas c(64, 64);
    c.FillCircle(32, 32, 30, darkGrass);
    c.FillCircle(32, 32, 26, soil);
    return c;
}

PixelCanvas MoleLid() {
    PixelCanvas c(64, 64);
    c.FillCircle(32, 32, 27, lidColour);
    c.Ring(32, 32, 20, 3, grey);
    return c;
}

PixelCanvas Mole() {
    PixelCanvas c(64, 64);
    c.FillCircle(32, 30, 24, fur);
    c.FillCircle(22, 38, 4, black);
    c.FillCircle(42, 38, 4, black);
    c.FillCircle(32, 28, 6, nose);
    c.FillRoundedRect(27, 14, 37, 21, 2, white);
    return c;
}

// The board from above: grass with six holes, three of them with a mole up.
PixelCanvas WhackAMoleBoard() {
    PixelCanvas c(128, 128);
    c.FillRoundedRect(2, 2, 126, 126, 12, darkGrass);
    c.FillRoundedRect(6, 6, 122, 122, 10, grass);
    const float holes[6][2] = {{22, 48}, {22, 80}, {106, 48}, {106, 80}, {48, 22}, {80, 22}};
    for (int i = 0; i < 6; ++i) {
        c.FillCircle(holes[i][0], holes[i][1], 12, soil);
        if (i % 2 == 0) {
            c.FillCircle(holes[i][0], holes[i][1] + 2, 10, fur);
            c.FillCircle(holes[i][0], holes[i][1] + 1, 3, nose);
        }
    }
    c.FillRoundedRect(30, 92, 98, 118, 5, darkWood);
    return c;
}

}  // namespace

void DrawWhackAMoleArt(const ArtSinks& out) {
    const auto& sprite = out.sprite;
    const auto& sound = out.sound;
    sprite("items/whackamole_board", WhackAMoleBoard());
    {
        PixelCanvas grassCanvas(64, 64);
        grassCanvas.FillRoundedRect(0, 0, 64, 64, 4, white);
        for (int i = 0; i < 24; ++i)
            grassCanvas.Line(float((i * 37) % 60 + 2), float((i * 23) % 58 + 2), float((i * 37) % 60 + 4),
                             float((i * 23) % 58 + 6), 1.5f, Rgba{0.85f, 0.92f, 0.85f, 1});
        sprite("items/whackamole_grass", grassCanvas);
    }
    sprite("items/whackamole_hole", MoleHole());
    sprite("items/whackamole_lid", MoleLid());
    sprite("items/whackamole_mole", Mole());
    // A bouncy loop of four bars for the game, a short beep per count, a higher one for go.
    std::vector<Voice> music;
    const float tune[16] = {523, 659, 784, 659, 587, 698, 880, 698, 523, 659, 784, 1047, 988, 784, 659, 587};
    for (int i = 0; i < 16; ++i)
        music.push_back(
            Voice{Voice::Wave::Square, tune[i], tune[i], 0.22f, 0.25f * float(i), 0.12f, 0.005f, 0.05f});
    for (int i = 0; i < 4; ++i)
        music.push_back(Voice{Voice::Wave::Triangle, 131, 131, 0.9f, 1.0f * float(i), 0.2f, 0.01f, 0.2f});
    sound("items/whackamole_music", music, 40);
    sound("items/whackamole_count", {Voice{Voice::Wave::Sine, 660, 660, 0.18f, 0, 0.35f, 0.005f, 0.05f}}, 41);
    sound("items/whackamole_go", {Voice{Voice::Wave::Sine, 1320, 1320, 0.45f, 0, 0.4f, 0.005f, 0.2f}}, 42);
    sound("items/whackamole_hit",
          {Voice{Voice::Wave::Noise, 800, 800, 0.08f, 0, 0.35f, 0.002f, 0.05f},
           Voice{Voice::Wave::Sine, 300, 150, 0.15f, 0, 0.35f, 0.003f, 0.1f}},
          43);
}

const ToyArt art(2015, "whack-a-mole", DrawWhackAMoleArt);

}  // namespace make_assets
